// A galaxy's spectrum as a lab group records it, through the menus only:
// log in, take the 1.0 m, slew to the Coma galaxy NGC 4889 from the hot list,
// record with the spectrometer window, and compare the counts with what
// qnrtool spectrum collects at the same pointing and time: the slit's share
// of a galaxy's light is one computation for both.
#include <QApplication>
#include <QTest>
#include <cmath>
#include <map>
#include <sstream>

#include "observatory/win/ObsLab.h"
#include "spectroscopy/Spectrometer.h"
#include "spectroscopy/cli/SpectrumCommand.h"
#include "spectroscopy/win/Spctrmtr.h"
#include "support/LabSession.h"
#include "support/ToolRun.h"
#include "tool/Registry.h"

using namespace qnr;

namespace {

using qnr::test::ToolKeys;

std::string TwoDigits(long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

class LabGalaxySpectrumTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndToolCollectTheSameGalaxyLight() {
        test::LabSession lab(QNR_PROGRAM_FOLDER);
        test::UserDriver& user = lab.user;
        // With names hidden the hot list shows NGC 4889 by its coordinates.
        QVERIFY(lab.StartOpticalExercise("1.0m Telescope", "06:30:00", "13h 00m 08.10s"));
        QVERIFY(lab.UseInstrument("Spectrometer"));
        auto* spec = lab.shown<spectroscopy::TSpectrometer>();
        QVERIFY2(spec, "the spectrometer window did not come up");
        const spectroscopy::Spectrometer& core = spec->spectrometer();
        QVERIFY2(!core.readingSky(), "the slit holds only sky");
        QCOMPARE(core.target()->name, std::string("NGC 4889"));
        USER_STEP(user.click(*spec, "GoBtn"));
        const int firings = 500;
        for (int i = 0; i < firings; ++i) spec->SpecTimerTimer();
        USER_STEP(user.click(*spec, "StopBtn"));
        const std::int64_t ticks = core.ticks();
        const std::int64_t windowCounts = core.objectTotal();
        QVERIFY(ticks > 0);

        // qnrtool at the telescope's pointing and the sky clock's time.
        const Extended jd = lab.telescope().JulianDate();
        const Extended dayOffset = std::floor(jd - 2452378.5L);  // from 2002-04-14 0h UT
        QVERIFY(dayOffset >= 0 && dayOffset <= 1);
        const long seconds = std::lround(static_cast<double>((jd - 2452378.5L - dayOffset) * 86400)) % 86400;
        const std::string date = dayOffset == 0 ? "2002-04-14" : "2002-04-15";
        const std::string time = TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
        test::FakePlatform toolFake;
        toolFake.identity.program = QNR_PROGRAM_FOLDER "/";
        test::TempFolder out;
        tool::Registry registry;
        spectroscopy::RegisterSpectrumCommand(registry);
        const test::ToolRun run = test::RunTool(
            registry, toolFake.services(),
            {"spectrum", "--ra-hours", std::to_string(static_cast<double>(lab.telescope().RightAscension())),
             "--dec-deg", std::to_string(static_cast<double>(lab.telescope().Declination())), "--date", date,
             "--time", time, "--telescope", "1", "--ticks", std::to_string(ticks), "--seed", "5", "-o",
             out.file("n4889.csp")});
        QVERIFY2(run.code == 0, run.err.c_str());
        auto keys = ToolKeys(run.out);
        QCOMPARE(keys["object"], std::string("NGC 4889"));
        QCOMPARE(keys["ticks"], std::to_string(ticks));
        const double toolCounts = std::stod(keys["object_counts"]);
        const double a = static_cast<double>(windowCounts);
        // Two Poisson totals of one mean: within five standard deviations of their difference.
        QVERIFY2(std::fabs(a - toolCounts) < 5 * std::sqrt(a + toolCounts),
                 qPrintable(QStringLiteral("window %1, qnrtool %2 object counts in %3 ticks")
                                .arg(a).arg(toolCounts).arg(ticks)));
        QVERIFY(a / static_cast<double>(ticks) > 100);  // a galaxy's light, not a faint glow
        qInfo("NGC 4889 on the 1.0 m, %lld ticks: window %.0f, qnrtool %.0f object counts", static_cast<long long>(ticks),
              a, toolCounts);
        if (qEnvironmentVariableIsSet("QNR_GRAB_DIR")) spec->grab().save(qEnvironmentVariable("QNR_GRAB_DIR") + "/lab-ngc4889-spectrum.png");
    }
};

QTEST_MAIN(LabGalaxySpectrumTest)
#include "LabGalaxySpectrumTest.moc"
