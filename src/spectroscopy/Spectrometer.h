#pragma once
// The linear-array spectrometer: the spectrum of the object in the slit (a
// library star, a galaxy or a quasar) and of the sky builds up photon by
// photon over 600 channels until the signal-to-noise reaches 1000; saved as
// a .CSP file in the user's folder. The window only shows what this holds.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astro/Types.h"
#include "catalogs/ExtendedObjects.h"
#include "catalogs/FieldObject.h"
#include "catalogs/Star_Cat.h"
#include "photometry/PhotStat.h"
#include "platform/Services.h"
#include "spectroscopy/SpectrumFiles.h"

namespace qnr::journal { class Journal; struct Record; }

namespace qnr::app { struct OptsRec; }
namespace qnr::observatory { class TelescopeHandOff; }

namespace qnr::spectroscopy {

inline constexpr int Channels = 600;
inline constexpr Extended MaxSignalToNoise = 1000;
// The range dialog's limits, Angstroms.
inline constexpr int RangeFloor = 3500;
inline constexpr int RangeCeiling = 7400;
// The timer runs at this interval at least; each firing adds the counts of
// the ticks of "Timer Wait (ms)" it stands for (a sum of Poisson draws is
// one Poisson draw of the summed mean), so the build-up keeps its speed and
// the event loop keeps time to breathe.
inline constexpr int MinTimerIntervalMs = 20;
inline constexpr std::uint8_t KindNone = 4;
inline constexpr const char* SkyName = "Sky";
// Letter suffixes after the name: a-z, then aa-zz.
inline constexpr int MaxSuffixes = 26 + 26 * 26;

// The channel grid of a range: L0, L1, channel width and 100 A intervals.
struct ChannelGrid {
    Extended minimum = 3700, maximum = 4700;
    int L0 = 3700, L1 = 4700;
    Extended dL = 1000.0L / Channels;
    int nH = 10;
    // Channel i (1-600).
    Extended Wavelength(int i) const { return minimum + (i - 1) * dL; }
};
ChannelGrid MakeChannelGrid(Extended minimum, Extended maximum);

// The slit: the two red lines of the telescope view, 4 view pixels apart and
// 20 long, so about 11.5 by 58 arc seconds in the default 15' view; the
// length runs north-south.
struct SlitSize {
    Extended widthArcsec = 0;   // east-west
    Extended lengthArcsec = 0;  // north-south
};
SlitSize SpectrometerSlit(const app::OptsRec& opts);

// The share of a galaxy's light that falls through a slit whose centre lies
// east and north of the galaxy's centre (arc seconds). The galaxy is a Sersic
// profile of its total V and axis ratio, n = 4 for ellipticals down to 1 for
// late spirals and irregulars, with a flat core of a tenth of the effective
// radius (giant ellipticals are cored; the seeing smooths the rest), sized so
// that its catalog major axis is the 25 mag/arcsec^2 isophote in B.
Extended GalaxySlitShare(const GalaxyEntry& galaxy, Extended eastArcsec, Extended northArcsec, const SlitSize& slit);
// The Sersic index and the effective radius (arc seconds) the share uses.
struct GalaxyProfile {
    Extended n = 4, effectiveRadius = 0, axisRatio = 1;
};
GalaxyProfile GalaxySlitProfile(const GalaxyEntry& galaxy);

// A Julian Date as a file's modification time (seconds since 1970, UT): a
// saved spectrum's date is the sky clock's at the end of its integration.
std::int64_t ObservationFileSeconds(Extended jd);

// A name made safe as a file name: path and device characters and control
// characters become "_", blanks at the ends go; an empty result is "Spectrum".
std::string SafeFileStem(const std::string& name);
// "hhmmss+ddmmss" of a J2000.0 position, to the whole second.
std::string PositionTag(Extended raHours, Extended decDeg);
// "" for 0, then "a" .. "z", "aa" .. "zz"; empty past MaxSuffixes.
std::string LetterSuffix(int n);

// What the window shows and which commands it offers.
struct SpectrometerDisplay {
    std::string idText, magText;
    bool idVisible = false, magVisible = false;
    std::string counts = "0", seconds = "0.0", average = "0", snr = "0.0";
    bool goEnabled = false, stopEnabled = false, exitEnabled = true;
    bool saveEnabled = false, printEnabled = false, rangeEnabled = false, helpEnabled = false;
    bool integrating = false;
};

struct SpectrometerLinks {
    std::function<void(const std::string&)> logComponent;
    // The exercise identifier, "UNKNOWN" when none was given.
    std::function<std::string()> exerciseId;
    // The current telescope's allotment counter; null when unlimited.
    std::function<int*()> allotment;
    // The window shows (true) or has closed (false): the main window's File
    // and Telescopes menus wait while it shows.
    std::function<void(bool)> shown;
    // The group's observing journal; null keeps none.
    journal::Journal* journal = nullptr;
};

// The texts of the printed page below the plot.
struct SpectrumPrintTexts {
    std::vector<std::string> left, right;
};

class Spectrometer final : public InstrumentAcceptance {
public:
    // seed 0 seeds the process generator from the clock.
    Spectrometer(platform::Services& services, app::OptsRec& opts, observatory::TelescopeHandOff& handOff,
                 SpectrometerLinks links = {}, std::uint32_t seed = 0);

    // The window is shown by the telescope window (written to the user log
    // unless it is a set-up after a range change) / becomes active again.
    void Show(bool logged = true);
    void Activate();
    // GoBtn, StopBtn; a SpecTimer firing adds `ticks` ticks of counts.
    void Go();
    void Stop();
    void Tick(int ticks = 1);
    // The window's timer: the ticks one firing stands for.
    void TimerFired() { Tick(ticksPerFiring()); }
    int timerIntervalMs() const;
    int ticksPerFiring() const;

    // SaveSpectrum1: true when a file was written.
    bool Save();
    // SpectralRange1: false when the student keeps the spectrum.
    bool ConfirmRangeChange();
    // The range dialog is open (it is not modal): no new counts meanwhile,
    // for its OK drops the spectrum.
    void SetRangeDialogOpen(bool open) { rangeDialogOpen_ = open; }
    bool goOffered() const { return display_.goEnabled && !rangeDialogOpen_; }
    // The range dialog's OK while this window is visible: set up anew.
    void RangeChanged();
    // Closing: false keeps the window (after a beep when refused).
    bool CloseQuery();
    // The exercise ends or the telescope is released: the unsaved-spectrum
    // question, even while integrating (Yes stops and saves). False for
    // Cancel or a save that did not happen; the spectrum then stays as it is.
    bool ReleaseQuery();
    void Closed();
    // The allotment ran out: the window must close.
    bool TakeCloseRequest() { return std::exchange(closeRequested_, false); }

    // How much of an object's light the slit takes at the pointing.
    Extended SlitAcceptance(int kind, const FieldObject& record);
    Extended ObjectValue(const FieldObject& object) override;
    Extended GalaxyValue(const GalaxyEntry& galaxy) override;

    const SpectrometerDisplay& display() const { return display_; }
    const ChannelGrid& grid() const { return grid_; }
    const std::array<std::int32_t, Channels>& counts() const { return counts_; }
    const std::array<Extended, Channels>& rates() const { return rates_; }
    std::int32_t largestCount() const { return largest_; }
    Extended displayScale() const { return 200.0L / largest_; }
    // Per channel: mean object counts / sqrt(mean object + sky counts); 0
    // for the sky alone. The stop at 1000 uses it.
    Extended signalToNoise() const;
    std::int64_t objectTotal() const { return objectTotal_; }
    std::int64_t skyTotal() const { return skyTotal_; }
    std::int64_t grandTotal() const { return objectTotal_ + skyTotal_; }
    std::int64_t ticks() const { return ticks_; }
    bool readingSky() const { return readingSky_; }
    bool saved() const { return saved_; }
    bool stopped() const { return stopped_; }
    bool integrating() const { return display_.integrating; }
    const std::optional<FieldObject>& target() const { return target_; }
    const std::string& currentName() const { return currentName_; }
    int currentKind() const { return currentKind_; }
    Extended objectScale() const { return objectScale_; }
    Extended skyRate() const { return skyRate_; }
    // The redshift of the current galaxy or quasar.
    Extended redshift() const { return redshift_; }
    const std::string& lastSavedPath() const { return lastSaved_; }
    // The sky clock's Julian Date at the last Stop.
    Extended observedJd() const { return observedJd_; }
    // The relative intensities a save writes (counts / largest).
    std::vector<Extended> SavedValues() const;
    // The journal's record of the spectrum saved at path.
    journal::Record JournalRecord(const std::string& path) const;
    std::vector<Extended> Wavelengths() const;
    SpectrumPrintTexts PrintTexts() const;
    // Seconds integrated so far (the display's figure).
    Extended Seconds() const;

private:
    void Setup();
    bool LoadSource();
    void ClearChannels();
    void UpdateDisplay();
    void DisableRun();
    std::string UnsavedText() const;
    bool AskUnsaved(const std::string& caption, bool& keep);
    const GalaxyEntry* FindGalaxy(const std::string& name);
    Extended SourceValue(Extended wavelength) const;
    std::string ProposedPath(int suffix) const;

    platform::Services& services_;
    app::OptsRec& opts_;
    observatory::TelescopeHandOff& handOff_;
    SpectrometerLinks links_;

    ChannelGrid grid_;
    std::optional<FieldObject> target_;
    bool readingSky_ = true;
    Extended acceptance_ = 0;
    std::string currentName_;
    int currentKind_ = KindNone;
    Extended objectScale_ = 0, skyRate_ = 0, redshift_ = 0;
    Extended spectrumRa_ = 0, spectrumDec_ = 0;
    StellarSpectraIndex index_;
    std::unique_ptr<SpectrumTable> star_;
    std::unique_ptr<GalaxySpecObj> galaxy_;
    std::unique_ptr<QsoSpectrum> qso_;
    std::array<Extended, Channels> rates_{};
    std::array<std::int32_t, Channels> counts_{};
    std::int64_t objectTotal_ = 0, skyTotal_ = 0, ticks_ = 0;
    std::int32_t largest_ = 1;
    std::uint64_t accumulatedMs_ = 0;
    std::uint32_t goTick_ = 0;
    Extended observedJd_ = 0;
    bool saved_ = true, stopped_ = false, closeRequested_ = false;
    // Go could run on the current spectrum; the spectrum was kept at a Cancel
    // while another object was in the slit; the range dialog is up.
    bool runnable_ = false, heldBack_ = false, rangeDialogOpen_ = false;
    std::string lastSaved_;
    std::optional<GalaxyEntry> cachedGalaxy_;
    PoissonDeviate poisson_;
    SpectrometerDisplay display_;
};

// The range dialog "Spectrometer Wavelength Range" without its window: two
// bar positions, minimum = 3500 + 100 x min position (0-38), maximum =
// 3500 + 100 x max position (1-39), kept at least 100 A apart.
class SpectralRangeSetting {
public:
    explicit SpectralRangeSetting(app::OptsRec& opts) : opts_(opts) {}
    // On activation: the current range, remembered for Cancel.
    void Show();
    void MoveMin(int position);
    void MoveMax(int position);
    void Default();
    // OK stores the bars' range as the current one; Cancel restores it.
    void Ok();
    void Cancel();
    // The range the bars show, applied at once (for the classification window).
    void Apply();
    int minPosition() const { return min_; }
    int maxPosition() const { return max_; }
    Extended minimum() const { return RangeFloor + 100 * min_; }
    Extended maximum() const { return RangeFloor + 100 * max_; }

private:
    app::OptsRec& opts_;
    int min_ = 2, max_ = 12;
    Single rememberedMin_ = 3700, rememberedMax_ = 4700;
};

}  // namespace qnr::spectroscopy
