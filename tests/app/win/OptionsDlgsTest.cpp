// The options dialogs as an instructor uses them, through the user driver:
// the whole path from the main window's File, Login to the saved files,
// Cancel, and every refusal; pages by a click on their tabs.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "../ExerciseFakes.h"
#include "app/cli/AppCommands.h"
#include "app/win/OptionsDlgs.h"
#include "app/win/Zarn_Obs.h"
#include "support/Fakes.h"
#include "support/ToolRun.h"
#include "support/UserDriver.h"
#include "tool/Registry.h"

using namespace qnr;
using platform::Answer;
using qnr::test::UserDriver;

namespace {

// Looks the name up among all descendants of `parent`, since findChild searches recursively by
// default. A miss is written to the test log by name and returns null, so a later failing step can
// be traced to the missing control.
template <class T>
T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child) qWarning("no child %s", name);
    return child;
}

// A page of a dialog's tabs brought to the front in code, for pictures only.
QWidget* ShowPage(QWidget* dialog, const char* name) {
    // Walks up from the page to its nearest QTabWidget ancestor and makes the page current without
    // any input event. A missing page or a page outside any tab widget is returned unchanged, null
    // included. processEvents lets the new page lay out before it is grabbed.
    QWidget* page = Child<QWidget>(dialog, name);
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            tabs->setCurrentWidget(page);
            QApplication::processEvents();
            break;
        }
    return page;
}

}  // namespace

// Each test builds its own fake platform and temporary folders in init. Dialogs are either driven
// as modal forms through `form` or constructed directly on a local options record.
class OptionsDlgsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void okSavesEveryDialogsChanges();
    void cancelLeavesBothFilesAsTheyWere();
    void invalidValuesAreRefusedAndNothingCommitted_data();
    void invalidValuesAreRefusedAndNothingCommitted();
    void subDialogRefusals();
    void editModeAndCoolingGovernTheirControls();
    void noOptionsAssigned();
    void everyDialogShowsItsControls();

private:
    std::unique_ptr<app::TEnvironment1> loginAsInstructor(const std::function<void(QWidget*)>& options);
    test::ToolRun tool(const std::vector<std::string>& argv);
    void writeFiles();
    app::OptsRec defaults();

    // Temporary folders that the fake identity reports as the program and user-data folders; init
    // replaces them for every test.
    std::unique_ptr<test::TempFolder> program_, userData_;
    std::unique_ptr<test::FakePlatform> fake_;
    std::unique_ptr<test::FakeChooser> chooser_;
    platform::Services services_;
    // startFolder_ is the current folder from before init, restored in cleanup. dataFolder_ is the
    // user-data subfolder where the options files are saved and read back.
    std::string startFolder_, dataFolder_;
    UserDriver user;
    // Incremented by `form` and decremented when the matching modal appears, so a test that ends
    // at 0 has seen every form it expected.
    int pendingForms_ = 0;  // forms asked for and not yet up

    // Answers the next form, which must be the one named `name`; a failed
    // check inside ends it, so that the test reports instead of waiting.
    void form(const char* name, std::function<void(QWidget*)> handler);
    // A page of a dialog's tabs, brought to the front by a click on its tab;
    // null (the step refused) when that cannot be done.
    QWidget* page(QWidget* dialog, const char* name);
    // A null parent, such as a page that `page` could not bring forward, makes the step return
    // false for USER_STEP to report instead of dereferencing null.
    bool type(QWidget* parent, const char* name, const QString& text) {
        return parent && user.type(*parent, QString::fromLatin1(name), text);
    }
    bool click(QWidget* parent, const char* name) { return parent && user.click(*parent, QString::fromLatin1(name)); }
};

// Counted before registering, so nested forms can be declared inside a handler before the click
// that opens them. The QPointer shows whether the handler closed or destroyed the dialog.
void OptionsDlgsTest::form(const char* name, std::function<void(QWidget*)> handler) {
    ++pendingForms_;
    user.whenModal([this, name, handler = std::move(handler)](QWidget* dlg) {
        --pendingForms_;
        QPointer<QWidget> guard(dlg);
        // On a different dialog the handler is skipped and the failure recorded. The handler must
        // not run, because its steps would act on the wrong form.
        if (dlg->objectName() != QLatin1String(name))
            QTest::qFail(qPrintable("expected the form " + QString::fromLatin1(name) + ", found " + dlg->objectName()),
                         __FILE__, __LINE__);
        else
            handler(dlg);
        // After a failure, a still-open dialog is rejected so its modal loop returns and the test
        // reports instead of hanging.
        if (QTest::currentTestFailed() && guard && guard->isVisible())
            if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->done(QDialog::Rejected);
    });
}

// Same search as ShowPage, but the tab is chosen by clicking the centre of its tab rectangle, as a
// user would. Null is returned when the page is not in its tab widget or the click is refused.
QWidget* OptionsDlgsTest::page(QWidget* dialog, const char* name) {
    QWidget* p = dialog ? Child<QWidget>(dialog, name) : nullptr;
    for (QWidget* w = p ? p->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            QTabBar* bar = tabs->tabBar();
            const int index = tabs->indexOf(p);
            if (index < 0 || !user.click(bar, bar->tabRect(index).center())) return nullptr;
            QApplication::processEvents();  // laid out before a click finds its button
            break;
        }
    return p;
}

// Each test gets fresh program and user-data folders. The chooser inside the fake's services is
// replaced with a FakeChooser, and the start folder is saved before the current folder moves to
// the program folder.
void OptionsDlgsTest::init() {
    program_ = std::make_unique<test::TempFolder>();
    userData_ = std::make_unique<test::TempFolder>();
    fake_ = std::make_unique<test::FakePlatform>();
    fake_->identity.program = program_->path();
    fake_->identity.userData = userData_->path();
    chooser_ = std::make_unique<test::FakeChooser>();
    services_ = fake_->services();
    services_.chooser = chooser_.get();
    dataFolder_ = userData_->path() + "ZARN/QUENARA/";
    startFolder_ = fake_->files.currentFolder();
    QCOMPARE(fake_->files.setCurrentFolder(program_->path()), 0);
}

// The current folder is restored through fake_'s files while fake_ still exists, so this call must
// come before fake_ is reset.
void OptionsDlgsTest::cleanup() {
    fake_->files.setCurrentFolder(startFolder_);
    fake_.reset();
    program_.reset();
    userData_.reset();
}

// A default record made the way the program makes one: identification first, then defaults. It is
// the baseline the direct dialog tests edit and compare through EncodeOptions.
app::OptsRec OptionsDlgsTest::defaults() {
    app::OptsObj o(services_);
    o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    o.SetDefaults();
    return o.rec;
}

// Runs the program's command-line commands in-process on this test's services. The result carries
// the exit code and captured output that the tests search.
test::ToolRun OptionsDlgsTest::tool(const std::vector<std::string>& argv) {
    tool::Registry registry;
    app::RegisterCommands(registry);
    return test::RunTool(registry, services_, argv);
}

// Both options files in the user's folder, as an earlier save left them.
void OptionsDlgsTest::writeFiles() {
    // makeFolders returns 0 on success. The folder must exist before either Save or Write.
    QCOMPARE(fake_->files.makeFolders(dataFolder_), 0);
    // A separate always-Yes dialog service answers any questions the save asks. This keeps the
    // test's own scripted answers on fake_->dialogs untouched.
    test::FakeDialogs yes;
    yes.fallback = Answer::Yes;
    platform::Services s = services_;
    s.dialogs = &yes;
    app::OptsObj o(s);
    o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    o.SetDefaults();
    // 9.5 and background 7 are the values the cancel test expects to find unchanged afterwards.
    o.rec.baseMagnitude = 9.5f;
    QVERIFY(o.Save(dataFolder_));
    radio::RadiOptsObj r(s, false);
    r.Defaults();
    r.rec.background = 7;
    QVERIFY(r.Write(dataFolder_));
}

// Login, Password and Options forms are chained. Each handler registers the next form before
// clicking the OK that opens it. The window is returned once the File, Login... choice has run
// through all of them.
std::unique_ptr<app::TEnvironment1> OptionsDlgsTest::loginAsInstructor(const std::function<void(QWidget*)>& options) {
    auto window = std::make_unique<app::TEnvironment1>(services_);
    window->show();
    form("LoginDlg", [this, options](QWidget* dlg) {
        USER_STEP(type(dlg, "Stud1", QStringLiteral("Instructor")));
        form("PasswordDlg", [this, options](QWidget* password) {
            USER_STEP(type(password, "Password", QStringLiteral("MVRQ")));
            form("OptionsDlg", options);
            click(password, "OKBtn");
        });
        click(dlg, "OKBtn");
    });
    user.choose(*window, {"File", "Login..."});
    return window;
}

void OptionsDlgsTest::okSavesEveryDialogsChanges() {
    // Logged in; Save Updates: Yes; then no further access.
    fake_->dialogs.script({Answer::Yes, Answer::Yes, Answer::No});
    auto window = loginAsInstructor([this](QWidget* dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Optical Simulation Options"));
        // The options dialog opens on the General page before any tab is clicked.
        QCOMPARE(Child<QTabWidget>(dlg, "PageControl1")->currentWidget()->objectName(), QStringLiteral("GeneralTab"));
        USER_STEP(type(page(dlg, "PhotoTab"), "BaseMagEd", QStringLiteral("8.5")));
        USER_STEP(type(page(dlg, "CCDTab"), "WdthEd", QStringLiteral("512")));
        // One step down on the converter depth; the saved file later shows camera.ad_depth = 14.
        USER_STEP(click(page(dlg, "CCDTab"), "ADSpinBtnDown"));
        USER_STEP(click(page(dlg, "GeneralTab"), "FastSlwBox"));  // off: slew speed 3
        USER_STEP(click(page(dlg, "GeneralTab"), "WholeSkyBox"));
        // Scope2 is the telescope at index 1 in the file: its reapply wait and site name are
        // checked as telescope.1 keys below.
        form("ScopeDataDlg", [this](QWidget* scope) {
            QWidget* second = page(scope, "Scope2");
            USER_STEP(type(second, "ReapEd", QStringLiteral("20")));
            form("StationDlg", [this](QWidget* site) {
                QCOMPARE(site->windowTitle(), QStringLiteral("Site Parameters"));
                USER_STEP(type(site, "LocEd", QStringLiteral("Mountain Top")));
                USER_STEP(click(site, "OKBtn"));
            });
            // Opens the StationDlg form registered just above, which must be answered before the
            // scope dialog's OK.
            USER_STEP(click(second, "SitePrmBtn"));
            USER_STEP(click(scope, "OKBtn"));
        });
        USER_STEP(click(dlg, "ScopeBtn"));
        form("FileOptsDlg", [this](QWidget* files) {
            USER_STEP(type(page(files, "HotTab"), "QnREd", QStringLiteral("Mine.HTL")));
            USER_STEP(click(files, "OKBtn"));
        });
        USER_STEP(click(dlg, "FilesBtn"));
        form("RadiOptsDlg", [this](QWidget* radioDlg) {
            QCOMPARE(radioDlg->windowTitle(), QStringLiteral("Radio Simulation Options"));
            USER_STEP(type(radioDlg, "FreqEd", QStringLiteral("11025")));
            form("RadioFlDlg", [this](QWidget* files) {
                USER_STEP(type(files, "RmdrEd", QStringLiteral("NOTES.PLS")));
                USER_STEP(click(files, "OKBtn"));
            });
            USER_STEP(click(radioDlg, "FilesBtn"));
            USER_STEP(click(radioDlg, "OKBtn"));
        });
        USER_STEP(click(dlg, "RadiOptsBtn"));
        USER_STEP(click(dlg, "OKBtn"));
    });
    // All eight chained forms appeared. The working copy then reflects the changes at once,
    // without reopening anything.
    QCOMPARE(pendingForms_, 0);
    // At once in the working copy.
    QCOMPARE(window->opts().baseMagnitude, 8.5f);
    QCOMPARE(window->exercise().radioOpts().sampleRate, std::uint16_t(11025));

    // The options command reads the saved files back. Each expected key line must appear verbatim,
    // including its trailing newline.
    const std::string optsPath = dataFolder_ + "QNR_OPTS.INI";
    const std::string radioPath = dataFolder_ + "QNR_RADI.INI";
    auto shown = tool({"options", "show", optsPath});
    QCOMPARE(shown.code, 0);
    for (const char* line : {"base_magnitude = 8.5\n", "camera.image_width = 512\n", "camera.ad_depth = 14\n",
                             "slew_speed = 3\n", "telescope.1.reapply_wait_min = 20\n",
                             "telescope.1.site_name = Mountain Top\n", "hot_list_file = Mine.HTL\n",
                             "whole_sky = 1\n"})
        QVERIFY2(shown.out.find(line) != std::string::npos, line);
    auto radioShown = tool({"options", "show", "--radio", radioPath});
    QCOMPARE(radioShown.code, 0);
    for (const char* line : {"sound_sample_rate_hz = 11025\n", "reminder_file = NOTES.PLS\n"})
        QVERIFY2(radioShown.out.find(line) != std::string::npos, line);
}

void OptionsDlgsTest::cancelLeavesBothFilesAsTheyWere() {
    // Saved files from writeFiles give a known starting state. Their exact bytes are kept for
    // comparison after Cancel.
    writeFiles();
    const auto optsBefore = test::ReadAll(dataFolder_ + "QNR_OPTS.INI");
    const auto radioBefore = test::ReadAll(dataFolder_ + "QNR_RADI.INI");
    fake_->dialogs.script({Answer::Yes});  // logged in
    auto window = loginAsInstructor([this](QWidget* dlg) {
        USER_STEP(type(page(dlg, "PhotoTab"), "BaseMagEd", QStringLiteral("3.0")));
        // Sub-dialogs accepted, then the whole dialog cancelled.
        form("ScopeDataDlg", [this](QWidget* scope) {
            // Scope3 holds telescopes[2], whose aperture must remain at 3810 after the cancel.
            USER_STEP(type(page(scope, "Scope3"), "ApEd", QStringLiteral("5000")));
            USER_STEP(click(scope, "OKBtn"));
        });
        USER_STEP(click(dlg, "ScopeBtn"));
        form("RadiOptsDlg", [this](QWidget* radioDlg) {
            USER_STEP(type(radioDlg, "NoiseEd", QStringLiteral("99")));
            USER_STEP(click(radioDlg, "OKBtn"));
        });
        USER_STEP(click(dlg, "RadiOptsBtn"));
        USER_STEP(click(dlg, "CancelBtn"));
    });
    QCOMPARE(pendingForms_, 0);
    // Both the accepted sub-dialog edits and the typed base magnitude are dropped. The values
    // match writeFiles and the defaults.
    QCOMPARE(window->opts().baseMagnitude, 9.5f);
    QCOMPARE(window->opts().telescopes[2].aperture, 3810.0f);
    QCOMPARE(window->exercise().radioOpts().background, 7);
    QVERIFY(!window->exercise().radioOptionsChanged());
    // No save was offered and neither file changed.
    for (const auto& m : fake_->dialogs.messages) QVERIFY(m.caption != "Save Option Changes?");
    QVERIFY(test::ReadAll(dataFolder_ + "QNR_OPTS.INI") == optsBefore);
    QVERIFY(test::ReadAll(dataFolder_ + "QNR_RADI.INI") == radioBefore);
}

// Each row names a tab, an edit, a bad value and the one message expected. The message is caption
// and text joined by '|', as the fake dialogs record them.
void OptionsDlgsTest::invalidValuesAreRefusedAndNothingCommitted_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString nonNumeric =
        QStringLiteral("Non-Numeric Value!|Numeric Conversion Error!\r\n\r\nVerify Values of Numeric Parameters.");
    QTest::newRow("letters") << "PhotoTab" << "SkyMagEd" << "dark" << nonNumeric;
    QTest::newRow("image width 0") << "CCDTab" << "WdthEd" << "0"
                                   << "Value Out of Range!|The image width must be a whole number from 16 to 4096 pixels.";
    QTest::newRow("pixel -24") << "CCDTab" << "HtPixEd" << "-24"
                               << "Value Out of Range!|The pixel height must lie from 1.0 to 100.0 microns.";
    QTest::newRow("well depth 0") << "CCDTab" << "WellEd" << "0"
                                  << "Value Out of Range!|The well depth must be a whole number from 1000 to 10000000 "
                                     "electrons.";
    QTest::newRow("timer 0") << "SpecTab" << "SpTimerEd" << "0"
                             << "Value Out of Range!|The spectrometer timer wait must be a whole number from 1 to "
                                "10000 ms.";
    QTest::newRow("photometer timer -1") << "PhotoTab" << "PhoTimerEd" << "-1"
                                         << "Value Out of Range!|The photometer timer wait must be a whole number "
                                            "from 1 to 10000 ms.";
}

// The slew-rate change is valid, so a refused OK must also leave it uncommitted. The record stays
// byte-identical through EncodeOptions.
void OptionsDlgsTest::invalidValuesAreRefusedAndNothingCommitted() {
    QFETCH(QString, tab);
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(QString, message);
    app::OptsRec rec = defaults();
    radio::RadioOptsRec radio = radio::DefaultRadioOptions(false);
    const auto before = app::EncodeOptions(rec);
    app::TOptionsDlg dlg(nullptr, &rec, &radio, services_);
    dlg.show();
    USER_STEP(type(page(&dlg, "GeneralTab"), "SlwTmrEd", QStringLiteral("7.5")));  // a good change beside the bad one
    USER_STEP(type(page(&dlg, tab.toLatin1().constData()), edit.toLatin1().constData(), value));
    USER_STEP(click(&dlg, "OKBtn"));
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(fake_->dialogs.shown().size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(fake_->dialogs.shown()[0]), message);
    QVERIFY(app::EncodeOptions(rec) == before);
    // Put right, OK takes both.
    fake_->dialogs.clear();
    // Corrections inside each range: 16.0 for the sky magnitude, 100 elsewhere. For example, a
    // width of 100 lies within 16 to 4096, and 100 ms lies within 1 to 10000.
    USER_STEP(type(page(&dlg, tab.toLatin1().constData()), edit.toLatin1().constData(),
                   edit == "SkyMagEd" ? QStringLiteral("16.0") : QStringLiteral("100")));
    // For the well depth, 100 is still below the 1000 minimum, so 200000 is typed over it before
    // OK.
    if (edit == "WellEd") USER_STEP(type(page(&dlg, "CCDTab"), "WellEd", QStringLiteral("200000")));
    USER_STEP(click(&dlg, "OKBtn"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(fake_->dialogs.shown().empty());
    // After acceptance the good change beside the corrected value is committed too.
    QCOMPARE(rec.baseSlewRate, 7.5f);
}

// Three scoped blocks, each destroying its dialog before the next. Each checks that a refused OK
// keeps the dialog open and commits nothing.
void OptionsDlgsTest::subDialogRefusals() {
    app::OptsRec rec = defaults();
    const auto before = app::EncodeOptions(rec);
    {
        app::TScopeDataDlg dlg(nullptr, rec, fake_->dialogs);
        dlg.show();
        USER_STEP(type(page(&dlg, "Scope1"), "NameEd1", QStringLiteral("Renamed")));
        // 256 is one past the 255 limit, so OK is refused and the rename typed beside it is not
        // committed.
        USER_STEP(type(page(&dlg, "Scope3"), "MaxEd", QStringLiteral("256")));
        USER_STEP(click(&dlg, "OKBtn"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(fake_->dialogs.shown().back(),
                 std::string("Value Out of Range!|The maximum allocation of the 4.0 m telescope must be a whole "
                             "number from 1 to 255 uses."));
        QVERIFY(app::EncodeOptions(rec) == before);
        // With MaxEd put right at 16, the focal length of 0, below 100.0, is now the error
        // reported.
        USER_STEP(type(page(&dlg, "Scope2"), "FlEd2", QStringLiteral("0")));
        USER_STEP(type(page(&dlg, "Scope3"), "MaxEd", QStringLiteral("16")));
        USER_STEP(click(&dlg, "OKBtn"));
        QCOMPARE(fake_->dialogs.shown().back(),
                 std::string("Value Out of Range!|The focal length of the 1.0 m telescope must lie from 100.0 to "
                             "100000.0 mm."));
        QVERIFY(app::EncodeOptions(rec) == before);
    }
    {
        // The station dialog edits this local copy of the first telescope's site, so the record
        // itself is never touched.
        app::SiteBlock site = app::SiteOf(rec.telescopes[0]);
        const std::string name = site.name;
        app::TStationDlg dlg(nullptr, site, fake_->dialogs);
        dlg.show();
        USER_STEP(type(&dlg, "LocEd", QStringLiteral("Elsewhere")));
        // 181 degrees is refused with a longitude error, and the site name typed beside it stays
        // unchanged.
        USER_STEP(type(&dlg, "LonDegEd", QStringLiteral("181")));
        USER_STEP(click(&dlg, "OKBtn"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(fake_->dialogs.shown().back(), std::string("Input Error!|Longitude is Invalid!"));
        QCOMPARE(site.name, name);
        USER_STEP(type(&dlg, "LonDegEd", QStringLiteral("100")));
        USER_STEP(click(&dlg, "EWGrp0"));  // East
        USER_STEP(click(&dlg, "OKBtn"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(site.name, std::string("Elsewhere"));
        // 100 degrees with East chosen is accepted and stored as a positive longitude.
        QVERIFY(site.longitude > 0);
    }
    {
        radio::RadioOptsRec radio = radio::DefaultRadioOptions(false);
        const auto radioBefore = radio::EncodeRadioOptions(radio);
        app::TRadiOptsDlg dlg(nullptr, radio, fake_->dialogs);
        dlg.show();
        // The horizon edit opens showing its default, formatted with one decimal.
        QCOMPARE(Child<QLineEdit>(&dlg, "HorzEd")->text(), QStringLiteral("10.0"));
        USER_STEP(type(&dlg, "GainEd", QStringLiteral("2.5")));
        // 70000 exceeds the 65535 maximum; the following "x" is refused as non-numeric rather than
        // out of range.
        USER_STEP(type(&dlg, "FreqEd", QStringLiteral("70000")));
        USER_STEP(click(&dlg, "OKBtn"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(fake_->dialogs.shown().back(),
                 std::string("Value Out of Range!|The sound sample rate must be a whole number from 1000 to 65535 Hz."));
        QVERIFY(radio::EncodeRadioOptions(radio) == radioBefore);
        USER_STEP(type(&dlg, "FreqEd", QStringLiteral("x")));
        USER_STEP(click(&dlg, "OKBtn"));
        QCOMPARE(fake_->dialogs.shown().back(), std::string("Non-Numeric Value!|Numeric Conversion Error!\r\n\r\n"
                                                            "Verify Values of Numeric Parameters."));
        QVERIFY(radio::EncodeRadioOptions(radio) == radioBefore);
        // The site dialog's changes go when the radio dialog is cancelled.
        form("StationDlg", [this](QWidget* site) {
            USER_STEP(type(site, "LocEd", QStringLiteral("Dish Valley")));
            USER_STEP(click(site, "OKBtn"));
        });
        USER_STEP(click(&dlg, "SiteBtn"));
        QCOMPARE(pendingForms_, 0);
        // The site name reaches the radio record as soon as the site dialog's OK is clicked,
        // before the radio dialog's own OK.
        QCOMPARE(radio.siteName, std::string("Dish Valley"));
        USER_STEP(click(&dlg, "CancelBtn"));
        QVERIFY(radio::EncodeRadioOptions(radio) == radioBefore);
    }
}

void OptionsDlgsTest::editModeAndCoolingGovernTheirControls() {
    app::OptsRec rec = defaults();
    // The slew limit starts on, so the effect of edit mode on its box can be seen.
    rec.limitSlewing = true;
    app::TOptionsDlg dlg(nullptr, &rec, nullptr, services_);
    dlg.show();
    auto* slew = Child<QCheckBox>(&dlg, "SlewBox");
    QVERIFY(slew->isChecked());
    // Switching edit mode on both unchecks the slew box and disables it.
    USER_STEP(click(&dlg, "EditModeBox"));
    QVERIFY(!slew->isChecked());
    QVERIFY(!slew->isEnabled());
    auto* dark = Child<QLineEdit>(&dlg, "DrkNoiseEd");
    QVERIFY(dark->isEnabled());
    // The second cooling choice disables the dark-noise edit and its label. The committed record
    // then holds cooling 1.
    USER_STEP(click(page(&dlg, "CCDTab"), "CoolGrp1"));
    QVERIFY(!dark->isEnabled());
    QVERIFY(!Child<QWidget>(&dlg, "DrkNoiseLbl")->isEnabled());
    QVERIFY(Child<QLineEdit>(&dlg, "ADEd")->isReadOnly());
    QVERIFY(!Child<QPushButton>(&dlg, "RadiOptsBtn")->isEnabled());  // no radio options handed over
    QCOMPARE(Child<QLineEdit>(&dlg, "PWEd")->echoMode(), QLineEdit::Password);
    QCOMPARE(Child<QLineEdit>(&dlg, "TblNumEd")->toolTip(), QStringLiteral("Alphanumeric, 4 characters max."));
    USER_STEP(click(&dlg, "OKBtn"));
    QVERIFY(rec.editMode);
    QVERIFY(!rec.limitSlewing);
    QCOMPARE(rec.camera.cooling, std::uint8_t(1));
}

// With no record, exec returns Rejected at once with an explanatory message, so nothing needs
// clicking.
void OptionsDlgsTest::noOptionsAssigned() {
    app::TOptionsDlg dlg(nullptr, nullptr, nullptr, services_);
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QCOMPARE(fake_->dialogs.shown().back(), std::string("Cannot Modify Options!|No Options Assigned!"));
}

// Each dialog and page at its natural size, every edit wide enough to read;
// QNR_SCREENSHOT_DIR keeps the pictures for a look.
void OptionsDlgsTest::everyDialogShowsItsControls() {
    // Every dialog is built on defaults. The station dialog uses the second telescope's site.
    app::OptsRec rec = defaults();
    radio::RadioOptsRec radio = radio::DefaultRadioOptions(false);
    app::SiteBlock site = app::SiteOf(rec.telescopes[1]);
    const QString folder = qEnvironmentVariable("QNR_SCREENSHOT_DIR");
    // Activating the layout and processing events settles sizes before the grab. Every visible
    // line edit must then be at least 40 pixels wide, and a failure names the picture, the edit
    // and its width.
    auto shoot = [&](QWidget& w, const QString& name) {
        w.show();
        w.layout()->activate();
        QApplication::processEvents();
        const QPixmap picture = w.grab();
        QVERIFY(!picture.isNull());
        if (!folder.isEmpty()) picture.save(folder + "/" + name + ".png");
        for (auto* edit : w.findChildren<QLineEdit*>())
            if (edit->isVisible())
                QVERIFY2(edit->width() >= 40, qPrintable(name + " " + edit->objectName() + " " +
                                                         QString::number(edit->width())));
    };
    app::TOptionsDlg options(nullptr, &rec, &radio, services_);
    for (const char* page : {"GeneralTab", "PhotoTab", "SpecTab", "CCDTab"}) {
        // Pages are brought forward in code, not by click, since only their pictures and widths
        // are checked.
        ShowPage(&options, page);
        shoot(options, QStringLiteral("TOptionsDlg-") + page);
    }
    app::TFileOptsDlg files(nullptr, rec, services_);
    for (const char* page : {"BMPTab", "HelpTab", "TabSheet1", "DataTab1", "DataTab2", "HotTab"}) {
        ShowPage(&files, page);
        shoot(files, QStringLiteral("TFileOptsDlg-") + page);
    }
    app::TScopeDataDlg scopes(nullptr, rec, fake_->dialogs);
    for (const char* page : {"Scope1", "Scope2"}) {
        ShowPage(&scopes, page);
        shoot(scopes, QStringLiteral("TScopeDataDlg-") + page);
    }
    app::TStationDlg station(nullptr, site, fake_->dialogs);
    shoot(station, QStringLiteral("TStationDlg"));
    app::TPasswordDlg1 password(nullptr);
    shoot(password, QStringLiteral("TPasswordDlg1"));
    app::TRadiOptsDlg radioDlg(nullptr, radio, fake_->dialogs);
    shoot(radioDlg, QStringLiteral("TRadiOptsDlg"));
    app::TRadioFlDlg radioFiles(nullptr, radio);
    shoot(radioFiles, QStringLiteral("TRadioFlDlg"));
}

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(OptionsDlgsTest)
#include "OptionsDlgsTest.moc"
