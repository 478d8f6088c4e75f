#pragma once
// The pulsar sound: a crackle whose envelope carries the attached pulsar's
// pulses at the pace of the receiver display, streamed as 8-bit mono PCM.
// Loop buffers of whole periods play back to back; a short noise-only gap
// buffer shifts the pulses' phase when the frequency changes.
//
// The sink's completion notices may come from the audio thread. What they
// read is theirs alone: their own random generator, a snapshot of the pulse
// train taken on the user-interface thread, and the receiver's frequency,
// aperture factor and beam factor as atomic single values.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "astro/Random.h"
#include "astro/Types.h"
#include "platform/Services.h"

namespace qnr::radio {

class PlsrObj;

// What the sound reads of a pulse train, copied whole.
struct TrainSnapshot {
    std::vector<Single> buffer;
    int loop = 0;
    Extended dt = 0, period = 0, f400 = 1e-5L;
    Extended s400 = 0, s600 = 0, s1400 = 0;
    bool Pulsar() const { return period > 1e-9L && !buffer.empty(); }
    Extended FluxAt(Extended freq) const;
    // As PlsrObj::SoundSample: the train repeats after its loop of whole periods.
    Extended SoundSample(Extended freq, Extended t) const;
};
std::shared_ptr<const TrainSnapshot> SnapshotOf(const PlsrObj* train);

// The platform code names of the sound's error boxes.
std::string WaveErrorName(int code);

class PulsarSoundObj {
public:
    static constexpr int LoopBuffers = 3, GapBuffers = 3;

    // The receiver's values the sound reads, written whole on the UI thread.
    struct Values {
        std::atomic<double> freq{600};
        std::atomic<double> apertureFactor{1};
        std::atomic<double> beamFactor{0};
    };

    PulsarSoundObj(platform::PcmSink* sink, platform::Dialogs* dialogs);
    ~PulsarSoundObj();
    PulsarSoundObj(const PulsarSoundObj&) = delete;
    PulsarSoundObj& operator=(const PulsarSoundObj&) = delete;

    Values& values();

    // Opens the sink at rate samples per second, real seconds per simulated
    // second sync, and fills the loop buffers from a snapshot of the train.
    // False (after its message) when the sink refuses.
    bool Open(int rate, double sync, const PlsrObj* train);
    // A new train (the pulsar changed while receiving): later loop buffers use it.
    void SetTrain(const PlsrObj* train);
    void SetVolume(int v);
    int volume() const { return volume_; }
    void StartWithPhase(Extended seconds);
    bool CanShift();
    void ShiftPhase(Extended seconds);
    void Stop();
    void Close();

    bool opened() const { return opened_; }
    bool playing() const;
    int loopLength() const { return loopLength_; }
    int capacity() const { return loopLength_ + 10; }
    int regeneration() const;
    int lastGapLength() const { return gapLength_; }
    // Seeds of the two generators (tests): loop buffers and gap buffers.
    void Seed(std::uint32_t loopSeed, std::uint32_t gapSeed);

    // Noise amplitude round(sqrt(apertureFactor) x 7.5 x (f/400)^2).
    static int NoiseAmplitude(double apertureFactor, double freq);

private:
    struct Shared;
    int TakeGapBuffer();
    void WriteGap(int k, int length);
    static void WriteLoop(const std::shared_ptr<Shared>& s, int k);
    void Fail(int code, const std::string& what);

    platform::PcmSink* sink_;
    platform::Dialogs* dialogs_;
    std::shared_ptr<Shared> shared_;
    RandomGenerator gapRandom_;
    int loopLength_ = 0;
    int gapLength_ = 0;
    int preselected_ = -1;  // gap buffer index 3..5, or none
    int rate_ = 5512;
    double sync_ = 0.765;
    int volume_ = 0;
    bool opened_ = false;
};

}  // namespace qnr::radio
