// The receiver, the analysis tool and the pulsar list driven by their
// widgets' object names: a two-channel recording saved as .PLR, loaded into
// the analysis tool, two cursor readings recorded and saved as CSV; the
// sound through a fake sink. Timers are ticked by hand.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <deque>
#include <memory>

#include "help/ListFakes.h"
#include "radio/win/PlsrAnal.h"
#include "radio/win/PlsrData.h"
#include "radio/win/PulsarWindows.h"
#include "radio/win/Receiver.h"
#include "support/Fakes.h"

using namespace qnr;

namespace {

class FakeChooser final : public platform::FileChooser {
public:
    std::optional<std::string> openFile(const platform::FileChoice&) override { return Next(); }
    std::optional<std::string> saveFile(const platform::FileChoice&) override { return Next(); }
    std::optional<std::string> chooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::deque<std::optional<std::string>> answers;

private:
    std::optional<std::string> Next() {
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FakePcmSink final : public platform::PcmSink {
public:
    bool open(int) override { return true; }
    void write(std::vector<std::uint8_t> buffer, std::function<void()>) override { bytes += buffer.size(); }
    void close() override {}
    std::size_t bytes = 0;
};

radio::PulsarRecord Strong() {
    radio::PulsarRecord p;
    p.jName = "0332+5434";
    p.bName = "0329+54";
    p.ra = 3.549;
    p.dec = 54.58;
    p.period = 0.714519699L;
    p.epoch = 2452379.0L;
    p.dm = 26.76f;
    p.w50 = 20;
    p.s400 = 1500;
    p.s600 = 800;
    p.s1400 = 200;
    p.skyTemperature = 40;
    return p;
}

}  // namespace

class ReceiverFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempFolder> folder_;
    std::unique_ptr<test::FakePlatform> fake_;
    FakeChooser chooser_;
    FakePcmSink sink_;
    test::RecordingPrinter printer_;
    platform::Services services_;
    radio::RadioOptsRec radio_ = radio::DefaultRadioOptions(false);

    static void Save(QWidget& w, const char* name) {
        const QByteArray dir = qgetenv("QNR_SHOT_DIR");
        if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
    template <class T>
    static T* Find(QWidget& w, const char* name) {
        auto* found = w.findChild<T*>(name);
        if (!found) qWarning("no %s", name);
        return found;
    }
    void Ticks(radio::TRcvr_Form1& rx, int n) {
        for (int i = 0; i < n && rx.receiver().timerOn(); ++i) {
            fake_->clock.tick += 40;
            rx.RcvrTimerTimer();
        }
    }

private slots:
    void init() {
        folder_ = std::make_unique<test::TempFolder>();
        fake_ = std::make_unique<test::FakePlatform>();
        services_ = fake_->services();
        services_.chooser = &chooser_;
        services_.pcm = &sink_;
        services_.printer = &printer_;
        radio_ = radio::DefaultRadioOptions(false);
    }

    void recordTwoChannelsThenMeasureThemInTheAnalysisTool() {
        radio::PulsarWindowLinks links;
        links.julianDate = [] { return 2452379.0L; };
        links.exerciseId = [] { return std::string("0329"); };
        links.userFolder = [this] { return folder_->path(); };
        links.table = [] { return std::string("3"); };
        links.students = [] { return std::vector<std::string>{"Ann Lee"}; };
        radio::PulsarWindows windows(services_, radio_, links, true);
        windows.analysis().modalProperties = false;
        windows.analysis().measurementAnswer = [](int ch) { return std::optional<std::string>("pulse " + std::to_string(ch + 1)); };

        windows.OpenReceiver();
        radio::TRcvr_Form1* rx = windows.receiver();
        QVERIFY(rx);
        const radio::PulsarRecord p = Strong();
        windows.AttachmentChanged(&p, 0.0L);
        QCOMPARE(rx->width(), 640);

        // 1400 MHz on the master, a slave at 400 MHz.
        rx->receiver().master().freq = 1390;
        QTest::mouseClick(Find<QToolButton>(*rx, "FreqUpBtn"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(*rx, "FreqLbl")->text(), QString("1400.00"));
        QTest::mouseClick(Find<QPushButton>(*rx, "AddChnlBtn"), Qt::LeftButton);
        radio::TRcvr_Form1* slave = rx->slave(1);
        QVERIFY(slave);
        QCOMPARE(slave->windowTitle().left(18), QString("Receiver 2 (Slave)"));
        for (int i = 0; i < 2; ++i) QTest::mouseClick(Find<QToolButton>(*slave, "FreqDnBtn"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(*slave, "FreqLbl")->text(), QString("400.00"));
        QTest::mouseClick(Find<QToolButton>(*rx, "SweepDnBtn"), Qt::LeftButton);  // 2 s across

        QTest::mouseClick(Find<QPushButton>(*rx, "RecordBtn"), Qt::LeftButton);
        QCOMPARE(Find<QLabel>(*rx, "RecordLbl")->text(), QString("On"));
        QTest::mouseClick(Find<QPushButton>(*rx, "ModeBtn"), Qt::LeftButton);
        QVERIFY(rx->receiver().receiving());
        QCOMPARE(Find<QPushButton>(*rx, "ModeBtn")->text(), QString("Stop"));
        QVERIFY(!Find<QPushButton>(*rx, "AddChnlBtn")->isEnabled());
        QVERIFY(sink_.bytes > 0);  // the sound started: a gap and two loops
        Ticks(*rx, 60);
        QCOMPARE(rx->windowTitle().left(9), QString("Qnra-0329"));
        Save(*rx, "receiver_1400");
        Save(*slave, "receiver_400");

        // Stop: the sweep ends, the object is named, the data saved as .PLR.
        QTest::mouseClick(Find<QPushButton>(*rx, "ModeBtn"), Qt::LeftButton);
        QVERIFY(!Find<QPushButton>(*rx, "ModeBtn")->isEnabled());
        fake_->dialogs.scriptInput(std::string("B0329+54"));
        fake_->dialogs.script({platform::Answer::Yes});
        const std::string plr = folder_->file("B0329+54_001.PLR");
        chooser_.answers = {plr};
        Ticks(*rx, 200);
        QVERIFY(!rx->receiver().receiving());
        QVERIFY(Find<QPushButton>(*rx, "ModeBtn")->isEnabled());
        QVERIFY(fake_->files.exists(plr));
        QCOMPARE(windows.data().slaveCount, 1);
        QVERIFY(windows.data().saved);
        Save(*rx, "receiver_stopped");

        // The analysis tool loads it and reads the first pulse on each panel.
        radio::TPlsrAnalysisForm1& tool = windows.analysis();
        windows.data() = radio::RcvrDataObj{};
        windows.ShowAnalysis();
        chooser_.answers = {plr};
        tool.Load1Click();
        QCOMPARE(tool.windowTitle(), QString("Analyze B0329+54_001.PLR"));
        QCOMPARE(tool.properties().IDEd->text(), QString("B0329+54"));
        QWidget* panel1 = tool.findChild<QWidget*>("Panel1");
        QWidget* panel2 = tool.findChild<QWidget*>("Panel2");
        QVERIFY(panel1 && panel2);
        QTest::mousePress(panel1, Qt::LeftButton, {}, QPoint(120, 40));
        QTest::mouseRelease(panel1, Qt::LeftButton, {}, QPoint(120, 40));
        QTest::mousePress(panel2, Qt::LeftButton, {}, QPoint(300, 40));
        QTest::mouseRelease(panel2, Qt::LeftButton, {}, QPoint(300, 40));
        QCOMPARE(Find<QLineEdit>(tool, "Crsr1Ed")->text(), QString("0.600000"));
        QCOMPARE(Find<QLineEdit>(tool, "Crsr2Ed")->text(), QString("1.500000"));
        QTest::mousePress(panel1, Qt::RightButton, {}, QPoint(40, 40));
        QCOMPARE(Find<QLineEdit>(tool, "CrsrXEd")->text(), QString("0.200000"));
        Save(tool, "analysis");
        tool.findChild<QAction*>("PrintScreen1")->trigger();
        QVERIFY(printer_.finished);
        QCOMPARE(QString::fromStdString(printer_.title), QString("Zarn Pulsar Exercise - Ann Lee"));
        QVERIFY(tool.isEnabled());
        QAction* record = tool.findChild<QAction*>("Record1");
        QVERIFY(record->isEnabled());
        record->trigger();
        QCOMPARE(windows.measurements().size(), std::size_t(2));
        QVERIFY(!record->isEnabled());
        QVERIFY(tool.findChild<QAction*>("Save2")->isEnabled());
        for (int i = 0; i < 3; ++i) QTest::mouseClick(Find<QPushButton>(tool, "ZoomInBtn"), Qt::LeftButton);
        QVERIFY(!Find<QPushButton>(tool, "ZoomInBtn")->isEnabled());
        QTest::mouseClick(Find<QPushButton>(tool, "ResetBtn"), Qt::LeftButton);
        QVERIFY(Find<QPushButton>(tool, "ZoomInBtn")->isEnabled());
        // The pan timer moves the window while the button is held.
        QTest::mousePress(Find<QPushButton>(tool, "PanRightBtn"), Qt::LeftButton);
        tool.PanTimerTimer();
        QTest::mouseRelease(Find<QPushButton>(tool, "PanRightBtn"), Qt::LeftButton);
        QCOMPARE(tool.tool().windowStart(), 2 * 10 * windows.data().dt);
        QTest::mouseClick(Find<QPushButton>(tool, "ResetBtn"), Qt::LeftButton);

        const std::string csv = folder_->file("Pulsars.CSV");
        chooser_.answers = {csv};
        fake_->dialogs.script({platform::Answer::OK});
        tool.findChild<QAction*>("Save2")->trigger();
        QVERIFY(fake_->files.exists(csv));
        const auto bytes = test::ReadAll(csv);
        const std::string text(bytes.begin(), bytes.end());
        QVERIFY(text.find("\"Table Number: 3\"") != std::string::npos);
        QVERIFY(text.find(windows.measurements()[0]) != std::string::npos);
        QVERIFY(text.find("\"pulse 2\"") != std::string::npos);
        QVERIFY(!tool.findChild<QAction*>("Save2")->isEnabled());

        // Closing the master closes the slave with it.
        QPointer<radio::TRcvr_Form1> slaveLeft = slave;
        rx->close();
        QVERIFY(!slaveLeft);
    }

    void thePulsarListBrowsesAndGuardsDensityZero() {
        const std::vector<radio::PulsarRecord> catalog = {Strong()};
        radio::TPlsrDataForm1 form(catalog, fake_->dialogs);
        form.Activate(nullptr, 2452379.0L, radio::IdentifyB1950);
        QCOMPARE(form.J00Ed->text(), QString("0332+5434"));
        QCOMPARE(form.DecDeg->text(), QString("54"));
        QVERIFY(!form.UpdateBtn->isEnabled());
        QTest::mouseClick(form.NextBtn, Qt::LeftButton);
        QCOMPARE(fake_->dialogs.beeps, 1);
        form.DnstyEd->clear();
        QTest::keyClicks(form.DnstyEd, "0");
        QVERIFY(form.UpdateBtn->isEnabled());
        QTest::mouseClick(form.UpdateBtn, Qt::LeftButton);
        QCOMPARE(form.DistEd->text(), QString("-"));
        form.searchAnswer = [] { return std::optional<std::pair<std::string, bool>>({"9999", true}); };
        QTest::mouseClick(form.FindBtn, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(fake_->dialogs.messages.back().text), QString("\"9999\" Not Found in List!"));
        form.show();
        Save(form, "pulsar_list");
    }
};

QTEST_MAIN(ReceiverFlowTest)
#include "ReceiverFlowTest.moc"
