// The pulsar exercise as a lab group does it, through the menus and the
// panels only: log in, run, take the radio telescope, slew to a pulsar by its
// typed coordinates, record it on the receiver at two frequencies with a
// slave channel, save the recording, load it into the analysis tool, read
// one pulse on each channel with the time cursors, record the readings and
// save them as a .CSV file. The dispersion measure worked out from that file
// must match the catalog's, and the instructor's qnrtool grade marks the
// delay right from the group's journal. One row a pulsar: B0329+54 at 1400
// and 600 MHz, and four at the 800 and 400 MHz the analysis help pairs.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "app/win/Zarn_Obs.h"
#include "journal/cli/JournalCommands.h"
#include "platform/FileSystem.h"
#include "radio/win/PlsrAnal.h"
#include "radio/win/PulsarWindows.h"
#include "radio/win/Receiver.h"
#include "radio/win/Zarn_rad.h"
#include "support/LabSession.h"
#include "support/ToolRun.h"

using namespace qnr;

namespace {

// What the student sees of a panel: for each column the height of the trace's
// highest white pixel above the baseline (0 where there is none).
std::vector<int> TraceHeights(QWidget& panel, int baseline) {
    const QImage shot = panel.grab().toImage();
    std::vector<int> h(static_cast<std::size_t>(shot.width()), 0);
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < baseline; ++y)
            if (QColor(shot.pixel(x, y)) == QColor(Qt::white)) {
                h[static_cast<std::size_t>(x)] = baseline - y;
                break;
            }
    return h;
}

// The pulses as the eye picks them: the tallest column of each run of
// columns standing above half the tallest one.
std::vector<int> PulseColumns(const std::vector<int>& h) {
    if (h.empty()) return {};
    const int top = *std::max_element(h.begin(), h.end());
    std::vector<int> peaks;
    int best = -1;
    for (int x = 0; x <= static_cast<int>(h.size()); ++x) {
        const bool tall = x < static_cast<int>(h.size()) && h[static_cast<std::size_t>(x)] * 2 > top;
        if (tall && (best < 0 || h[static_cast<std::size_t>(x)] > h[static_cast<std::size_t>(best)])) best = x;
        if (!tall && best >= 0 && (x >= static_cast<int>(h.size()) || x - best > 8)) {
            peaks.push_back(best);
            best = -1;
        }
    }
    return peaks;
}

std::vector<std::string> SplitCommas(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') fields.emplace_back();
        else if (c != '"' && c != '\r') fields.back() += c;
    }
    return fields;
}

}  // namespace

class LabPulsarTest : public QObject {
    Q_OBJECT

private slots:
    void measureTheDispersion_data() {
        QTest::addColumn<QString>("pulsar");      // as the group names it
        QTest::addColumn<QString>("ut");          // near the meridian at Green Bank
        QTest::addColumn<QStringList>("ra");
        QTest::addColumn<QStringList>("dec");
        QTest::addColumn<int>("high");            // MHz, the master
        QTest::addColumn<int>("low");             // MHz, the slave
        QTest::addColumn<int>("sweepDown");       // clicks from the 4 s sweep
        QTest::addColumn<int>("masterGainDown");  // clicks from gain 1
        QTest::addColumn<int>("slaveGainDown");
        QTest::newRow("B0329+54 1400/600") << "B0329+54" << "19:30:00" << QStringList{"3", "32", "59.37"}
                                           << QStringList{"54", "34", "43.6"} << 1400 << 600 << 2 << 0 << 1;
        QTest::newRow("B0329+54 800/400") << "B0329+54" << "19:30:00" << QStringList{"3", "32", "59.37"}
                                          << QStringList{"54", "34", "43.6"} << 800 << 400 << 1 << 3 << 3;
        QTest::newRow("B1508+55 800/400") << "B1508+55" << "07:00:00" << QStringList{"15", "9", "25.63"}
                                          << QStringList{"55", "31", "32.4"} << 800 << 400 << 1 << 0 << 0;
        QTest::newRow("B2016+28 800/400") << "B2016+28" << "12:07:00" << QStringList{"20", "18", "3.83"}
                                          << QStringList{"28", "39", "54.2"} << 800 << 400 << 1 << 0 << 0;
        QTest::newRow("B2021+51 800/400") << "B2021+51" << "12:12:00" << QStringList{"20", "22", "49.87"}
                                          << QStringList{"51", "54", "50.2"} << 800 << 400 << 1 << 0 << 0;
    }

    void measureTheDispersion() {
        QFETCH(QString, pulsar);
        QFETCH(QString, ut);
        QFETCH(QStringList, ra);
        QFETCH(QStringList, dec);
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(int, sweepDown);
        QFETCH(int, masterGainDown);
        QFETCH(int, slaveGainDown);
        const QString id = pulsar.left(5);
        test::LabSession lab(QNR_PROGRAM_FOLDER);
        test::UserDriver& user = lab.user;
        QVERIFY(lab.LogIn() && lab.Run(id) && lab.SetUniversalTime(ut));
        QVERIFY(lab.TakeRadioTelescope());
        QVERIFY(lab.RadioOn());
        radio::TRadioLab& scope = lab.radioTelescope();
        QVERIFY(lab.RadioSlewTo(ra, dec));
        QCOMPARE(lab.fake.dialogs.messages.back().caption, std::string("Slew Completed"));

        // The receiver, with the pulsar under the beam.
        USER_STEP(user.click(scope, "RcvrBtn"));
        QVERIFY(!scope.findChild<QLabel*>("PlsrTxt")->isVisible());  // found by its signal alone
        radio::TRcvr_Form1* rx = lab.pulsars().receiver();
        QVERIFY(rx && rx->isVisible());
        // The master and a slave from 600 MHz in steps of 100, gains for the
        // pulses' heights, and the sweep shortened from 4 s.
        for (int f = 600; f < high; f += 100) USER_STEP(user.click(*rx, "FreqUpBtn"));
        QCOMPARE(rx->findChild<QLabel*>("FreqLbl")->text(), QString("%1.00").arg(high));
        USER_STEP(user.click(*rx, "AddChnlBtn"));
        radio::TRcvr_Form1* slave = rx->slave(1);
        QVERIFY(slave && slave->isVisible());
        for (int f = 600; f > low; f -= 100) USER_STEP(user.click(*slave, "FreqDnBtn"));
        QCOMPARE(slave->findChild<QLabel*>("FreqLbl")->text(), QString("%1.00").arg(low));
        for (int i = 0; i < masterGainDown; ++i) USER_STEP(user.click(*rx, "GainDnBtn"));
        for (int i = 0; i < slaveGainDown; ++i) USER_STEP(user.click(*slave, "GainDnBtn"));
        for (int i = 0; i < sweepDown; ++i) USER_STEP(user.click(*rx, "SweepDnBtn"));
        const double sweep = 4.0 / (1 << sweepDown);
        QCOMPARE(rx->findChild<QLabel*>("SweepLbl")->text(), QString::number(sweep, 'f', 1));

        // Record two sweeps and a little more, then stop.
        USER_STEP(user.click(*rx, "RecordBtn"));
        QCOMPARE(rx->findChild<QLabel*>("RecordLbl")->text(), QString("On"));
        USER_STEP(user.click(*rx, "ModeBtn"));
        QVERIFY(rx->receiver().receiving());
        auto tick = [&] {
            lab.fake.clock.tick += radio::Receiver::TickMs;
            rx->RcvrTimerTimer();
        };
        QVERIFY2(lab.pcm.bytes > 0, "the pulsar is heard while receiving");
        QCOMPARE(lab.pcm.sampleRate, 5512);
        // The display runs at the sound's pace: 0.765 real seconds a second.
        const int ticks = static_cast<int>(std::ceil(2.1 * sweep * 0.765 / 0.04));
        for (int i = 0; i < ticks; ++i) tick();
        QCOMPARE(rx->windowTitle().left(10), ("Qnra-" + id).left(10));
        // The count of samples stored so far, on the display.
        QVERIFY2(QString::fromStdString(rx->receiver().RecordCountText()).endsWith("/1600 Pts"),
                 rx->receiver().RecordCountText().c_str());
        USER_STEP(user.click(*rx, "ModeBtn"));

        // At the end of the sweep: the object's name, the data's properties,
        // and Yes to saving the recording now.
        const std::string plr = lab.userFolder() + id.toStdString() + ".PLR";
        lab.fake.dialogs.scriptInput(pulsar.toStdString());
        lab.fake.dialogs.script({platform::Answer::Yes});  // "Save Data Now?"
        bool propertiesSeen = false;
        user.whenModal([&](QWidget* properties) {
            propertiesSeen = properties->windowTitle() == "Data Properties";
            user.answerFileDialog(QString::fromStdString(plr));
            user.click(*properties, "OkBtn");
        });
        for (int i = 0; i < 200 && rx->receiver().receiving(); ++i) tick();
        QVERIFY(!rx->receiver().receiving());
        QVERIFY(propertiesSeen);
        QVERIFY2(lab.fake.files.exists(plr), plr.c_str());
        const int rows = lab.pulsars().data().Count();
        QVERIFY2(rows >= 800 && rows < 1600, qPrintable(QString::number(rows)));

        // Tools > Analyze Pulsar Data..., then File > Load... the recording.
        QStringList forms;
        auto closeProperties = [&](QWidget* properties) {
            forms << properties->windowTitle();
            user.click(*properties, "OkBtn");
        };
        user.whenModal(closeProperties);
        USER_STEP(user.choose(lab.main(), {"Tools", "Analyze Pulsar Data..."}));
        radio::TPlsrAnalysisForm1& tool = lab.pulsars().analysis();
        QVERIFY(tool.isVisible());
        // The properties come up again after loading.
        user.answerFileDialog(QString::fromStdString(plr));
        user.whenModal(closeProperties);
        USER_STEP(user.choose(tool, {"File", "Load..."}));
        QCOMPARE(forms, QStringList({"Data Properties", "Data Properties"}));
        QCOMPARE(tool.windowTitle(), "Analyze " + id + ".PLR");

        // One pulse at the high frequency, and the next one at the low
        // frequency: the lower frequency arrives later.
        QWidget* panel1 = user.find(tool, "Panel1");
        QWidget* panel2 = user.find(tool, "Panel2");
        QVERIFY(panel1 && panel2);
        // A pulse cut off at the panel's top is brought down with the panel's gain.
        auto heights = [&](QWidget& panel, int index) {
            const int baseline = tool.tool().panel(index).baseline;
            std::vector<int> h = TraceHeights(panel, baseline);
            const QString down = QString("GainDn%1Btn").arg(index + 1);
            for (int i = 0; i < 3 && *std::max_element(h.begin(), h.end()) >= baseline; ++i) {
                if (!user.click(tool, down)) return std::vector<int>{};
                h = TraceHeights(panel, baseline);
            }
            return h;
        };
        const std::vector<int> highPulses = PulseColumns(heights(*panel1, 0));
        const std::vector<int> lowPulses = PulseColumns(heights(*panel2, 1));
        QVERIFY2(!highPulses.empty() && !lowPulses.empty(), "no pulses shown");
        // Not one cut off at the left edge: its peak may lie before the data.
        const auto first = std::find_if(highPulses.begin(), highPulses.end(), [](int x) { return x > 2; });
        QVERIFY2(first != highPulses.end(), "no whole high-frequency pulse");
        const int x1 = *first;
        const auto next = std::find_if(lowPulses.begin(), lowPulses.end(), [x1](int x) { return x > x1; });
        QVERIFY2(next != lowPulses.end(), "no low-frequency pulse after the first high-frequency pulse");
        const int x2 = *next;
        USER_STEP(user.click(panel1, QPoint(x1, 40)));
        USER_STEP(user.click(panel2, QPoint(x2, 40)));
        QVERIFY(!user.find(tool, "Crsr1Ed")->property("text").toString().isEmpty());
        if (qEnvironmentVariableIsSet("QNR_GRAB_DIR"))
            tool.grab().save(qEnvironmentVariable("QNR_GRAB_DIR") + "/lab-pulsar-" + id + "-" +
                             QString::number(high) + ".png");

        // Results > Record Current Measurements...: one form a channel.
        int measurementForms = 0;
        user.whenModal([&](QWidget* first) {
            ++measurementForms;
            if (!user.type(*first, "CommentEd", "first pulse")) return;
            user.whenModal([&](QWidget* second) {
                ++measurementForms;
                if (user.type(*second, "CommentEd", "same pulse, later")) user.click(*second, "OkBtn");
            });
            user.click(*first, "OkBtn");
        });
        USER_STEP(user.choose(tool, {"Results", "Record Current Measurements..."}));
        QCOMPARE(measurementForms, 2);
        QCOMPARE(lab.pulsars().measurements().size(), std::size_t(2));

        // Results > Save Recorded Measurements... as a .CSV file.
        const std::string csv = lab.userFolder() + id.toStdString() + ".CSV";
        user.answerFileDialog(QString::fromStdString(csv));
        lab.fake.dialogs.script({platform::Answer::OK});  // "Verify Data Save"
        USER_STEP(user.choose(tool, {"Results", "Save Recorded Measurements..."}));
        QVERIFY2(lab.fake.files.exists(csv), csv.c_str());

        // The dispersion measure from the file, as the group works it out.
        const auto bytes = test::ReadAll(csv);
        const std::string text(bytes.begin(), bytes.end());
        std::vector<std::pair<double, double>> readings;  // frequency, cursor time
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            from = end + 1;
            if (line.rfind("\"" + pulsar.toStdString() + "\",", 0) != 0) continue;
            const auto f = SplitCommas(line);
            QVERIFY2(f.size() >= 12 && !f[1].empty() && !f[4].empty(), line.c_str());
            readings.emplace_back(std::stod(f[1]), std::stod(f[4]));
        }
        QCOMPARE(readings.size(), std::size_t(2));
        QCOMPARE(readings[0].first, double(high));
        QCOMPARE(readings[1].first, double(low));
        const double delay = readings[1].second - readings[0].second;
        const double dm = delay / (4.148808e3 * (std::pow(double(low), -2) - std::pow(double(high), -2)));

        QProcess qnrtool;
        qnrtool.start(QString(QNR_PROGRAM_FOLDER) + "/qnrtool", {"pulsar", pulsar});
        QVERIFY(qnrtool.waitForFinished(30000));
        const QString out = QString::fromLatin1(qnrtool.readAllStandardOutput());
        const qsizetype at = out.indexOf("\ndm = ");
        QVERIFY2(at >= 0, qPrintable(out));
        const double catalogDm = out.mid(at + 6).section('\n', 0, 0).toDouble();
        QVERIFY(catalogDm > 0);
        qInfo("%s at %d/%d MHz: DM %.3f from the file, %.3f in the catalog", qPrintable(pulsar), high, low, dm,
              catalogDm);
        QVERIFY2(std::fabs(dm - catalogDm) <= 0.05 * catalogDm,
                 qPrintable(QString("DM %1 from the file, %2 in the catalog").arg(dm).arg(catalogDm)));

        // The journal ties the file's lines to the recording: the delay is marked right.
        tool::Registry registry;
        journal::RegisterJournalCommands(registry);
        const test::ToolRun graded = test::RunTool(registry, lab.fake.services(), {"grade", lab.userFolder()});
        QVERIFY2(graded.code == 0, graded.err.c_str());
        QVERIFY2(graded.out.find("\nvalues = 1\nright = 1\n") != std::string::npos, graded.out.c_str());
    }
};

QTEST_MAIN(LabPulsarTest)
#include "LabPulsarTest.moc"
