// One receiver tick (the 40 ms timer): the master and two slaves each plot
// their points of the sweep while the recorder keeps every row; it must cost
// far less than 5 ms. And the pulsar sound's loop-buffer fill, against the
// time that buffer takes to play: the margin the refill has.
#include <benchmark/benchmark.h>

#include <deque>

#include "platform/Services.h"
#include "radio/Receiver.h"
#include "radio/WAV_Def.h"

namespace {

using namespace qnr;
using namespace qnr::radio;

class QuietDialogs final : public platform::Dialogs {
public:
    platform::Answer ask(const platform::Message&) override { return platform::Answer::Cancel; }
    void beep() override {}
    std::optional<std::string> inputLine(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

class StepClock final : public platform::Clock {
public:
    double localDayNumber() override { return 0; }
    std::uint32_t tickMs() override { return tick += 40; }
    std::uint64_t performanceCounter() override { return 0; }
    platform::TimeZoneInfo timeZone() override { return {}; }
    std::uint32_t tick = 0;
};

class HoldingSink final : public platform::PcmSink {
public:
    bool open(int) override { return true; }
    void write(std::vector<std::uint8_t>, std::function<void()>) override {}
    void close() override {}
};

PulsarRecord Pulsar(Extended period) {
    PulsarRecord p;
    p.jName = "0332+5434";
    p.bName = "0329+54";
    p.period = period;
    p.epoch = 2452379.0L;
    p.dm = 26.8f;
    p.w50 = 6.6f;
    p.s400 = 1500;
    p.s600 = 800;
    p.s1400 = 200;
    p.skyTemperature = 40;
    return p;
}

void BM_ReceiverTick(benchmark::State& state) {
    QuietDialogs dialogs;
    StepClock clock;
    platform::Services services;
    services.dialogs = &dialogs;
    services.clock = &clock;
    RadioOptsRec radio = DefaultRadioOptions(false);
    RcvrDataObj data;
    Receiver rx(services, radio, data, nullptr, false, ReceiverLinks{}, false);
    const PulsarRecord p = Pulsar(0.714519699L);
    rx.SetAttachment(&p, 0.05L);
    rx.AddChannel();
    rx.AddChannel();
    rx.channel(1).freq = 500;
    rx.channel(2).freq = 400;
    for (int i = 0; i < 3; ++i) rx.SweepDown();  // 0.5 s: 48 points a tick, the most
    rx.RecordClick();
    rx.ModeClick();
    for (auto _ : state) {
        rx.Tick();
        if (data.Count() >= RcvrDataObj::Capacity) data.rows.clear();
    }
    state.counters["points_per_tick"] = rx.pointsThisTick();
}
BENCHMARK(BM_ReceiverTick)->Unit(benchmark::kMicrosecond);

// Filling the three loop buffers at opening; each is one to two seconds of
// sound, so the fill's share of the playing time is the refill's margin.
void BM_SoundLoopFill(benchmark::State& state) {
    HoldingSink sink;
    QuietDialogs dialogs;
    PulsarSoundObj sound(&sink, &dialogs);
    PlsrObj train;
    const PulsarRecord p = Pulsar(state.range(0) / 1000.0L);
    train.Setup(&p, 0.01L, p.epoch);
    sound.values().beamFactor = 1;
    for (auto _ : state) sound.Open(5512, 0.765, &train);
    const double seconds = static_cast<double>(sound.loopLength()) / 5512;
    state.counters["loop_samples"] = sound.loopLength();
    state.counters["loop_play_ms"] = seconds * 1000;
}
BENCHMARK(BM_SoundLoopFill)->Arg(714)->Arg(33)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
