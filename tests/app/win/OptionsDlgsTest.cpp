// The options dialogs driven through their widgets: the instructor's whole
// path from the main window to the saved files, Cancel, and every refusal.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <deque>
#include <functional>
#include <memory>

#include "../ExerciseFakes.h"
#include "app/cli/AppCommands.h"
#include "app/win/OptionsDlgs.h"
#include "app/win/Zarn_Obs.h"
#include "support/Fakes.h"
#include "support/ToolRun.h"
#include "tool/Registry.h"

using namespace qnr;
using platform::Answer;

namespace {

// Runs each handler once the modal dialog of its object name is up. The
// handlers run from the dialogs' own event loops (zero-time timers).
class Modals {
public:
    void add(const char* name, std::function<void(QWidget*)> handler) {
        handlers_.push_back({QString::fromLatin1(name), std::move(handler)});
        if (handlers_.size() == 1) arm();
    }
    bool done() const { return handlers_.empty(); }

private:
    void arm() {
        QTimer::singleShot(0, [this] {
            if (handlers_.empty()) return;
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal->objectName() != handlers_.front().first) {
                arm();
                return;
            }
            auto handler = std::move(handlers_.front().second);
            handlers_.pop_front();
            if (!handlers_.empty()) arm();
            QPointer<QWidget> guard(modal);
            handler(modal);
            if (QTest::currentTestFailed() && guard && guard->isVisible())
                if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->done(QDialog::Rejected);
        });
    }
    std::deque<std::pair<QString, std::function<void(QWidget*)>>> handlers_;
};

template <class T>
T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child) qWarning("no child %s", name);
    return child;
}

void Type(QWidget* parent, const char* name, const QString& text) {
    auto* edit = Child<QLineEdit>(parent, name);
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
}

void Click(QWidget* parent, const char* name) {
    auto* button = Child<QAbstractButton>(parent, name);
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A page of a dialog's tabs, brought to the front as a user would.
QWidget* Page(QWidget* dialog, const char* name) {
    QWidget* page = Child<QWidget>(dialog, name);
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            tabs->setCurrentWidget(page);
            QApplication::processEvents();  // laid out before a click finds its button
            break;
        }
    return page;
}

}  // namespace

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

    std::unique_ptr<test::TempFolder> program_, userData_;
    std::unique_ptr<test::FakePlatform> fake_;
    std::unique_ptr<test::FakeChooser> chooser_;
    platform::Services services_;
    std::string startFolder_, dataFolder_;
    Modals modals_;
};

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

void OptionsDlgsTest::cleanup() {
    fake_->files.setCurrentFolder(startFolder_);
    fake_.reset();
    program_.reset();
    userData_.reset();
}

app::OptsRec OptionsDlgsTest::defaults() {
    app::OptsObj o(services_);
    o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    o.SetDefaults();
    return o.rec;
}

test::ToolRun OptionsDlgsTest::tool(const std::vector<std::string>& argv) {
    tool::Registry registry;
    app::RegisterCommands(registry);
    return test::RunTool(registry, services_, argv);
}

// Both options files in the user's folder, as an earlier save left them.
void OptionsDlgsTest::writeFiles() {
    QCOMPARE(fake_->files.makeFolders(dataFolder_), 0);
    test::FakeDialogs yes;
    yes.fallback = Answer::Yes;
    platform::Services s = services_;
    s.dialogs = &yes;
    app::OptsObj o(s);
    o.InitIdentification(app::OptionsFileName, app::ProgramVersion);
    o.SetDefaults();
    o.rec.baseMagnitude = 9.5f;
    QVERIFY(o.Save(dataFolder_));
    radio::RadiOptsObj r(s, false);
    r.Defaults();
    r.rec.background = 7;
    QVERIFY(r.Write(dataFolder_));
}

std::unique_ptr<app::TEnvironment1> OptionsDlgsTest::loginAsInstructor(const std::function<void(QWidget*)>& options) {
    auto window = std::make_unique<app::TEnvironment1>(services_);
    window->show();
    modals_.add("LoginDlg", [](QWidget* dlg) {
        Type(dlg, "Stud1", QStringLiteral("Instructor"));
        Click(dlg, "OKBtn");
    });
    modals_.add("PasswordDlg", [](QWidget* dlg) {
        Type(dlg, "Password", QStringLiteral("MVRQ"));
        Click(dlg, "OKBtn");
    });
    modals_.add("OptionsDlg", options);
    window->findChild<QAction*>(QStringLiteral("Login1"))->trigger();
    return window;
}

void OptionsDlgsTest::okSavesEveryDialogsChanges() {
    // Logged in; Save Updates: Yes; then no further access.
    fake_->dialogs.script({Answer::Yes, Answer::Yes, Answer::No});
    auto window = loginAsInstructor([this](QWidget* dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Optical Simulation Options"));
        QCOMPARE(Child<QTabWidget>(dlg, "PageControl1")->currentWidget()->objectName(), QStringLiteral("GeneralTab"));
        Type(Page(dlg, "PhotoTab"), "BaseMagEd", QStringLiteral("8.5"));
        Type(Page(dlg, "CCDTab"), "WdthEd", QStringLiteral("512"));
        Click(Page(dlg, "CCDTab"), "ADSpinBtnDown");
        Click(Page(dlg, "GeneralTab"), "FastSlwBox");  // off: slew speed 3
        modals_.add("ScopeDataDlg", [this](QWidget* scope) {
            QWidget* page = Page(scope, "Scope2");
            Type(page, "ReapEd", QStringLiteral("20"));
            modals_.add("StationDlg", [](QWidget* site) {
                QCOMPARE(site->windowTitle(), QStringLiteral("Site Parameters"));
                Type(site, "LocEd", QStringLiteral("Mountain Top"));
                Click(site, "OKBtn");
            });
            Click(page, "SitePrmBtn");
            Click(scope, "OKBtn");
        });
        Click(dlg, "ScopeBtn");
        modals_.add("FileOptsDlg", [](QWidget* files) {
            Type(Page(files, "HotTab"), "QnREd", QStringLiteral("Mine.HTL"));
            Click(files, "OKBtn");
        });
        Click(dlg, "FilesBtn");
        modals_.add("RadiOptsDlg", [this](QWidget* radioDlg) {
            QCOMPARE(radioDlg->windowTitle(), QStringLiteral("Radio Simulation Options"));
            Type(radioDlg, "FreqEd", QStringLiteral("11025"));
            modals_.add("RadioFlDlg", [](QWidget* files) {
                Type(files, "RmdrEd", QStringLiteral("NOTES.PLS"));
                Click(files, "OKBtn");
            });
            Click(radioDlg, "FilesBtn");
            Click(radioDlg, "OKBtn");
        });
        Click(dlg, "RadiOptsBtn");
        Click(dlg, "OKBtn");
    });
    QVERIFY(modals_.done());
    // At once in the working copy.
    QCOMPARE(window->opts().baseMagnitude, 8.5f);
    QCOMPARE(window->exercise().radioOpts().sampleRate, std::uint16_t(11025));

    const std::string optsPath = dataFolder_ + "QNR_OPTS.INI";
    const std::string radioPath = dataFolder_ + "QNR_RADI.INI";
    auto shown = tool({"options", "show", optsPath});
    QCOMPARE(shown.code, 0);
    for (const char* line : {"base_magnitude = 8.5\n", "camera.image_width = 512\n", "camera.ad_depth = 14\n",
                             "slew_speed = 3\n", "telescope.1.reapply_wait_min = 20\n",
                             "telescope.1.site_name = Mountain Top\n", "hot_list_file = Mine.HTL\n"})
        QVERIFY2(shown.out.find(line) != std::string::npos, line);
    auto radioShown = tool({"options", "show", "--radio", radioPath});
    QCOMPARE(radioShown.code, 0);
    for (const char* line : {"sound_sample_rate_hz = 11025\n", "reminder_file = NOTES.PLS\n"})
        QVERIFY2(radioShown.out.find(line) != std::string::npos, line);
}

void OptionsDlgsTest::cancelLeavesBothFilesAsTheyWere() {
    writeFiles();
    const auto optsBefore = test::ReadAll(dataFolder_ + "QNR_OPTS.INI");
    const auto radioBefore = test::ReadAll(dataFolder_ + "QNR_RADI.INI");
    fake_->dialogs.script({Answer::Yes});  // logged in
    auto window = loginAsInstructor([this](QWidget* dlg) {
        Type(Page(dlg, "PhotoTab"), "BaseMagEd", QStringLiteral("3.0"));
        // Sub-dialogs accepted, then the whole dialog cancelled.
        modals_.add("ScopeDataDlg", [](QWidget* scope) {
            Type(Page(scope, "Scope3"), "ApEd", QStringLiteral("5000"));
            Click(scope, "OKBtn");
        });
        Click(dlg, "ScopeBtn");
        modals_.add("RadiOptsDlg", [](QWidget* radioDlg) {
            Type(radioDlg, "NoiseEd", QStringLiteral("99"));
            Click(radioDlg, "OKBtn");
        });
        Click(dlg, "RadiOptsBtn");
        Click(dlg, "CancelBtn");
    });
    QVERIFY(modals_.done());
    QCOMPARE(window->opts().baseMagnitude, 9.5f);
    QCOMPARE(window->opts().telescopes[2].aperture, 3810.0f);
    QCOMPARE(window->exercise().radioOpts().background, 7);
    QVERIFY(!window->exercise().radioOptionsChanged());
    // No save was offered and neither file changed.
    for (const auto& m : fake_->dialogs.messages) QVERIFY(m.caption != "Save Option Changes?");
    QVERIFY(test::ReadAll(dataFolder_ + "QNR_OPTS.INI") == optsBefore);
    QVERIFY(test::ReadAll(dataFolder_ + "QNR_RADI.INI") == radioBefore);
}

void OptionsDlgsTest::invalidValuesAreRefusedAndNothingCommitted_data() {
    QTest::addColumn<QString>("page");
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

void OptionsDlgsTest::invalidValuesAreRefusedAndNothingCommitted() {
    QFETCH(QString, page);
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(QString, message);
    app::OptsRec rec = defaults();
    radio::RadioOptsRec radio = radio::DefaultRadioOptions(false);
    const auto before = app::EncodeOptions(rec);
    app::TOptionsDlg dlg(nullptr, &rec, &radio, services_);
    dlg.show();
    Type(Page(&dlg, "GeneralTab"), "SlwTmrEd", QStringLiteral("7.5"));  // a good change beside the bad one
    Type(Page(&dlg, page.toLatin1().constData()), edit.toLatin1().constData(), value);
    Click(&dlg, "OKBtn");
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(fake_->dialogs.shown().size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(fake_->dialogs.shown()[0]), message);
    QVERIFY(app::EncodeOptions(rec) == before);
    // Put right, OK takes both.
    fake_->dialogs.clear();
    Type(Page(&dlg, page.toLatin1().constData()), edit.toLatin1().constData(),
         edit == "SkyMagEd" ? QStringLiteral("16.0") : QStringLiteral("100"));
    if (edit == "WellEd") Type(Page(&dlg, "CCDTab"), "WellEd", QStringLiteral("200000"));
    Click(&dlg, "OKBtn");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(fake_->dialogs.shown().empty());
    QCOMPARE(rec.baseSlewRate, 7.5f);
}

void OptionsDlgsTest::subDialogRefusals() {
    app::OptsRec rec = defaults();
    const auto before = app::EncodeOptions(rec);
    {
        app::TScopeDataDlg dlg(nullptr, rec, fake_->dialogs);
        dlg.show();
        Type(Page(&dlg, "Scope1"), "NameEd1", QStringLiteral("Renamed"));
        Type(Page(&dlg, "Scope3"), "MaxEd", QStringLiteral("256"));
        Click(&dlg, "OKBtn");
        QVERIFY(dlg.isVisible());
        QCOMPARE(fake_->dialogs.shown().back(),
                 std::string("Value Out of Range!|The maximum allocation of the 4.0 m telescope must be a whole "
                             "number from 1 to 255 uses."));
        QVERIFY(app::EncodeOptions(rec) == before);
        Type(Page(&dlg, "Scope2"), "FlEd2", QStringLiteral("0"));
        Type(Page(&dlg, "Scope3"), "MaxEd", QStringLiteral("16"));
        Click(&dlg, "OKBtn");
        QCOMPARE(fake_->dialogs.shown().back(),
                 std::string("Value Out of Range!|The focal length of the 1.0 m telescope must lie from 100.0 to "
                             "100000.0 mm."));
        QVERIFY(app::EncodeOptions(rec) == before);
    }
    {
        app::SiteBlock site = app::SiteOf(rec.telescopes[0]);
        const std::string name = site.name;
        app::TStationDlg dlg(nullptr, site, fake_->dialogs);
        dlg.show();
        Type(&dlg, "LocEd", QStringLiteral("Elsewhere"));
        Type(&dlg, "LonDegEd", QStringLiteral("181"));
        Click(&dlg, "OKBtn");
        QVERIFY(dlg.isVisible());
        QCOMPARE(fake_->dialogs.shown().back(), std::string("Input Error!|Longitude is Invalid!"));
        QCOMPARE(site.name, name);
        Type(&dlg, "LonDegEd", QStringLiteral("100"));
        Click(&dlg, "EWGrp0");  // East
        Click(&dlg, "OKBtn");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(site.name, std::string("Elsewhere"));
        QVERIFY(site.longitude > 0);
    }
    {
        radio::RadioOptsRec radio = radio::DefaultRadioOptions(false);
        const auto radioBefore = radio::EncodeRadioOptions(radio);
        app::TRadiOptsDlg dlg(nullptr, radio, fake_->dialogs);
        dlg.show();
        QCOMPARE(Child<QLineEdit>(&dlg, "HorzEd")->text(), QStringLiteral("10.0"));
        Type(&dlg, "GainEd", QStringLiteral("2.5"));
        Type(&dlg, "FreqEd", QStringLiteral("70000"));
        Click(&dlg, "OKBtn");
        QVERIFY(dlg.isVisible());
        QCOMPARE(fake_->dialogs.shown().back(),
                 std::string("Value Out of Range!|The sound sample rate must be a whole number from 1000 to 65535 Hz."));
        QVERIFY(radio::EncodeRadioOptions(radio) == radioBefore);
        Type(&dlg, "FreqEd", QStringLiteral("x"));
        Click(&dlg, "OKBtn");
        QCOMPARE(fake_->dialogs.shown().back(), std::string("Non-Numeric Value!|Numeric Conversion Error!\r\n\r\n"
                                                            "Verify Values of Numeric Parameters."));
        QVERIFY(radio::EncodeRadioOptions(radio) == radioBefore);
        // The site dialog's changes go when the radio dialog is cancelled.
        modals_.add("StationDlg", [](QWidget* site) {
            Type(site, "LocEd", QStringLiteral("Dish Valley"));
            Click(site, "OKBtn");
        });
        Click(&dlg, "SiteBtn");
        QVERIFY(modals_.done());
        QCOMPARE(radio.siteName, std::string("Dish Valley"));
        Click(&dlg, "CancelBtn");
        QVERIFY(radio::EncodeRadioOptions(radio) == radioBefore);
    }
}

void OptionsDlgsTest::editModeAndCoolingGovernTheirControls() {
    app::OptsRec rec = defaults();
    rec.limitSlewing = true;
    app::TOptionsDlg dlg(nullptr, &rec, nullptr, services_);
    dlg.show();
    auto* slew = Child<QCheckBox>(&dlg, "SlewBox");
    QVERIFY(slew->isChecked());
    Click(&dlg, "EditModeBox");
    QVERIFY(!slew->isChecked());
    QVERIFY(!slew->isEnabled());
    auto* dark = Child<QLineEdit>(&dlg, "DrkNoiseEd");
    QVERIFY(dark->isEnabled());
    Page(&dlg, "CCDTab");
    Child<QRadioButton>(&dlg, "CoolGrp1")->click();
    QVERIFY(!dark->isEnabled());
    QVERIFY(!Child<QWidget>(&dlg, "DrkNoiseLbl")->isEnabled());
    QVERIFY(Child<QLineEdit>(&dlg, "ADEd")->isReadOnly());
    QVERIFY(!Child<QPushButton>(&dlg, "RadiOptsBtn")->isEnabled());  // no radio options handed over
    QCOMPARE(Child<QLineEdit>(&dlg, "PWEd")->echoMode(), QLineEdit::Password);
    QCOMPARE(Child<QLineEdit>(&dlg, "TblNumEd")->toolTip(), QStringLiteral("Alphanumeric, 4 characters max."));
    Click(&dlg, "OKBtn");
    QVERIFY(rec.editMode);
    QVERIFY(!rec.limitSlewing);
    QCOMPARE(rec.camera.cooling, std::uint8_t(1));
}

void OptionsDlgsTest::noOptionsAssigned() {
    app::TOptionsDlg dlg(nullptr, nullptr, nullptr, services_);
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QCOMPARE(fake_->dialogs.shown().back(), std::string("Cannot Modify Options!|No Options Assigned!"));
}

// Each dialog and page at its natural size, every edit wide enough to read;
// QNR_SCREENSHOT_DIR keeps the pictures for a look.
void OptionsDlgsTest::everyDialogShowsItsControls() {
    app::OptsRec rec = defaults();
    radio::RadioOptsRec radio = radio::DefaultRadioOptions(false);
    app::SiteBlock site = app::SiteOf(rec.telescopes[1]);
    const QString folder = qEnvironmentVariable("QNR_SCREENSHOT_DIR");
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
        Page(&options, page);
        shoot(options, QStringLiteral("TOptionsDlg-") + page);
    }
    app::TFileOptsDlg files(nullptr, rec, services_);
    for (const char* page : {"BMPTab", "HelpTab", "TabSheet1", "DataTab1", "DataTab2", "HotTab"}) {
        Page(&files, page);
        shoot(files, QStringLiteral("TFileOptsDlg-") + page);
    }
    app::TScopeDataDlg scopes(nullptr, rec, fake_->dialogs);
    for (const char* page : {"Scope1", "Scope2"}) {
        Page(&scopes, page);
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

QTEST_MAIN(OptionsDlgsTest)
#include "OptionsDlgsTest.moc"
