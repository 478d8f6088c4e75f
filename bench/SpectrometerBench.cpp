// One SpecTimer firing of the spectrometer: a Poisson draw for the object
// and one for the sky in each of the 600 channels (1200 draws), the maximum
// and the displays' texts. A firing stands for the ticks of its interval
// (20 at the 1 ms wait) and must cost well under 2 ms. The star is an A0 V
// of the bundled library at V 12 (a few thousand counts a channel a firing)
// and V 6.
#include <benchmark/benchmark.h>

#include "app/Options.h"
#include "catalogs/SkyCatalogs.h"
#include "observatory/HandOff.h"
#include "platform/FileSystem.h"
#include "platform/Headless.h"
#include "platform/Services.h"
#include "spectroscopy/Spectrometer.h"

namespace {

using namespace qnr;

class QuietDialogs final : public platform::Dialogs {
public:
    platform::Answer ask(const platform::Message&) override { return platform::Answer::OK; }
    void beep() override {}
    std::optional<std::string> inputLine(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

class Scope final : public observatory::TelescopeHandOff {
public:
    Scope(SkyCatalogs& sky, Single v) : sky_(sky) {
        star_.name = "BENCH STAR";
        star_.ra = 12.5;
        star_.dec = 10;
        star_.V = v;
        star_.spType = 30005000;  // A0 V
    }
    std::optional<FieldObject> CurrentObject() override { return star_; }
    int CentreBrightness() override { return 255; }
    const Raster* FieldPicture() override { return nullptr; }
    const Raster* GalaxyLayer() override { return nullptr; }
    Extended RightAscension() override { return 12.5L; }
    Extended Declination() override { return 10; }
    int Telescope() override { return 1; }
    Extended TelescopeBaseMagnitude() override { return 9; }
    Extended CameraFieldWidth() override { return 0; }
    Extended CameraFieldHeight() override { return 0; }
    Extended JulianDate() override { return 2452379.5L; }
    SkyCatalogs& Catalogs() override { return sky_; }
    void SetPhotometerAperture(int) override {}
    void InstrumentClosed() override {}

private:
    SkyCatalogs& sky_;
    FieldObject star_;
};

void BM_SpectrometerFiring(benchmark::State& state) {
    platform::HeadlessServices headless;
    QuietDialogs dialogs;
    platform::Services services = headless.services();
    services.dialogs = &dialogs;
    app::OptsRec opts;
    opts.programFolder = QNR_PROGRAM_FOLDER "/";
    opts.spectraIndexFile = "SPECTRA/JSPECT2/JSPEC2.SPI";
    SkyCatalogs sky(services, opts);
    Scope scope(sky, static_cast<Single>(state.range(0)));
    spectroscopy::Spectrometer s(services, opts, scope, {}, 2002u);
    s.Show();
    s.Activate();
    if (!s.display().goEnabled) {
        state.SkipWithError("the bundled stellar library is not laid out");
        return;
    }
    s.Go();
    for (auto _ : state) {
        if (!s.integrating()) {
            s.Show();
            s.Activate();
            s.Go();
        }
        s.TimerFired();
        benchmark::DoNotOptimize(s.display().counts);
    }
}
BENCHMARK(BM_SpectrometerFiring)->Arg(12)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
