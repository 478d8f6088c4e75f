#pragma once
// The spectrum measuring tool without its window: a saved galaxy or quasar
// spectrum, comparison lines from catalogs of laboratory wavelengths drawn
// at (1 + Z) times their rest wavelengths, the Z slider (fine and coarse),
// zoom and pan, and the redshift recorded in the results list.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "astro/Types.h"
#include "photometry/RsltsList.h"
#include "platform/Services.h"
#include "spectroscopy/SpClass.h"
#include "spectroscopy/SpectrumFiles.h"

namespace qnr::spectroscopy {

struct ZCatalogEntry {
    std::string name;  // at most 60 characters
    std::string file;  // at most 71 characters, from the program folder
    bool loaded = false;
};
// "'name', 'file'" lines.
std::vector<ZCatalogEntry> ParseZCatalogList(const std::vector<std::string>& lines);
// The chooser's row of an entry.
inline std::string ZCatalogRow(const ZCatalogEntry& e) { return e.loaded ? e.name + " * " : e.name; }

struct ComparisonLine {
    std::string id;      // at most 20 characters
    std::string source;  // the catalog's name
    double rest = 0, shifted = 0;
    bool marked = false;
};

class TSpectLines {
public:
    // Appends the lines of the entry's file in rest-wavelength order; the
    // I/O result (0 on success).
    int Load(platform::FileSystem& files, const std::string& programFolder, const ZCatalogEntry& entry);
    void ApplyZ(Extended z);
    // The line whose shifted wavelength is strictly nearest within the
    // tolerance (100 A for 0), the first of equally near ones; -1 for none.
    int Nearest(Extended w, Extended tolerance, Extended* distance = nullptr) const;
    void Clear();
    Extended z() const { return z_; }
    std::vector<ComparisonLine>& lines() { return lines_; }
    const std::vector<ComparisonLine>& lines() const { return lines_; }

private:
    std::vector<ComparisonLine> lines_;
    Extended z_ = 0;
};

// The plot area of the display.
inline constexpr int PlotLeft = 26, PlotRight = 626, PlotTop = 20, PlotBottom = 220;
inline constexpr int PlotColumns = 600;

// SciStr(Z, 4) split at "E": the mantissa with 3 decimals and the exponent.
struct ZText {
    std::string mantissa, exponent;
};
ZText ZDisplayText(Extended z);

struct MeasureLinks {
    std::function<std::string()> userFolder;
    std::function<void(const std::string&)> logComponent;
};

class SpectrumEngine {
public:
    SpectrumEngine(platform::Services& services, const app::OptsRec& opts, MeasureLinks links = {});

    void Show();

    // The spectrum.
    bool LoadSavedSpectrum();
    bool LoadSpectrum(const std::string& path);
    bool haveSpectrum() const { return spectrum_.has_value(); }
    const SpectrumTable* spectrum() const { return spectrum_ ? &*spectrum_ : nullptr; }
    const std::string& label() const { return label_; }
    bool recordEnabled() const { return spectrum_.has_value(); }

    // The catalogs of comparison lines.
    bool LoadCatalogList();
    const std::vector<ZCatalogEntry>& catalogs() const { return catalogs_; }
    // The chooser's Select on a row: nullopt-like false keeps it open.
    bool CanSelect(int row);
    bool LoadCatalog(int row);
    const TSpectLines& lines() const { return lines_; }
    TSpectLines& lines() { return lines_; }

    // The Z controls.
    bool zControlsEnabled() const { return zControls_; }
    void SetSlider(int position);
    void ResetSlider();
    void SetCoarse(bool coarse);
    int slider() const { return slider_; }
    bool coarse() const { return factor_ == 10; }
    Extended z() const { return z_; }
    Extended zUnit() const { return zUnit_; }
    void Clear();

    // View, zoom and pan.
    void SetView(Extended low, Extended high);
    void Zoom(Extended low, Extended high);  // the range dialog's OK
    bool PanLeft();
    bool PanRight();
    Extended viewLow() const { return viewLow_; }
    Extended viewHigh() const { return viewHigh_; }
    Extended fullLow() const { return fullLow_; }
    Extended fullHigh() const { return fullHigh_; }
    Extended pixelStep() const { return step_; }
    int intervals() const { return e_; }
    bool leftEnabled() const { return fullLow_ < viewLow_; }
    bool rightEnabled() const { return fullHigh_ > viewHigh_; }
    // The display column of a wavelength and the wavelength of a column.
    int ColumnOf(Extended w) const;
    Extended WavelengthAt(int x) const { return (x - PlotLeft) * step_ + viewLow_; }

    // Cursor readouts.
    void SetCursor(int x, int y);
    // The keypad's moves, kept inside the plot area; a missing cursor starts
    // at its lower left corner.
    void KeyMove(int dx, int dy);
    int cursorX() const { return cursorX_; }
    int cursorY() const { return cursorY_; }
    // Whether the readouts tell the cursor's place: a zoom, a pan or a new
    // spectrum moves what lies under it, so they stay blank until the next
    // cursor action.
    bool readoutsShown() const { return readouts_ && (cursorX_ != 0 || cursorY_ != 0); }
    // The speed c z, km/s.
    Extended Cz() const { return z_ * SpeedOfLightKms; }
    static constexpr Extended SpeedOfLightKms = 299792.458L;

    // Record: the entry, Z and the dialog; true on OK.
    bool Record(const ResultsLinks& results);

private:
    void SetUpView();
    void UpdateZ();

    platform::Services& services_;
    const app::OptsRec& opts_;
    MeasureLinks links_;

    std::optional<SpectrumTable> spectrum_;
    std::string label_;
    std::string spectrumPath_;
    double timeValue_ = 0;

    std::vector<ZCatalogEntry> catalogs_;
    bool listRead_ = false;
    TSpectLines lines_;

    bool zControls_ = false;
    int slider_ = 0, factor_ = 1;
    Extended z_ = 0, zOffset_ = 0, zUnit_ = 0;

    Extended fullLow_ = 3700, fullHigh_ = 4700, viewLow_ = 3700, viewHigh_ = 4700, step_ = 1;
    int e_ = 10;
    int cursorX_ = 0, cursorY_ = 0;
    bool readouts_ = false;
    bool shown_ = false;
};

}  // namespace qnr::spectroscopy
