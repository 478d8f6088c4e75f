// The main window's Tools menu opens the spectrum tools: the command is
// disabled and the Window entry shown while a tool is open; closing the tool
// gives both back. The measuring tool's showing is written to the log.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <memory>

#include "app/win/SpToolsWindows.h"
#include "app/win/Zarn_Obs.h"
#include "spectroscopy/win/SpClass.h"
#include "spectroscopy/win/SpecMeas.h"
#include "support/Fakes.h"

using namespace qnr;

class SpToolsMenuTest : public QObject {
    Q_OBJECT

private slots:
    void toolsMenuOpensAndClosesTheSpectrumTools() {
        test::TempFolder program, userData;
        test::FakePlatform fake;
        fake.identity.program = program.path();
        fake.identity.userData = userData.path();
        fake.clock.zone = {0, 0, 0, false, true, "UTC"};
        platform::Services services = fake.services();
        const std::string start = fake.files.currentFolder();
        QCOMPARE(fake.files.setCurrentFolder(program.path()), 0);
        QCOMPARE(fake.files.makeFolders(program.file("CGSC/TABLES")), 0);
        test::WriteAll(program.file("CGSC/TABLES/REGIONS.BIN"), {0});
        {
            test::FakeDialogs yes;
            yes.fallback = platform::Answer::Yes;
            platform::Services s = services;
            s.dialogs = &yes;
            app::OptsObj o(s);
            o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
            o.SetDefaults();
            o.rec.loginRequired = false;
            QVERIFY(o.Save(program.path()));
        }
        {
            app::TEnvironment1 main(services);
            auto classify = app::CreateClassifyWindow(services, main, nullptr);
            auto measure = app::CreateMeasureWindow(services, main);
            main.show();
            QTimer::singleShot(0, [] {
                QWidget* dlg = QApplication::activeModalWidget();
                QVERIFY(dlg);
                dlg->findChild<QLineEdit*>("IDEd")->setText("M87");
                QTest::mouseClick(dlg->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
            });
            main.findChild<QAction*>("Run1")->trigger();

            QAction* classifyCmd = main.findChild<QAction*>("ClassifySpectra1");
            QAction* classifyWin = main.findChild<QAction*>("SpectWin");
            QVERIFY(classifyCmd->isVisible() && classifyCmd->isEnabled());
            QVERIFY(!classifyWin->isVisible());
            classifyCmd->trigger();
            QVERIFY(classify->isVisible());
            QVERIFY(!classifyCmd->isEnabled());
            QVERIFY(classifyWin->isVisible());
            classify->close();
            QVERIFY(!classify->isVisible());
            QVERIFY(classifyCmd->isEnabled());
            QVERIFY(!classifyWin->isVisible());

            QAction* measureCmd = main.findChild<QAction*>("MeasureSpectra1");
            measureCmd->trigger();
            QVERIFY(measure->isVisible());
            QVERIFY(!measureCmd->isEnabled());
            QVERIFY(main.findChild<QAction*>("MeasWin")->isVisible());
            measure->close();
            QVERIFY(measureCmd->isEnabled());
            fake.dialogs.fallback = platform::Answer::Yes;
            main.close();
        }
        fake.files.setCurrentFolder(start);
    }
};

QTEST_MAIN(SpToolsMenuTest)
#include "SpToolsMenuTest.moc"
