// The receiver's sweep, controls and recording, and the pulsar sound it
// starts: the clicks must fall where the display shows the pulses.
#include "radio/Receiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "astro/Random.h"
#include "radio/WAV_Def.h"
#include "support/Fakes.h"

namespace qnr::radio {
namespace {

using platform::Answer;

// Records every buffer; the test delivers the completion notices.
class FakePcmSink final : public platform::PcmSink {
public:
    bool open(int rate) override {
        ++opens;
        this->rate = rate;
        return accept;
    }
    void write(std::vector<std::uint8_t> buffer, std::function<void()> onDone) override {
        stream.insert(stream.end(), buffer.begin(), buffer.end());
        sizes.push_back(static_cast<int>(buffer.size()));
        pending.push_back(std::move(onDone));
    }
    void close() override {
        ++closes;
        pending.clear();
    }
    void setVolume(double v) override { volume = v; }
    double volume = -1;
    // The oldest buffer has played.
    bool Finish() {
        if (pending.empty()) return false;
        auto f = std::move(pending.front());
        pending.pop_front();
        if (f) f();
        return true;
    }
    bool accept = true;
    int rate = 0, opens = 0, closes = 0;
    std::vector<std::uint8_t> stream;
    std::vector<int> sizes;
    std::deque<std::function<void()>> pending;
};

PulsarRecord Strong(Extended period = 0.5L, Single dm = 30) {
    PulsarRecord p;
    p.jName = "1000+1000";
    p.bName = "0957+10";
    p.ra = 10;
    p.dec = 10;
    p.period = period;
    p.periodDerivative = 0;
    p.epoch = 2452379.0L;
    p.skyTemperature = 20;
    p.dm = dm;
    p.w50 = 20;
    p.s400 = 400;
    p.s600 = 300;
    p.s1400 = 100;
    return p;
}

struct ReceiverFixture : ::testing::Test {
    test::FakePlatform fake;
    platform::Services services = fake.services();
    RadioOptsRec radio = DefaultRadioOptions(false);
    RcvrDataObj data;
    FakePcmSink sink;
    PulsarSoundObj sound{&sink, &fake.dialogs};
    int saves = 0, properties = 0, analyses = 0, closed = 0;
    std::unique_ptr<Receiver> rx;

    void Make(bool withSound = false) {
        ReceiverLinks links;
        links.julianDate = [] { return 2452379.0L; };
        links.exerciseId = [] { return std::string("1234"); };
        links.saveRecordedData = [this] {
            ++saves;
            data.saved = true;
        };
        links.showDataProperties = [this] { ++properties; };
        links.openAnalysis = [this] { ++analyses; };
        links.masterClosed = [this] { ++closed; };
        rx = std::make_unique<Receiver>(services, radio, data, withSound ? &sound : nullptr, withSound, links, false);
        RandomGenerator::global().setSeed(7);
    }
    // Ticks 40 ms apart until the receiver stops or n ticks passed.
    int Run(int n) {
        int done = 0;
        for (; done < n && rx->timerOn(); ++done) {
            fake.clock.tick += 40;
            rx->Tick();
        }
        return done;
    }
    void SetUp() override {
        radio.background = 0;  // pulses alone, so the tests can find them
        radio.aperture = 100;
    }
};

TEST_F(ReceiverFixture, FrequencyGainIncrementAndSweepSteps) {
    Make();
    RcvrChannel& m = rx->master();
    EXPECT_EQ(m.freq, 600);
    EXPECT_EQ(m.incIndex, 5);
    EXPECT_EQ(IncrementLabel(m.incIndex), "100");
    m.freq = 1390;
    rx->FreqUp(0);
    EXPECT_EQ(m.freq, 1400);  // clamped
    rx->FreqUp(0);
    EXPECT_EQ(fake.dialogs.beeps, 1);
    m.freq = 450;
    rx->FreqDown(0);
    EXPECT_EQ(m.freq, 400);
    // Hundredths do not drift.
    m.incIndex = 1;
    for (int i = 0; i < 30; ++i) rx->FreqUp(0);
    EXPECT_EQ(m.FrequencyLabel(), " 400.30 MHz ");  // padded to 12
    rx->IncDown(0);
    EXPECT_EQ(fake.dialogs.beeps, 2);

    for (int i = 0; i < 6; ++i) rx->GainUp(0);
    EXPECT_EQ(m.vGain, 8);
    EXPECT_EQ(fake.dialogs.beeps, 5);  // three doubles, then three beeps at 8
    for (int i = 0; i < 2; ++i) rx->SweepUp();
    EXPECT_EQ(m.sweep, 16);
    EXPECT_EQ(m.SweepLabel(), "16.0 Sec ");
    rx->SweepUp();
    EXPECT_EQ(fake.dialogs.beeps, 6);

    // The display keeps the sound's pace: 1 simulated second a 0.765 s.
    EXPECT_EQ(PointsDue(765, 0.765L, 4), 100);
    EXPECT_EQ(PointsDue(765, 0.765L, 0.5L), 800);
    EXPECT_EQ(PointsDue(40, 0.765L, 4), 5);
    EXPECT_EQ(PointsDue(80, 0.765L, 4), 10);
    EXPECT_EQ(PointsDue(3060, 0.765L, 16), 100);
}

TEST_F(ReceiverFixture, SixteenSecondSweepSharesOutItsPointsAtTheSoundsPace) {
    Make();
    for (int i = 0; i < 2; ++i) rx->SweepUp();
    ASSERT_EQ(rx->master().sweep, 16);
    rx->ModeClick();
    std::vector<int> points;
    for (int i = 0; i < 8; ++i) {
        fake.clock.tick += 40;
        rx->Tick();
        points.push_back(rx->pointsThisTick());
    }
    // 25 points a simulated second, 0.765 s each: 1.31 points a 40 ms tick.
    EXPECT_EQ(points, (std::vector<int>{1, 1, 1, 2, 1, 1, 2, 1}));
}

TEST_F(ReceiverFixture, ThrottleUsesTheMonotonicTickAcrossMidnightAndItsWrap) {
    Make();
    fake.clock.now = 37000.99999;  // a moment before midnight
    fake.clock.tick = 0xFFFFFFF0u;
    rx->ModeClick();
    fake.clock.tick += 10;
    EXPECT_FALSE(rx->Tick());  // too soon
    fake.clock.now = 37001.00001;  // the wall clock passed midnight
    fake.clock.tick += 30;         // the tick count wrapped
    EXPECT_TRUE(rx->Tick());
    fake.clock.tick += 40;
    EXPECT_TRUE(rx->Tick());
}

TEST_F(ReceiverFixture, StopFinishesTheSweepAndRecordingKeepsEveryPoint) {
    const PulsarRecord p = Strong();
    Make();
    rx->SetAttachment(&p, 0.0L);
    rx->RecordClick();
    ASSERT_TRUE(rx->recordArmed());
    rx->ModeClick();
    EXPECT_EQ(data.name, "Qnra-1234");
    EXPECT_EQ(data.dt, 0.01L);
    EXPECT_TRUE(data.newData);
    Run(30);  // 156 points
    rx->ModeClick();
    EXPECT_TRUE(rx->stopping());
    EXPECT_TRUE(rx->receiving());
    fake.dialogs.scriptInput(std::string("B0957+10 run"));
    fake.dialogs.script({Answer::No});
    Run(1000);
    EXPECT_FALSE(rx->receiving());
    EXPECT_EQ(rx->master().x, Receiver::Points);  // the sweep was completed
    // The first point lands past the edge, then a whole sweep of 400.
    EXPECT_EQ(data.Count(), 401);
    EXPECT_FALSE(rx->recordArmed());
    EXPECT_EQ(data.name, "B0957+10 run");
    EXPECT_EQ(properties, 1);
    EXPECT_EQ(analyses, 1);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(rx->master().namePart, "Qnra-1234");
    // The pulses are there at the pulsar's period.
    int above = 0;
    for (const RcvrRow& r : data.rows) above += r[0] > 5 ? 1 : 0;
    EXPECT_GT(above, 8);
    EXPECT_LT(above, 400);
}

TEST_F(ReceiverFixture, RecordingStopsAtTheBufferAndSaysSo) {
    const PulsarRecord p = Strong();
    Make();
    rx->SetAttachment(&p, 0.0L);
    rx->RecordClick();
    rx->ModeClick();
    EXPECT_EQ(rx->RecordCountText(), "0/1600 Pts");
    Run(100);
    // The count shows while recording, not only at the end.
    EXPECT_EQ(rx->RecordCountText(), std::to_string(data.Count()) + "/1600 Pts");
    EXPECT_GT(data.Count(), 500);
    Run(240);  // 1777 points in all
    EXPECT_EQ(rx->RecordCountText(), "1600/1600 Pts Full");
    rx->ModeClick();
    fake.dialogs.scriptInput(std::nullopt);
    fake.dialogs.script({Answer::Cancel});
    Run(1000);
    EXPECT_EQ(data.Count(), RcvrDataObj::Capacity);
    EXPECT_TRUE(data.bufferFull);
    const auto shown = fake.dialogs.shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Data Buffer Filled|Data Recording Was Terminated at 1600 Points.");
    EXPECT_EQ(data.name, "Qnra-1234");  // the input was cancelled
}

TEST_F(ReceiverFixture, ArmingOverUnsavedDataAsksFirst) {
    Make();
    data.name = "old";
    data.rows.assign(10, {1, 2, 3});
    fake.dialogs.script({Answer::Cancel});
    rx->RecordClick();
    EXPECT_FALSE(rx->recordArmed());
    EXPECT_EQ(data.Count(), 10);

    fake.dialogs.script({Answer::Yes, Answer::OK});
    rx->RecordClick();
    EXPECT_TRUE(rx->recordArmed());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(data.Count(), 0);
    const auto shown = fake.dialogs.shown();
    EXPECT_EQ(shown.back(), "Erasing Data|Deleting Previously Recorded Data From Memory");
}

TEST_F(ReceiverFixture, BeamLimitAndSlaveChannels) {
    Make();
    const PulsarRecord p = Strong();
    // 1400 MHz on a 100 m dish: half beam 0.1498 deg, 3 w = 0.382 deg.
    rx->master().freq = 1400;
    rx->SetAttachment(&p, 0.6L);
    EXPECT_LT(rx->master().beamLimit, 0.6L);
    radio.beamWidth = 2;
    rx->SetAttachment(&p, 0.6L);
    EXPECT_EQ(rx->master().beamLimit, 1);
    EXPECT_EQ(rx->master().beamFactor, 1);
    EXPECT_EQ(rx->master().Caption(), "Receiver 1   Aperture: 100 Meters    Effective FOV: 2.00 Deg");

    EXPECT_EQ(rx->AddChannel(), 1);
    EXPECT_EQ(rx->AddChannel(), 2);
    EXPECT_EQ(rx->AddChannel(), -1);
    EXPECT_FALSE(rx->addEnabled());
    EXPECT_EQ(rx->channel(2).namePart, "Receiver 3 (Slave)");
    EXPECT_FALSE(rx->CloseChannel(1));
    EXPECT_EQ(fake.dialogs.shown().back(),
              "Cannot Close Receiver!|Close the Lowest Receiver First, or Close the Master Receiver to Close All.");
    EXPECT_TRUE(rx->CloseChannel(2));
    EXPECT_TRUE(rx->CloseChannel(1));
    EXPECT_TRUE(rx->addEnabled());
}

// A slave closed in the middle of a recording would leave its column
// repeating its last sample: it stays until the recording ends.
TEST_F(ReceiverFixture, NoSlaveClosesWhileRecording) {
    const PulsarRecord p = Strong();
    Make();
    rx->SetAttachment(&p, 0.0L);
    ASSERT_EQ(rx->AddChannel(), 1);
    rx->channel(1).freq = 400;
    rx->RecordClick();
    rx->ModeClick();
    Run(20);
    fake.dialogs.clear();
    EXPECT_FALSE(rx->CloseChannel(1));
    EXPECT_TRUE(rx->HasChannel(1));
    EXPECT_EQ(fake.dialogs.shown(),
              (std::vector<std::string>{
                  "Cannot Close Receiver!|Stop the Receiver Before Closing a Channel: It Is Being Recorded."}));
    rx->ModeClick();
    fake.dialogs.script({Answer::Cancel});
    Run(1000);
    ASSERT_FALSE(rx->receiving());
    EXPECT_EQ(data.slaveCount, 1);
    EXPECT_TRUE(rx->CloseChannel(1));  // stopped: it may go
}

TEST_F(ReceiverFixture, SlavesShowThePulsesLaterAtLowerFrequency) {
    const PulsarRecord p = Strong(0.5L, 30);
    Make();
    rx->master().freq = 1400;
    rx->SetAttachment(&p, 0.0L);
    rx->AddChannel();
    rx->channel(1).freq = 400;
    rx->RecordClick();
    rx->ModeClick();
    EXPECT_EQ(data.slaveCount, 1);
    EXPECT_EQ(data.freq[1], 400);
    Run(60);
    rx->ModeClick();
    fake.dialogs.script({Answer::Cancel});
    Run(1000);
    // The lag that lines the two channels up best is the dispersion delay.
    const int n = data.Count();
    int best = 0;
    double bestSum = -1;
    for (int lag = 0; lag < 50; ++lag) {
        double sum = 0;
        for (int i = 0; i + lag < n; ++i) sum += data.rows[i][0] * data.rows[i + lag][1];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    // 0.7146 s: 71.46 samples, seen modulo the period of 50 samples.
    const double expected = static_cast<double>(DispersionDelay(30, 400, 1400) / data.dt);
    EXPECT_NEAR(best, std::fmod(expected, 50.0), 1.0);
}

// The sound.

TEST(PulsarSound, LoopLengthsAndNoise) {
    FakePcmSink sink;
    test::FakeDialogs dialogs;
    PulsarSoundObj sound(&sink, &dialogs);
    PlsrObj train;
    struct Case {
        Extended period;
        int n;
    };
    for (const Case c : {Case{0.714L, 3011}, Case{0.0333L, 11093}}) {
        PulsarRecord p = Strong(c.period);
        train.Setup(&p, 0.01L, p.epoch);
        ASSERT_TRUE(sound.Open(5512, 0.765, &train));
        EXPECT_EQ(sound.loopLength(), c.n) << c.period;
    }
    train.Setup(nullptr, 0.01L, 2452379.0L);
    sound.Open(5512, 0.765, &train);
    EXPECT_EQ(sound.loopLength(), 5512);
    EXPECT_EQ(PulsarSoundObj::NoiseAmplitude(1.0, 1400), 92);
    EXPECT_EQ(WaveErrorName(32), "WAVERR_BADFORMAT");
    EXPECT_EQ(WaveErrorName(21), "");

    sink.accept = false;
    EXPECT_FALSE(sound.Open(5512, 0.765, &train));
    EXPECT_EQ(dialogs.messages.back().text, "MMSYSERR_ERROR\r\n\r\nError in waveOutOpen");
}

// Click centres: mean position of the runs of loud samples.
std::vector<double> Clicks(const std::vector<std::uint8_t>& s, int threshold, int minGap) {
    std::vector<double> centres;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] < threshold) {
            ++i;
            continue;
        }
        double sum = 0, count = 0;
        std::size_t last = i;
        for (std::size_t j = i; j < s.size() && j <= last + static_cast<std::size_t>(minGap); ++j)
            if (s[j] >= threshold) {
                sum += static_cast<double>(j);
                ++count;
                last = j;
            }
        centres.push_back(sum / count);
        i = last + static_cast<std::size_t>(minGap) + 1;
    }
    return centres;
}

TEST_F(ReceiverFixture, ClicksFallEveryPeriodInStepWithTheDisplay) {
    const Extended period = 0.5L;
    PulsarRecord p = Strong(period, 30);
    p.s400 = 4000;  // loud clicks over a quiet crackle
    Make(true);
    sound.Seed(11, 12);
    rx->master().freq = 700;
    rx->SetAttachment(&p, 0.0L);
    rx->RecordClick();
    rx->ModeClick();
    ASSERT_TRUE(sound.playing());
    EXPECT_NEAR(sink.volume, (32 * 1024 - 1) / 65535.0, 1e-12);  // the volume's middle position
    ASSERT_EQ(sink.sizes.size(), 3u);  // the gap, then two loops
    // Played on: each finished loop is queued again.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(sink.Finish());
    const double perSimSecond = 5512 * static_cast<double>(radio.syncFactor);
    const std::vector<double> clicks = Clicks(sink.stream, 120, 200);
    ASSERT_GE(clicks.size(), 6u);
    for (std::size_t i = 1; i < clicks.size(); ++i)
        EXPECT_NEAR((clicks[i] - clicks[i - 1]) / perSimSecond, static_cast<double>(period), 0.01) << i;

    // The display's pulses, from the recorded samples of the same start.
    Run(40);
    rx->ModeClick();
    fake.dialogs.script({Answer::Cancel});
    Run(1000);
    const double dt = static_cast<double>(data.dt);
    double peakValue = -1;
    int peak = 0;
    for (int r = 0; r < static_cast<int>(period / 0.01L); ++r)
        if (data.rows[static_cast<std::size_t>(r)][0] > peakValue) {
            peakValue = data.rows[static_cast<std::size_t>(r)][0];
            peak = r;
        }
    const double displayTime = (peak + 1) * dt;  // row r is read index r + 1
    for (double c : clicks) {
        const double soundTime = c / perSimSecond;
        double phase = std::fmod(soundTime - displayTime, static_cast<double>(period));
        if (phase > period / 2) phase -= static_cast<double>(period);
        if (phase < -period / 2) phase += static_cast<double>(period);
        EXPECT_LT(std::fabs(phase), 2.5 * dt) << soundTime;
    }
    EXPECT_FALSE(sound.opened());  // the end of the sweep closed it
}

// Over a minute of real time, at every sweep time, with the timer's ticks
// falling late and uneven as on a busy machine: each pulse the display draws
// is heard within a tick of the moment it is drawn. The sink plays R samples
// a real second from the start of receiving.
TEST_F(ReceiverFixture, ClicksStayInStepWithTheDisplayForAMinute) {
    const Extended period = 0.5L;
    for (const Extended sweep : {0.5L, 1.0L, 2.0L, 4.0L, 8.0L, 16.0L}) {
        SCOPED_TRACE(static_cast<double>(sweep));
        PulsarRecord p = Strong(period, 30);
        p.s400 = 4000;
        sink.stream.clear();
        sink.pending.clear();
        Make(true);
        sound.Seed(11, 12);
        rx->master().freq = 400;
        while (rx->master().sweep > sweep) rx->SweepDown();
        while (rx->master().sweep < sweep) rx->SweepUp();
        rx->SetAttachment(&p, 0.0L);
        const std::uint32_t start = fake.clock.tick;
        rx->ModeClick();
        ASSERT_TRUE(sound.playing());

        // The display: each point's value, the real time it was drawn and how
        // long the tick that drew it came after the one before.
        struct Drawn {
            double when, value, wait;
        };
        std::vector<Drawn> drawn;
        RandomGenerator jitter;
        jitter.setSeed(5);
        while (fake.clock.tick - start < 60000) {
            // 35 to 54 ms, and now and then a stall of a quarter second.
            const std::uint32_t wait = 35 + jitter.integer(20) + (jitter.integer(100) == 0 ? 250 : 0);
            fake.clock.tick += wait;
            const int before = rx->master().x;
            if (!rx->Tick()) continue;
            const double when = (fake.clock.tick - start) / 1000.0;
            for (int k = 1; k <= rx->pointsThisTick(); ++k) {
                const int x = (before + k - 1) % Receiver::Points + 1;
                drawn.push_back({when, 110.0 - rx->master().trace.ValueAt(x), wait / 1000.0});
            }
        }
        // The pulses drawn: the tallest point of each group.
        std::vector<Drawn> shown;
        double top = 0;
        for (const Drawn& d : drawn) top = std::max(top, d.value);
        Drawn best{-1, 0, 0};
        double lastTall = -10;
        for (const Drawn& d : drawn) {
            if (d.value * 3 < top) continue;
            if (d.when - lastTall > period / 2 && best.when >= 0) {
                shown.push_back(best);
                best.value = 0;
            }
            if (d.value > best.value) best = d;
            lastTall = d.when;
        }
        ASSERT_GE(shown.size(), 100u);  // 120 periods in the minute

        // The clicks heard over the same minute.
        while (sink.stream.size() < static_cast<std::size_t>(61 * 5512) && sink.Finish()) {
        }
        std::vector<double> heard;
        for (double c : Clicks(sink.stream, 100, 200)) heard.push_back(c / 5512);
        ASSERT_GE(heard.size(), 110u);

        // Drawn at the first tick after its moment, so up to that tick's wait
        // late, give or take the width of a display point. (The sound opens
        // with a gap of a period: the first pulse drawn is not heard.)
        const double dt = static_cast<double>(sweep) / Receiver::Points;
        const double pace = static_cast<double>(radio.syncFactor);
        const double slack = 3 * dt * pace + 0.005;
        int matched = 0;
        for (const Drawn& d : shown) {
            if (d.when < heard.front() - period / 2) continue;
            // The click it belongs to: the last one heard by then.
            double off = 1e9;
            for (double h : heard)
                if (h <= d.when + slack) off = d.when - h;
            EXPECT_LE(off, d.wait + slack) << "drawn at " << d.when << " s";
            ++matched;
        }
        EXPECT_GE(matched, 100);
        rx.reset();
    }
}

TEST_F(ReceiverFixture, FrequencyChangeWhilePlayingShiftsOrIsRefused) {
    const PulsarRecord p = Strong(0.5L, 30);
    Make(true);
    rx->SetAttachment(&p, 0.0L);
    rx->ModeClick();
    fake.clock.tick += 40;
    rx->Tick();  // the pulsar enters the beam
    ASSERT_TRUE(rx->master().inBeam);
    ASSERT_TRUE(sound.CanShift());
    const std::size_t before = sink.sizes.size();
    rx->FreqUp(0);  // 600 -> 700: the pulses move earlier by the dispersion advance
    EXPECT_EQ(rx->master().freq, 700);
    EXPECT_EQ(rx->master().soundFreq, 700);
    ASSERT_EQ(sink.sizes.size(), before + 1);
    const PlsrObj& t = rx->train();
    Extended x = (t.DispersionAdvance(600) - t.DispersionAdvance(700)) * 0.765L;
    const Extended ps = t.period() * 0.765L;
    while (x < 0) x += ps;
    EXPECT_EQ(sink.sizes.back(), static_cast<int>(std::nearbyint(x * 5512)));
    // A regeneration is pending: the next change is refused without a beep.
    EXPECT_FALSE(sound.CanShift());
    rx->FreqUp(0);
    EXPECT_EQ(rx->master().freq, 700);
    EXPECT_EQ(fake.dialogs.beeps, 0);
}

}  // namespace
}  // namespace qnr::radio
