#pragma once
// The receiver without its windows: the master channel and up to two slave
// channels that sample the same pulse train at the same instants at other
// frequencies, the 40 ms sweep, the gains, sweep time and frequency steps,
// the recording of the samples and the pulsar sound's start and phase.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astro/Types.h"
#include "photometry/PhotStat.h"
#include "platform/Services.h"
#include "radio/Pulsars.h"
#include "radio/RadiOpts.h"
#include "radio/RcvrData.h"
#include "radio/WAV_Def.h"

namespace qnr::radio {

// The receiver's help list: it has no radio option of its own.
inline constexpr const char* ReceiverHelpList = "RCVRHLP.LST";

// The stored trace: one y value a display column.
class PlotDataObj {
public:
    explicit PlotDataObj(int n = 401) : y_(static_cast<std::size_t>(n), 0) {}
    void Store(int i, int y);
    int ValueAt(int i) const;
    void Restart(Extended dt);
    int last() const { return last_; }
    int capacity() const { return static_cast<int>(y_.size()); }

private:
    std::vector<std::int16_t> y_;
    int last_ = 0;
    Extended dt_ = 0;
};

// "0.01", "0.10", "1.00", "10.0", "100" for index 1 to 5.
std::string IncrementLabel(int index);
// Display points due after elapsedMs of real time: the display runs at the
// sound's pace, sync real seconds per simulated second, so the clicks stay on
// the pulses however the timer's ticks fall.
long long PointsDue(std::uint32_t elapsedMs, Extended sync, Extended sweepSeconds);
// The cursor's time label for a column at the sweep time of the start.
std::string CursorTimeLabel(int x, Extended sweepAtStart);

struct RcvrChannel {
    int index = 0;  // 0 master, 1 or 2 slave
    Extended freq = 600, soundFreq = 600;
    int incIndex = 5;
    Extended vGain = 1;
    Extended sweep = 4, sweepAtStart = 4;
    bool receiving = false, stopRequested = false;
    int x = 0;
    int lastY = 110;
    bool inBeam = false;
    Extended distance = 0;
    Extended halfBeam = 0, widthFactor = 0, beamLimit = 0, beamFactor = 0;
    Extended displayScale = 1;
    PlotDataObj trace;
    int cursorA = -1, cursorB = -1;
    std::string namePart = "Receiver 1", infoPart;

    Extended increment() const;
    std::string Caption() const { return namePart + infoPart; }
    std::string SweepLabel() const;      // "4.0 Sec "
    std::string FrequencyLabel() const;  // "   600.00 MHz "
};

struct ReceiverLinks {
    std::function<Extended()> julianDate;        // the sky clock
    std::function<std::string()> exerciseId;     // the exercise identifier, "UNKNOWN" when none
    std::function<void()> saveRecordedData;      // the analysis tool's save
    std::function<void()> showDataProperties;    // the data properties dialog, modal
    std::function<void()> openAnalysis;          // the analysis window, normal state
    std::function<void(bool)> enableSaveRecordedData;
    std::function<void()> masterClosed;          // the radio telescope window re-enables its list
};

class Receiver {
public:
    static constexpr int Points = 400;
    static constexpr int TickMs = 40;
    // Ticks closer together than this are skipped, so a burst of late timer
    // events does not race the sweep.
    static constexpr std::uint32_t MinTickMs = 30;

    // sound may be null (no sound at all); soundAvailable says whether the
    // platform has an audio output. data is the run's recorded data.
    Receiver(platform::Services& services, const RadioOptsRec& radio, RcvrDataObj& data, PulsarSoundObj* sound,
             bool soundAvailable, ReceiverLinks links, bool seedNoiseFromClock = true);
    ~Receiver();

    bool HasChannel(int i) const { return i >= 0 && i < 3 && channels_[static_cast<std::size_t>(i)] != nullptr; }
    RcvrChannel& channel(int i) { return *channels_[static_cast<std::size_t>(i)]; }
    const RcvrChannel& channel(int i) const { return *channels_[static_cast<std::size_t>(i)]; }
    RcvrChannel& master() { return channel(0); }
    int SlaveCount() const;  // consecutive filled slots from slot 1

    // Written by the radio telescope window every clock tick.
    void SetAttachment(const PulsarRecord* record, Extended distance);
    const std::optional<PulsarRecord>& attached() const { return attached_; }

    // "Add Channel": the new slave's index, or -1 when none is free.
    int AddChannel();
    bool addEnabled() const { return !HasChannel(1) || !HasChannel(2); }
    // False (after its message) when a slave above the lowest would close.
    bool CloseChannel(int i);
    // The master closes: the slaves, the sound and the timer with it.
    void CloseMaster();

    // The Mode button.
    void ModeClick();
    bool receiving() const { return channels_[0]->receiving; }
    bool stopping() const { return channels_[0]->receiving && channels_[0]->stopRequested; }
    bool timerOn() const { return timerOn_; }
    // The 40 ms timer; false when it was skipped as too soon.
    bool Tick();

    void FreqUp(int ch) { StepFrequency(ch, +1); }
    void FreqDown(int ch) { StepFrequency(ch, -1); }
    void IncUp(int ch);
    void IncDown(int ch);
    void GainUp(int ch);
    void GainDown(int ch);
    void SweepUp();
    void SweepDown();
    void SetVolumePosition(int position);  // 1 to 64
    int volumePosition() const { return volume_; }
    bool soundAvailable() const { return soundAvailable_ && sound_ != nullptr; }

    // The Record button (only while stopped).
    void RecordClick();
    bool recordArmed() const { return armed_; }
    const std::array<double, 3>& currentSamples() const { return current_; }
    // While recording, the rows recorded so far ("812/1600 Pts", "... Full"); else empty.
    std::string RecordCountText() const;

    bool alignment() const { return align_; }
    void SetAlignment(bool on) { align_ = on; }

    // Cursors (only while the timer is off): A on one channel, B on all.
    bool PlaceCursorA(int ch, int x);
    bool PlaceCursorB(int x);
    void RemoveCursor(int ch);  // double click: B from all when shown, else A here

    const PlsrObj& train() const { return *train_; }
    const std::string& rememberedName() const { return rememberedName_; }
    int pointsThisTick() const { return lastPoints_; }
    // Real seconds per simulated second of the display (the sound's sync factor).
    Extended pace() const;

private:
    void Refresh(RcvrChannel& c);
    void SetNamePart(const std::string& text);
    void PulseSetup();
    void PlotPoint(RcvrChannel& c);
    void StartReceiving();
    void EndOfSweep();
    void StepFrequency(int ch, int sign);
    void UpdateBeam(RcvrChannel& c);
    void ShareSoundValues();
    std::string ExerciseIdText() const;
    bool locked(const RcvrChannel& c) const { return c.receiving && armed_; }

    platform::Services& services_;
    const RadioOptsRec& radio_;
    RcvrDataObj& data_;
    PulsarSoundObj* sound_;
    bool soundAvailable_;
    ReceiverLinks links_;

    std::array<std::unique_ptr<RcvrChannel>, 3> channels_;
    std::unique_ptr<PlsrObj> train_;
    std::unique_ptr<PoissonDeviate> noise_;
    std::optional<PulsarRecord> attached_;
    Extended distance_ = 0;
    std::string rememberedName_ = "No Object Identified";
    Extended skyTemperature_ = 50;
    Extended apertureFactor_ = 1;

    bool align_ = true;
    bool armed_ = false;
    std::array<double, 3> current_{0, 0, 0};
    bool timerOn_ = false;
    bool ticked_ = false;
    std::uint32_t lastTick_ = 0;
    std::uint32_t startTick_ = 0;  // when receiving started
    long long pointsDone_ = 0;     // points plotted since then
    int lastPoints_ = 0;
    int volume_ = 32;
};

}  // namespace qnr::radio
