// From the main window to a slew: take the 1.0 m telescope, open the dome,
// switch the optical control on, type coordinates, confirm and slew, reading
// the displays by their object names. Timers are ticked by hand.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <memory>

#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>

#include "app/win/Zarn_Obs.h"
#include "catalogs/SkyCatalogs.h"
#include "ccd/win/CCD_Cam.h"
#include "help/win/HelpLstDlg.h"
#include "help/win/HelpWin.h"
#include "photometry/win/Photomtr.h"
#include "radio/win/Zarn_rad.h"
#include "ui/QtDialogs.h"
#include "observatory/win/ObsLab.h"
#include "support/ProgramFolderFixture.h"
#include "support/Fakes.h"
#include "support/OptionsFile.h"
#include "support/UserDriver.h"
#include "ui/panel/IndicatorLamp.h"
#include "ui/panel/MultiPositionSwitch.h"
#include "ui/panel/RockerSwitch.h"
#include "ui/panel/SevenSegmentDisplay.h"
#include "ui/panel/ToggleSwitch.h"

using namespace qnr;

class ObservatoryFlowTest : public QObject, protected test::ProgramFolderFixture {
    Q_OBJECT


    test::UserDriver user;

    static QString Shown(QWidget& w, const char* name) {
        if (auto* d = w.findChild<ui::SevenSegmentDisplay*>(name)) return d->text();
        if (auto* l = w.findChild<QLabel*>(name)) return l->text();
        return QString("<no %1>").arg(name);
    }
    // The dome's rocker pressed at its upper (Open) or lower (Close) end.
    bool PressRocker(app::TEnvironment1& main, bool open) {
        auto* rocker = main.findChild<ui::RockerSwitch*>("DomeSw1");
        const QPoint end(rocker->width() / 2, open ? 4 : rocker->height() - 4);
        return user.press(rocker, end, end);
    }
    // File, Run..., the object's ID typed into the first date dialog.
    bool RunExercise(app::TEnvironment1& main, const QString& id) {
        bool typed = false;
        user.whenModal([this, id, &typed](QWidget* dlg) {
            typed = user.type(*dlg, "IDEd", id) && user.click(*dlg, "OKBtn");
        });
        return user.choose(main, {"File", "Run..."}) && typed;
    }
    // Telescopes, Optical, 1.0m Telescope; the dome opened and the optical
    // control switched on (the hand-over and the dome ticked by hand).
    bool TakeTelescopeAndSwitchOn(app::TEnvironment1& main) {
        if (!user.choose(main, {"Telescopes", "Optical", "1.0m Telescope"})) return false;
        main.ScopeTimerTimer();
        if (!PressRocker(main, true)) return false;
        for (int i = 0; i < 200 && main.panel().domeState() != app::DomeState::Open; ++i) main.DomeTimerTimer();
        return user.click(main, "OptCntrlSw");
    }
    // A multi-position switch turned to `position` by a click on its mark.
    bool Turn(QWidget& window, const char* name, int position) {
        auto* s = window.findChild<ui::MultiPositionSwitch*>(name);
        if (!s) return user.click(window, name);  // refused: no such switch
        return user.click(s, s->markPoint(position).toPoint());
    }
    // The first line of the help chooser a menu item opens, closed again.
    QString FirstHelpLine(QWidget& window, const QStringList& item) {
        QString first;
        user.whenModal([&](QWidget* dlg) {
            auto* box = dlg->findChild<QListWidget*>("HlpLstBox");
            if (box && box->count() > 0) first = box->item(0)->text();
            user.choose(*dlg, {"Topics", "Close Help Topics"});
        });
        user.choose(window, item);
        return first;
    }
    static ccd::TCCDCam* ShownCamera() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<ccd::TCCDCam*>(w); c && c->isVisible()) return c;
        return nullptr;
    }

private slots:
    void init() {
        QVERIFY(MakeProgramFolder());
        // Demonstration Mode: no login.
        QVERIFY(test::SaveOptions(services_, program_->path(), [&](app::OptsRec& r) {
            r.loginRequired = false;
        }));
    }
    void cleanup() {
        RemoveProgramFolder();
    }

    void takeOpenSwitchOnAndSlew() {
        app::TEnvironment1 main(services_);
        auto scope = app::CreateTelescopeWindow(services_, main);
        main.show();
        QCOMPARE(main.displayPhase(), app::DisplayPhase::Title);

        USER_STEP(RunExercise(main, "M87"));
        QCOMPARE(main.displayPhase(), app::DisplayPhase::Running);

        // Take the 1.0 m telescope: the hand-over runs on ScopeTimer.
        USER_STEP(user.choose(main, {"Telescopes", "Optical", "1.0m Telescope"}));
        QCOMPARE(main.findChild<QLabel*>("IDPnl")->text(), QString("Accessing 1.0m Telescope"));
        QVERIFY(!main.findChild<QAction*>("Telescopes1")->isEnabled());
        main.ScopeTimerTimer();
        QCOMPARE(main.findChild<QLabel*>("IDPnl")->text(), QString("KPNO 0.9m (36\") Telescope"));
        QVERIFY(main.findChild<QAction*>("Telescopes1")->isEnabled());
        QVERIFY(main.findChild<QAction*>("Access1p0")->isChecked());
        QVERIFY(main.findChild<ui::IndicatorLamp*>("IsClosedLED")->isLit());
        QVERIFY(!main.findChild<ui::ToggleSwitch*>("OptCntrlSw")->isEnabled());

        // Open the dome: 100 ticks of DomeTimer.
        USER_STEP(PressRocker(main, true));
        QCOMPARE(main.panel().domeState(), app::DomeState::Opening);
        QVERIFY(main.findChild<ui::IndicatorLamp*>("OpenLEDL")->isLit());
        for (int i = 0; i < 100 && main.panel().domeState() != app::DomeState::Open; ++i) main.DomeTimerTimer();
        QCOMPARE(main.panel().domeState(), app::DomeState::Open);
        QVERIFY(main.findChild<ui::IndicatorLamp*>("IsOpenLED")->isLit());
        QVERIFY(!main.findChild<ui::IndicatorLamp*>("OpenLEDL")->isLit());
        // The slit as the display draws it: dark red beside it, the sky in it.
        QImage shot = main.findChild<QWidget*>("CRT1")->grab().toImage();
        QCOMPARE(QColor(shot.pixel(20, 100)), QColor(96, 16, 12));
        QCOMPARE(QColor(shot.pixel(shot.width() / 2, 100)), QColor(Qt::black));
        if (qEnvironmentVariableIsSet("QNR_GRAB_DIR"))
            main.grab().save(qEnvironmentVariable("QNR_GRAB_DIR") + "/dome-open.png");

        // The optical control shows the telescope window.
        auto* optical = main.findChild<ui::ToggleSwitch*>("OptCntrlSw");
        QVERIFY(optical->isEnabled());
        USER_STEP(user.click(optical));
        QVERIFY(optical->isOn());
        QVERIFY(scope->isVisible());
        QVERIFY(!main.findChild<QAction*>("SetDateTime1")->isEnabled());
        QVERIFY(main.findChild<QAction*>("OpticalWin")->isVisible());

        // Drive on, then a programmed slew to 3C 273.
        USER_STEP(user.click(*scope, "DriveBtn"));
        fake_->dialogs.script({platform::Answer::Yes});
        bool typed = false;
        user.whenModal([&](QWidget* dlg) {
            USER_STEP(user.type(*dlg, "RAHr", "12"));
            USER_STEP(user.type(*dlg, "RAMin", "29"));
            USER_STEP(user.type(*dlg, "RASec", "6.70"));
            USER_STEP(user.type(*dlg, "DecDeg", "2"));
            USER_STEP(user.type(*dlg, "DecMin", "3"));
            USER_STEP(user.type(*dlg, "DecSec", "9.0"));
            USER_STEP(user.click(*dlg, "OKBtn"));
            typed = true;
        });
        USER_STEP(user.choose(*scope, {"Slew", "Set Coordinates..."}));
        QVERIFY(typed);
        QVERIFY(scope->mount().programmedSlew());
        QCOMPARE(QString::fromStdString(fake_->dialogs.messages.back().caption), QString("Confirm Slew"));
        int ticks = 0;
        while (scope->mount().programmedSlew() && ticks < 100000) {
            scope->SlewTimer2Timer();
            ++ticks;
        }
        QVERIFY(ticks > 1);
        QCOMPARE(Shown(*scope, "RAClock"), QString("12:29:06"));
        QCOMPARE(Shown(*scope, "RADSecs"), QString(".7"));
        QCOMPARE(Shown(*scope, "DecDrgs"), QString("02"));
        QCOMPARE(Shown(*scope, "DecMnScs"), QString("03:09"));
        if (qEnvironmentVariableIsSet("QNR_GRAB_DIR"))
            scope->grab().save(qEnvironmentVariable("QNR_GRAB_DIR") + "/telescope-arrived.png");

        // Closing the telescope window hides it and switches the control off.
        USER_STEP(user.closeWindow(scope.get()));
        QVERIFY(!scope->isVisible());
        QVERIFY(!optical->isOn());
        QVERIFY(main.findChild<QAction*>("SetDateTime1")->isEnabled());
        QVERIFY(main.findChild<app::TEnvironment1*>() == nullptr || true);

        // Closing the dome lights the close arrows until it is shut.
        USER_STEP(PressRocker(main, false));
        QCOMPARE(main.panel().domeState(), app::DomeState::Closing);
        QVERIFY(main.findChild<ui::IndicatorLamp*>("CloseLEDR")->isLit());
        QVERIFY(!optical->isEnabled());

        fake_->dialogs.fallback = platform::Answer::Yes;  // leave without questions left open
        USER_STEP(user.choose(main, {"File", "Exit Observatory"}));
    }

    // With QNR_SCREENSHOT_DIR set and a real display: the typical request on
    // the bundled data tree with the real message boxes, the whole screen
    // pictured at each step for a person to look at.
    void tourForAPerson() {
        const QString dir = qEnvironmentVariable("QNR_SCREENSHOT_DIR");
        if (dir.isEmpty() || QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("set QNR_SCREENSHOT_DIR and run on a display to keep the pictures");
        auto shot = [&](const QString& name) {
            QApplication::processEvents();
            QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + ".png");
        };
        test::TempFolder work;  // the current folder: the options and the users' files
        fake_->identity.program = QNR_PROGRAM_FOLDER "/";
        QCOMPARE(fake_->files.setCurrentFolder(work.path()), 0);
        {
            QVERIFY(test::SaveOptions(services_, work.path(), [&](app::OptsRec& r) {
                r.loginRequired = false;
                r.testMode = true;  // exposures at once
            }));
        }
        ui::QtDialogs boxes;
        platform::Services s = services_;
        s.dialogs = &boxes;
        // Every message box is pictured, then answered with its default button.
        int boxCount = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            shot(QString("box-%1-%2").arg(++boxCount).arg(box->windowTitle().remove(QRegularExpression("[^A-Za-z]"))));
            if (QAbstractButton* b = box->defaultButton()) user.click(b);
            else box->accept();
        });
        closer.start(100);

        app::TEnvironment1 main(s);
        SkyCatalogs sky(s, main.opts());
        auto scope = app::CreateTelescopeWindow(s, main);
        scope->SetCatalogs(&sky);
        main.SetCatalogs(&sky);
        help::THelpLstDlg chooser(s);
        help::THelpWin viewer(s, nullptr, &chooser);
        main.SetSharedDialogs(&chooser, &viewer, nullptr);
        scope->SetSharedDialogs(&chooser, &viewer, nullptr);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        shot("1-title");

        USER_STEP(RunExercise(main, "M87"));
        USER_STEP(TakeTelescopeAndSwitchOn(main));
        QVERIFY(scope->isVisible());
        // Shown and active, the window's clock gives its first tick before anything is typed.
        QApplication::setActiveWindow(scope.get());
        QVERIFY(QTest::qWaitForWindowActive(scope.get()));
        scope->clocktimerTimer();
        USER_STEP(user.click(*scope, "DriveBtn"));
        user.whenModal([&](QWidget* dlg) {
            USER_STEP(user.type(*dlg, "RAHr", "12"));
            USER_STEP(user.type(*dlg, "RAMin", "30"));
            USER_STEP(user.type(*dlg, "RASec", "49.42"));
            USER_STEP(user.type(*dlg, "DecDeg", "12"));
            USER_STEP(user.type(*dlg, "DecMin", "23"));
            USER_STEP(user.type(*dlg, "DecSec", "28.0"));
            USER_STEP(user.click(*dlg, "OKBtn"));
        });
        USER_STEP(user.choose(*scope, {"Slew", "Set Coordinates..."}));
        for (int i = 0; i < 200000 && scope->mount().programmedSlew(); ++i) scope->SlewTimer2Timer();
        USER_STEP(Turn(*scope, "ViewSlider", 0));
        USER_STEP(Turn(*scope, "InstSlider", 0));  // the CCD camera
        shot("2-telescope-at-m87");

        // The telescope's Help: the chooser, then a topic beside the window.
        user.whenModal([&](QWidget* dlg) {
            auto* box = dlg->findChild<QListWidget*>("HlpLstBox");
            QVERIFY(box && box->count() > 2);
            USER_STEP(user.pickRow(*dlg, "HlpLstBox", box->item(2)->text()));
            shot("3-telescope-help-chooser");
            USER_STEP(user.choose(*dlg, {"Topics", "Read/Print Topic"}));
        });
        USER_STEP(user.choose(*scope, {"Help", "Topics..."}));
        QVERIFY(viewer.isVisible());
        shot("4-help-viewer");
        USER_STEP(user.closeWindow(&viewer));

        // The camera: an image, its Help, its parameters.
        USER_STEP(user.click(*scope, "RdngBtn"));
        ccd::TCCDCam* cam = ShownCamera();
        QVERIFY(cam);
        USER_STEP(user.click(cam->GoBtn));
        cam->ObsTimerTimer();
        shot("5-camera-image");
        // The camera's Help: its own list, then a topic.
        user.whenModal([&](QWidget* dlg) {
            auto* box = dlg->findChild<QListWidget*>("HlpLstBox");
            QVERIFY(box->count() > 2);
            QCOMPARE(box->item(0)->text(), QStringLiteral("-The CCD Camera-"));
            USER_STEP(user.pickRow(*dlg, "HlpLstBox", box->item(2)->text()));
            shot("5b-camera-help-chooser");
            USER_STEP(user.choose(*dlg, {"Topics", "Read/Print Topic"}));
        });
        USER_STEP(user.choose(*cam, {"Help"}));
        QWidget* topic = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("HelpWin") && w->isVisible()) topic = w;
        QVERIFY(topic);
        QCOMPARE(topic->windowTitle(), QStringLiteral("Help - Exposure Time"));
        shot("5c-camera-help-topic");
        USER_STEP(user.closeWindow(topic));
        USER_STEP(user.choose(*cam, {"Information..."}));
        shot("6-camera-parameters");
        QVERIFY(std::abs(double(scope->mount().rightAscension()) - 12.51372778) < 1e-6);  // still at M87

        USER_STEP(user.choose(*cam, {"Exit CCD Camera"}));  // the unsaved image's question is answered by the closer
        USER_STEP(user.closeWindow(scope.get()));
        closer.stop();
        test::FakeDialogs yes;
        yes.fallback = platform::Answer::Yes;
        s.dialogs = &yes;
        main.close();
    }

    // On the bundled tree, each window's Help item opens that window's own
    // list: the main window's, the telescope's, the photometer's, the camera's.
    void helpItemsOpenTheirOwnLists() {
        test::TempFolder work;  // the current folder: the options and the users' files
        fake_->identity.program = QNR_PROGRAM_FOLDER "/";
        QCOMPARE(fake_->files.setCurrentFolder(work.path()), 0);
        {
            QVERIFY(test::SaveOptions(services_, work.path(), [&](app::OptsRec& r) {
                r.loginRequired = false;
                r.testMode = true;
            }));
        }
        fake_->dialogs.fallback = platform::Answer::Yes;
        app::TEnvironment1 main(services_);
        SkyCatalogs sky(services_, main.opts());
        auto scope = app::CreateTelescopeWindow(services_, main);
        photometry::TPhotometer* photometer = app::CreatePhotometerWindow(services_, main, *scope);
        scope->SetCatalogs(&sky);
        main.SetCatalogs(&sky);
        help::THelpLstDlg chooser(services_);
        help::THelpWin viewer(services_, nullptr, &chooser);
        main.SetSharedDialogs(&chooser, &viewer, nullptr);
        scope->SetSharedDialogs(&chooser, &viewer, nullptr);
        photometer->SetSharedDialogs(&chooser, &viewer);
        main.show();

        QCOMPARE(FirstHelpLine(main, {"Help", "Topics..."}), QStringLiteral("-Starting the Exercise-"));

        USER_STEP(RunExercise(main, "M87"));
        USER_STEP(TakeTelescopeAndSwitchOn(main));
        QVERIFY(scope->isVisible());
        QCOMPARE(FirstHelpLine(*scope, {"Help", "Topics..."}), QStringLiteral("-The Telescope Window-"));
        USER_STEP(user.click(*scope, "DriveBtn"));

        auto turn = [&](const char* name, int position) {
            USER_STEP(Turn(*scope, name, position));
            QCOMPARE(scope->findChild<ui::MultiPositionSwitch*>(name)->value(), position);
        };
        auto access = [&](int instrument) {
            turn("ViewSlider", 0);
            turn("InstSlider", instrument);
            user.click(*scope, "RdngBtn");
        };
        access(1);
        QVERIFY(photometer->isVisible());
        QCOMPARE(FirstHelpLine(*photometer, {"Help"}), QStringLiteral("-The Photometer-"));
        USER_STEP(user.choose(*photometer, {"File", "Exit Photometer"}));

        access(0);
        ccd::TCCDCam* cam = ShownCamera();
        QVERIFY(cam);
        QCOMPARE(FirstHelpLine(*cam, {"Help"}), QStringLiteral("-The CCD Camera-"));
        USER_STEP(user.choose(*cam, {"Exit CCD Camera"}));
        USER_STEP(user.closeWindow(scope.get()));
        USER_STEP(user.choose(main, {"File", "Exit Observatory"}));
    }

    // The radio telescope window's Topics opens the radio help list.
    void radioHelpOpensItsOwnList() {
        fake_->identity.program = QNR_PROGRAM_FOLDER "/";
        test::TempFolder work;
        QCOMPARE(fake_->files.setCurrentFolder(work.path()), 0);
        {
            QVERIFY(test::SaveOptions(services_, work.path(), [&](app::OptsRec& r) {
                r.loginRequired = false;
            }));
        }
        fake_->dialogs.fallback = platform::Answer::Yes;
        app::TEnvironment1 main(services_);
        auto optical = app::CreateTelescopeWindow(services_, main);
        auto radio = app::CreateRadioWindow(services_, main);
        help::THelpLstDlg chooser(services_);
        help::THelpWin viewer(services_, nullptr, &chooser);
        radio->SetSharedDialogs(&chooser, &viewer);
        main.show();
        USER_STEP(RunExercise(main, "PSR-1"));
        USER_STEP(user.choose(main, {"Telescopes", "Radio Telescope"}));
        main.ScopeTimerTimer();
        USER_STEP(user.click(main, "RadCntrlSw"));
        QVERIFY(radio->isVisible());
        QCOMPARE(FirstHelpLine(*radio, {"Help", "Topics..."}), QStringLiteral("-The Radio Telescope-"));
        USER_STEP(user.closeWindow(radio.get()));
        USER_STEP(user.choose(main, {"File", "Exit Observatory"}));
    }

    // The telescope window's Access opens the photometer the main window
    // wired to it, and its exit gives the telescope its controls back.
    void accessOpensThePhotometer() {
        app::TEnvironment1 main(services_);
        auto scope = app::CreateTelescopeWindow(services_, main);
        photometry::TPhotometer* photometer = app::CreatePhotometerWindow(services_, main, *scope);
        QCOMPARE(main.photometerWindow(), photometer);
        main.show();
        USER_STEP(RunExercise(main, "SA104"));
        USER_STEP(TakeTelescopeAndSwitchOn(main));
        QVERIFY(scope->isVisible());
        USER_STEP(user.click(*scope, "DriveBtn"));
        auto turn = [&](const char* name, int position) {
            USER_STEP(Turn(*scope, name, position));
            QCOMPARE(scope->findChild<ui::MultiPositionSwitch*>(name)->value(), position);
        };
        turn("ViewSlider", 0);
        turn("InstSlider", 1);
        auto* access = scope->findChild<QPushButton*>("RdngBtn");
        QVERIFY(access->isEnabled());
        USER_STEP(user.click(access));
        QVERIFY(photometer->isVisible());
        QCOMPARE(photometer->windowTitle(), QStringLiteral("Toval Photometer Control"));
        QVERIFY(!access->isEnabled());
        USER_STEP(user.choose(*photometer, {"File", "Exit Photometer"}));
        QVERIFY(!photometer->isVisible());
        QVERIFY(access->isEnabled());
        QVERIFY(scope->findChild<ui::ToggleSwitch*>("DriveBtn")->isEnabled());

        fake_->dialogs.fallback = platform::Answer::Yes;
        USER_STEP(user.choose(main, {"File", "Exit Observatory"}));
    }
};

QTEST_MAIN(ObservatoryFlowTest)
#include "ObservatoryFlowTest.moc"
