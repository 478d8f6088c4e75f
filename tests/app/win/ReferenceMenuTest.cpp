// The instructor's tools of the main window's Tools menu, as an instructor
// finds them: QSO List and Cluster Data after Run in Edit Mode, at once when
// the options switch Edit Mode, and gone again when they switch it off.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <memory>

#include "app/win/Zarn_Obs.h"
#include "support/ProgramFolderFixture.h"
#include "support/Fakes.h"
#include "support/OptionsFile.h"
#include "support/UserDriver.h"

using namespace qnr;
using qnr::test::UserDriver;

class ReferenceMenuTest : public QObject, protected test::ProgramFolderFixture {
    Q_OBJECT

    UserDriver user;

    // Demonstration Mode (options access without a password), the catalogs
    // where the program looks first.
    void writeOptions(bool editMode) {
        QVERIFY(test::SaveOptions(services_, program_->path(), [&](app::OptsRec& r) {
            r.loginRequired = false;
            r.editMode = editMode;
        }));
    }

    // File, Run... with the date dialog answered.
    void run(app::TEnvironment1& main) {
        user.whenModal([this](QWidget* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Set Date/Time, ID"));
            USER_STEP(user.type(*dlg, "IDEd", "M 67"));
            user.click(*dlg, "OKBtn");
        });
        USER_STEP(user.choose(main, {"File", "Run..."}));
        QCOMPARE(main.displayPhase(), app::DisplayPhase::Running);
    }

    // File, Preferences, Options and Parameters...: Edit Mode ticked or not, OK.
    void setEditMode(app::TEnvironment1& main, bool on) {
        user.whenModal([this, on](QWidget* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Optical Simulation Options"));
            auto* box = dlg->findChild<QAbstractButton*>(QStringLiteral("EditModeBox"));
            QVERIFY(box);
            if (box->isChecked() != on) USER_STEP(user.click(box));
            user.click(*dlg, "OKBtn");
        });
        USER_STEP(user.choose(main, {"File", "Preferences", "Options and Parameters..."}));
    }

    static bool shown(app::TEnvironment1& main, const char* item) {
        QAction* a = main.findChild<QAction*>(QString::fromLatin1(item));
        return a && a->isVisible();
    }

private slots:
    void init() {
        QVERIFY(MakeProgramFolder());
        fake_->dialogs.fallback = platform::Answer::Yes;  // saves, Edit Mode, leaving
    }
    void cleanup() {
        RemoveProgramFolder();
    }

    // Started in Edit Mode, both tools open their dialogs from the menu;
    // without it they are not offered at all.
    void toolsAfterRunInEditMode() {
        for (const bool editMode : {true, false}) {
            writeOptions(editMode);
            app::TEnvironment1 main(services_);
            main.show();
            QVERIFY(!user.offered(main, {"Tools", "Cluster Data..."}));  // closed until Run
            run(main);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(user.offered(main, {"Tools", "Cluster Data..."}), editMode);
            QCOMPARE(user.offered(main, {"Tools", "QSO List..."}), editMode);
            QCOMPARE(shown(main, "ClusterData1"), editMode);
            if (editMode) {
                bool opened = false;
                user.whenModal([&](QWidget* dlg) {
                    opened = true;
                    QCOMPARE(dlg->windowTitle(), QStringLiteral("Cluster Data Parameters"));
                    QVERIFY(!dlg->findChild<QWidget*>(QStringLiteral("CoordBox"))->isEnabled());  // no telescope
                    QVERIFY(dlg->findChild<QWidget*>(QStringLiteral("TypeGrp"))->isEnabled());     // Edit Mode
                    user.click(*dlg, "CancelBtn");
                });
                USER_STEP(user.choose(main, {"Tools", "Cluster Data..."}));
                QVERIFY(opened);
                opened = false;
                user.whenModal([&](QWidget* dlg) {
                    opened = true;
                    QCOMPARE(dlg->windowTitle(), QStringLiteral("Options for QSO List "));
                    user.click(*dlg, "CancelBtn");
                });
                USER_STEP(user.choose(main, {"Tools", "QSO List..."}));
                QVERIFY(opened);
            }
            USER_STEP(user.closeWindow(&main));
        }
    }

    // Edit Mode switched on after Run shows the tools at once, Cluster Data
    // opens its dialog; switched off, they go at once.
    void editModeSwitchedAfterRun() {
        writeOptions(false);
        app::TEnvironment1 main(services_);
        main.show();
        run(main);
        if (QTest::currentTestFailed()) return;
        QVERIFY(!shown(main, "QSOList1"));
        QVERIFY(!shown(main, "ClusterData1"));
        QVERIFY(!shown(main, "AsteroidList1"));

        setEditMode(main, true);
        if (QTest::currentTestFailed()) return;
        QVERIFY(main.opts().editMode);
        QVERIFY(user.offered(main, {"Tools", "QSO List..."}));
        QVERIFY(user.offered(main, {"Tools", "Cluster Data..."}));
        QVERIFY(shown(main, "AsteroidList1"));  // disabled: no asteroids for this date
        bool opened = false;
        user.whenModal([&](QWidget* dlg) {
            opened = true;
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Cluster Data Parameters"));
            user.click(*dlg, "CancelBtn");
        });
        USER_STEP(user.choose(main, {"Tools", "Cluster Data..."}));
        QVERIFY(opened);

        setEditMode(main, false);
        if (QTest::currentTestFailed()) return;
        QVERIFY(!main.opts().editMode);
        QVERIFY(!shown(main, "QSOList1"));
        QVERIFY(!shown(main, "ClusterData1"));
        QVERIFY(!shown(main, "AsteroidList1"));
        USER_STEP(user.closeWindow(&main));
    }
};

QTEST_MAIN(ReferenceMenuTest)
#include "ReferenceMenuTest.moc"
