// A simulated night under the sanitizers: every timer of the dome, the
// telescope (its clock and programmed slews), the photometer, the
// spectrometer and the radio receiver ticked tens of thousands of times, CCD
// exposures between them,
// with the heap measured after the first hour and after the last.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <memory>

#include "app/ControlPanel.h"
#include "app/Options.h"
#include "catalogs/SkyCatalogs.h"
#include "ccd/CCD_Img.h"
#include "observatory/HandOff.h"
#include "observatory/Mount.h"
#include "photometry/Photometer.h"
#include "radio/RadiOpts.h"
#include "radio/RcvrData.h"
#include "radio/Receiver.h"
#include "spectroscopy/Spectrometer.h"
#include "spectroscopy/SpectrumFiles.h"
#include "support/Fakes.h"

namespace qnr {
namespace {

// The telescope as the instruments see it: a star at the pointing.
class Scope final : public observatory::TelescopeHandOff {
public:
    explicit Scope(SkyCatalogs& sky) : sky_(sky) {}
    std::optional<FieldObject> CurrentObject() override { return current; }
    int CentreBrightness() override { return 100; }
    const Raster* FieldPicture() override { return nullptr; }
    const Raster* GalaxyLayer() override { return nullptr; }
    Extended RightAscension() override { return 12.5; }
    Extended Declination() override { return 10; }
    int Telescope() override { return 1; }
    Extended TelescopeBaseMagnitude() override { return 9; }
    Extended CameraFieldWidth() override { return 0; }
    Extended CameraFieldHeight() override { return 0; }
    Extended JulianDate() override { return jd; }
    SkyCatalogs& Catalogs() override { return sky_; }
    void SetPhotometerAperture(int r) override { radius = r; }
    int PhotometerApertureRadius() override { return radius; }
    Extended PhotometerApertureDegrees() override { return (radius + 0.5L) / 1248; }
    void DisableDrive() override {}
    void InstrumentClosed() override {}

    std::optional<FieldObject> current;
    Extended jd = 2452379.75L;
    int radius = 10;

private:
    SkyCatalogs& sky_;
};

struct QuietMount final : observatory::MountHost {
    void PointingChanged() override {}
    void ForgetMarkedObject() override {}
    void ForgetField() override {}
    void Repaint() override {}
};

struct QuietPanel final : app::ControlPanelHost {};

}  // namespace
}  // namespace qnr

// The sanitizer's count of live heap bytes; absent from a build without it.
extern "C" __attribute__((weak)) std::size_t __sanitizer_get_current_allocated_bytes();

namespace qnr {
namespace {

std::size_t HeapInUse() {
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

TEST(LongRun, ANightOfEveryTimerKeepsTheHeapSteady) {
    test::FakePlatform platform;
    platform.dialogs.fallback = platform::Answer::Yes;  // slews confirmed, sky readings replaced
    platform::Services services = platform.services();
    app::OptsObj o(services);
    o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    o.SetDefaults();
    app::OptsRec opts = o.rec;
    // A spectra index with one spectrum, so that the spectrometer can run.
    test::TempFolder program;
    opts.programFolder = program.path();
    std::vector<Extended> w, v;
    for (int i = 0; i <= 100; ++i) {
        w.push_back(3000 + 60 * i);
        v.push_back(1);
    }
    test::WriteAll(program.file("A0V.CSP"), spectroscopy::CspBytes(w, v));
    const std::string index = "1010 'A0V.CSP'\r\n";
    opts.spectraIndexFile = "JSPEC2.SPI";
    test::WriteAll(program.file(opts.spectraIndexFile), Bytes(index.begin(), index.end()));
    for (auto& t : opts.telescopes) t.seeingDisk = 1.8f;
    // A small chip: the camera's exposures are the night's heaviest work.
    opts.camera.imageWidth = opts.camera.imageHeight = 64;
    radio::RadioOptsRec radioOpts = radio::DefaultRadioOptions(false);

    QuietPanel panelHost;
    app::ControlPanel panel(services, opts, radioOpts, panelHost);
    panel.SetOpticalSwitch(true);
    panel.Access(1);
    QuietMount mountHost;
    ObsDateTime clock;
    observatory::TelescopeMount mount(services, opts, clock, [&] { clock.SetDayNumber(platform.clock.now); },
                                      mountHost);
    mount.TakeTelescope(1);
    mount.Reset();

    SkyCatalogs sky(services, opts);
    Scope scope(sky);
    FieldObject star;
    star.name = "STAR A";
    star.ra = 12.5;
    star.dec = 10;
    star.V = 11;
    star.BV = 0.6f;
    star.UB = 0.1f;
    sky.instrument.objects.GoLast();
    sky.instrument.objects.InsertAfterCurrent(star);
    scope.current = star;
    photometry::Photometer photometer(services, opts, scope, {}, 12345u);
    photometer.Show();
    // The spectrometer reads the sky beside the star (its spectra are not in this tree).
    Scope blank(sky);
    spectroscopy::Spectrometer spectrometer(services, opts, blank, {}, 54321u);
    spectrometer.Show(false);
    spectrometer.Activate();

    ccd::CCDImageObj camera(services, opts);
    ccd::CameraSettings cameraSettings;
    cameraSettings.telescope = 1;
    cameraSettings.filter = 2;
    cameraSettings.field = &sky.instrument;
    int exposures = 0;

    radio::RcvrDataObj recorded;
    radio::ReceiverLinks links;
    links.julianDate = [&] { return scope.jd; };
    radio::Receiver receiver(services, radioOpts, recorded, nullptr, false, links, false);
    radio::PulsarRecord crab;
    crab.jName = "0534+2200";
    crab.period = 0.0333924123L;
    crab.epoch = 2452000.5L;
    crab.dm = 56.77f;
    crab.w50 = 3;
    crab.s400 = 550;
    crab.s600 = 300;
    crab.s1400 = 14;
    receiver.SetAttachment(&crab, 0);
    receiver.ModeClick();

    // One step is one simulated second: the clocks advance, every timer fires.
    constexpr int Hours = 10, StepsPerHour = 3600;
    std::vector<std::size_t> heap;
    std::size_t messages = 0, sounds = 0;
    long ticks = 0;
    int photometerRuns = 0, spectrometerRuns = 0, receiving = 0, slewSteps = 0;
    for (int hour = 0; hour < Hours; ++hour) {
        for (int step = 0; step < StepsPerHour; ++step) {
            platform.clock.now += 1.0 / 86400;
            platform.clock.tick += 1000;
            scope.jd += 1.0L / 86400;
            blank.jd = scope.jd;
            mount.ClockTick();
            receiver.Tick();
            if (!photometer.integrating()) {
                photometer.Start();
                photometerRuns += photometer.integrating();
            }
            photometer.Tick();
            // The spectrometer's tick is the heaviest: every fourth second.
            if (step % 4 == 0) {
                if (!spectrometer.integrating()) {
                    spectrometer.Go();
                    spectrometerRuns += spectrometer.integrating();
                }
                spectrometer.Tick();
                ++ticks;
            }
            // The dome goes up and down every ten minutes.
            if (step % 600 == 0) (step % 1200 == 0) ? panel.DomeOpen() : panel.DomeClose();
            panel.DomeTimerTick();
            panel.ScopeTimerTick();
            // A programmed slew every half hour, to alternate targets.
            if (step % 1800 == 0) {
                mount.SetTarget(step == 0 ? 5.5L : 12.5L, step == 0 ? 22.0L : 10.0L);
                mount.StartProgrammedSlew();
            }
            // A CCD exposure every quarter hour.
            if (step % 900 == 0) exposures += camera.Build(60, scope.jd, 10, 12.5, cameraSettings);
            if (mount.programmedSlew()) {
                mount.SlewTimer2Tick();
                ++slewSteps;
            }
            receiving += receiver.receiving();
            ticks += 6;
        }
        // The fakes' records of the questions asked and the sounds played are
        // the test's, not the observatory's.
        messages += platform.dialogs.messages.size();
        platform.dialogs.clear();
        sounds += platform.sound.played.size();
        platform.sound.played = {};
        heap.push_back(HeapInUse());
    }
    const std::size_t firstHour = heap.front(), lastHour = heap.back();
    RecordProperty("heap_after_first_hour", static_cast<int>(firstHour));
    RecordProperty("heap_after_last_hour", static_cast<int>(lastHour));
    RecordProperty("ticks", static_cast<int>(ticks));
    std::printf("photometer runs %d, spectrometer runs %d, receiving ticks %d, slew steps %d, exposures %d, questions %zu, sounds %zu\n",
                photometerRuns, spectrometerRuns, receiving, slewSteps, exposures, messages, sounds);
    for (std::size_t h = 0; h < heap.size(); ++h) std::printf("heap after hour %zu: %zu bytes\n", h + 1, heap[h]);
    EXPECT_GT(photometerRuns, 100);
    EXPECT_GE(spectrometerRuns, 1);
    EXPECT_EQ(receiving, Hours * StepsPerHour);
    EXPECT_GT(slewSteps, 1000);
    EXPECT_EQ(exposures, Hours * 4);
    std::printf("long run: %ld ticks, heap after the first hour %zu bytes, after the last %zu bytes\n", ticks,
                firstHour, lastHour);
    // Nothing accumulates per tick (a byte a tick would be 200 KB): allow a
    // little for containers that grew once.
    EXPECT_LT(lastHour, firstHour + 4 * 1024);
}

}  // namespace
}  // namespace qnr
