/*
 * Implements the main exercise window: a fixed-size client area with a painted display, dome and
 * telescope-control panels, and a menu bar. Menu actions either call Exercise commands directly or
 * are found later by object name and connected by the factory functions. The Exercise and
 * ControlPanel members hold the state. After each user action or timer tick, SyncPanel reads the
 * panel's view and pushes menu states, lamps, switches and timer state back into the widgets. Free
 * factory functions build the telescope, instrument, radio and pulsar windows, hand them callback
 * structs that refer back to this window, and register close-query steps with the exercise.
 */
#include "app/win/Zarn_Obs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <functional>

#include "app/win/ExerciseDlgs.h"
#include "app/win/OptionsDlgs.h"
#include "catalogs/win/OrbRptForm.h"
#include "reference/win/ReferenceTools.h"
#include "ccd/win/CCD_Cam.h"
#include "help/Helplst.h"
#include "spectroscopy/Nkd_Eye.h"
#include "spectroscopy/win/NkdEyeDataForm.h"
#include "photometry/RsltsList.h"
#include "photometry/win/Photomtr.h"
#include "spectroscopy/win/Spctrmtr.h"
#include "photometry/win/RsltsListForm.h"
#include "observatory/win/HotListForm.h"
#include "observatory/win/ObsLab.h"
#include "radio/win/Zarn_rad.h"
#include "radio/win/PulsarWindows.h"
#include "ui/Latin1.h"
#include "ui/panel/IndicatorLamp.h"
#include "ui/panel/RockerSwitch.h"
#include "ui/panel/ToggleSwitch.h"

namespace qnr::app {

namespace {

// Pictures are a few hundred kilobytes; anything past this is not a picture.
constexpr std::size_t MaxPictureBytes = 64u << 20;
// Size cap passed to readFile for cursor files: 64 << 10 is 65,536 bytes.
constexpr std::size_t MaxCursorBytes = 64u << 10;

// A fixed-size surface that hands its painting to the window.
class PaintBox final : public QWidget {
public:
    // WA_OpaquePaintEvent makes Qt skip erasing the background, so the paint callback must cover
    // every pixel itself; CRT1Paint does this by filling the whole display black first.
    PaintBox(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // The painter lives only for this event, so the callback must not keep it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// Each panel gets an object name, which lets name-based lookups such as MenuObject find it.
QFrame* Panel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setGeometry(geometry);
    return f;
}

QLabel* PanelLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(geometry);
    return l;
}

// The hot spot of the first image of a ".CUR" file (its directory entry keeps
// it where an icon keeps planes and bit count).
QPoint CursorHotSpot(const platform::Bytes& b) {
    // Needs at least the 6-byte header plus one 16-byte directory entry, which is 22 bytes. The
    // type word at bytes 2–3 must be 2, the cursor type in the ICO/CUR format. Anything else gives
    // a (0,0) hot spot.
    if (b.size() < 22 || b[2] != 2 || b[3] != 0) return {0, 0};
    // The x and y values are little-endian 16-bit words at offsets 10–11 and 12–13. For example,
    // bytes 10 = 0x10 and 11 = 0x00 give x = 16.
    return {b[10] | (b[11] << 8), b[12] | (b[13] << 8)};
}

}  // namespace

// exercise_ and panel_ are built in declaration order; panel_ takes the options that exercise_
// owns. The steps below must run in this order: FormCreate ends in a SyncPanel that looks up the
// menus and the panel widgets, so both must already exist.
TEnvironment1::TEnvironment1(platform::Services& services, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      exercise_(services, *this),
      panel_(services, exercise_.opts(), exercise_.radioOpts(), *this) {
    setObjectName(QStringLiteral("Environment1"));
    // closeEvent calls this after the exercise has closed. By default it quits the application;
    // another callback can be assigned.
    requestQuit = [] { QCoreApplication::quit(); };
    setWindowTitle(QStringLiteral("Quenara Exercise"));
    BuildClientArea();
    BuildMenus();
    FormCreate();
    ConnectResultsMenu();
}


void TEnvironment1::BuildClientArea() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);
    // The window takes exactly the client area plus whatever bars it gets,
    // and has no maximise button.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    CrtPnl = new QFrame(client);
    CrtPnl->setObjectName(QStringLiteral("CrtPnl"));
    CrtPnl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CrtPnl->setLineWidth(2);
    // The sunken frame's 2-pixel line sits on each side, hence the +4 size here and the (2,2)
    // offset of CRT1 inside it.
    CrtPnl->setGeometry(8, 8, DisplayWidth + 4, DisplayHeight + 4);

    CRT1 = new PaintBox(CrtPnl, [this](QPainter& p) { CRT1Paint(p); });
    CRT1->setObjectName(QStringLiteral("CRT1"));
    // Routes the display's events through this window's eventFilter.
    CRT1->installEventFilter(this);
    CRT1->setGeometry(2, 2, DisplayWidth, DisplayHeight);

    // Shown once the exercise runs; the telescope windows write into it.
    IDPnl = new QLabel(client);
    IDPnl->setObjectName(QStringLiteral("IDPnl"));
    IDPnl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    IDPnl->setAlignment(Qt::AlignCenter);
    // The CRT frame ends at DisplayHeight + 12, so the ID panel starts 6 pixels below it and
    // matches the frame's width.
    IDPnl->setGeometry(8, DisplayHeight + 18, DisplayWidth + 4, 24);
    IDPnl->hide();

    BuildPanels(client);
}

void TEnvironment1::BuildPanels(QWidget* client) {
    // The right-hand column: the dome and the telescope control switches.
    const int x = DisplayWidth + 20;
    const int w = ClientWidth - x - 8;
    DomePnl = Panel(client, "DomePnl", QRect(x, 8, w, 190));
    PanelLabel(DomePnl, "DomeLbl", QStringLiteral("Observatory Dome"), QRect(4, 6, w - 8, 20));
    auto lamp = [](QWidget* parent, const char* name, QColor color, ui::IndicatorLamp::Shape shape, QRect r) {
        auto* l = new ui::IndicatorLamp(color, shape, parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        return l;
    };
    // The arrow lamps are symmetric about cx: the left lamp spans cx−50 to cx−32 and the right
    // lamp spans cx+32 to cx+50, on either side of the 52-pixel rocker centred at cx.
    const int cx = w / 2;
    OpenLEDL = lamp(DomePnl, "OpenLEDL", ui::IndicatorLamp::Green(), ui::IndicatorLamp::Shape::ArrowUp,
                    QRect(cx - 50, 40, 18, 18));
    OpenLEDR = lamp(DomePnl, "OpenLEDR", ui::IndicatorLamp::Green(), ui::IndicatorLamp::Shape::ArrowUp,
                    QRect(cx + 32, 40, 18, 18));
    CloseLEDL = lamp(DomePnl, "CloseLEDL", ui::IndicatorLamp::Red(), ui::IndicatorLamp::Shape::ArrowDown,
                     QRect(cx - 50, 104, 18, 18));
    CloseLEDR = lamp(DomePnl, "CloseLEDR", ui::IndicatorLamp::Red(), ui::IndicatorLamp::Shape::ArrowDown,
                     QRect(cx + 32, 104, 18, 18));
    DomeSw1 = new ui::RockerSwitch(DomePnl);
    DomeSw1->setObjectName(QStringLiteral("DomeSw1"));
    DomeSw1->setLabels(QStringLiteral("Open"), QStringLiteral("Close"));
    DomeSw1->setGeometry(cx - 26, 28, 52, 106);
    // A press only asks the panel to open or close. The following SyncPanel lights the arrow lamps
    // and starts the dome timer once the panel reports it active.
    connect(DomeSw1, &ui::RockerSwitch::upPressed, this, [this] {
        panel_.DomeOpen();
        SyncPanel();
    });
    connect(DomeSw1, &ui::RockerSwitch::downPressed, this, [this] {
        panel_.DomeClose();
        SyncPanel();
    });
    IsOpenLED = lamp(DomePnl, "IsOpenLED", ui::IndicatorLamp::Green(), ui::IndicatorLamp::Shape::Round,
                     QRect(8, 148, 16, 16));
    PanelLabel(DomePnl, "IsOpenLbl", QStringLiteral("Open"), QRect(25, 146, 36, 20));
    IsClosedLED = lamp(DomePnl, "IsClosedLED", ui::IndicatorLamp::Red(), ui::IndicatorLamp::Shape::Round,
                       QRect(w / 2 + 2, 148, 16, 16));
    PanelLabel(DomePnl, "IsClosedLbl", QStringLiteral("Closed"), QRect(w / 2 + 19, 146, w / 2 - 21, 20));
    DomePnl->hide();

    CntrlPnl = Panel(client, "CntrlPnl", QRect(x, 206, w, ClientHeight - 206 - 8));
    PanelLabel(CntrlPnl, "CntrlLbl", QStringLiteral("Telescope Control"), QRect(4, 6, w - 8, 20));
    // The caption depends on the first three letters of the label's object name: "OptLbl" gives
    // "Optical", and any other name gives "Radio". Each control takes a 92-pixel band: the label
    // at y, then the switch from y+18 to y+92.
    auto control = [&](const char* label, const char* name, int y) {
        PanelLabel(CntrlPnl, label, QString::fromLatin1(label).left(3) == "Opt" ? QStringLiteral("Optical")
                                                                               : QStringLiteral("Radio"),
                   QRect(8, y, w - 16, 18));
        auto* sw = new ui::ToggleSwitch(CntrlPnl);
        sw->setObjectName(QString::fromLatin1(name));
        sw->setText(QStringLiteral("Off"));
        sw->setGeometry(cx - 32, y + 18, 64, 74);
        return sw;
    };
    OptCntrlSw = control("OptLbl", "OptCntrlSw", 26);
    RadCntrlSw = control("RadLbl", "RadCntrlSw", 122);
    // clicked carries the switch's new state, which is handed to the panel. The displayed state
    // and caption are then set by SyncPanel from the panel's view.
    connect(OptCntrlSw, &ui::ToggleSwitch::clicked, this, [this](bool on) {
        OptCntrlSw->setEnabled(false);  // while the change is handled
        panel_.SetOpticalSwitch(on);
        SyncPanel();
    });
    connect(RadCntrlSw, &ui::ToggleSwitch::clicked, this, [this](bool on) {
        RadCntrlSw->setEnabled(false);
        panel_.SetRadioSwitch(on);
        SyncPanel();
    });
    CntrlPnl->hide();

    // Both timers run only when SyncPanel starts them. The dome timer uses ControlPanel's fixed
    // interval; the scope timer's interval is supplied at start.
    DomeTimer_.setInterval(ControlPanel::DomeIntervalMs);
    connect(&DomeTimer_, &QTimer::timeout, this, &TEnvironment1::DomeTimerTimer);
    ScopeTimer_.setSingleShot(false);
    connect(&ScopeTimer_, &QTimer::timeout, this, &TEnvironment1::ScopeTimerTimer);
}

QMenu* TEnvironment1::AddMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // The submenu's own action gets the same name, so findChild<QAction*> reaches it; SyncPanel
    // uses this to check "Optical1" and to enable or hide whole menus.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Without a command the action is created unconnected. It is left for a later name-based
// connection, as WireTool and SetPulsarWindows do.
QAction* TEnvironment1::AddItem(QMenu* menu, const char* name, const QString& caption, void (Exercise::*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // Calls the member function on exercise_ through the stored pointer-to-member.
    if (command) connect(action, &QAction::triggered, this, [this, command] { (exercise_.*command)(); });
    return action;
}

void TEnvironment1::BuildMenus() {
    QMenu* file = AddMenu(nullptr, "File1", QStringLiteral("&File"));
    AddItem(file, "Login1", QStringLiteral("&Login..."), &Exercise::Login);
    AddItem(file, "Run1", QStringLiteral("&Run..."), &Exercise::Run);
    QAction* date = AddItem(file, "SetDateTime1", QStringLiteral("Set Observation &Date/Time, ID..."));
    connect(date, &QAction::triggered, this, [this] { exercise_.SetDateTime(); });
    file->addSeparator();
    QMenu* prefs = AddMenu(file, "Preferences1", QStringLiteral("&Preferences"));
    AddItem(prefs, "OptionsandParameters1", QStringLiteral("&Options and Parameters..."), &Exercise::Preferences);
    AddItem(file, "SaveUpdates1", QStringLiteral("&Save Updates"), &Exercise::SaveUpdates);
    file->addSeparator();
    QAction* exit = AddItem(file, "Exit1", QStringLiteral("E&xit Observatory"));
    // Goes through close(), so closeEvent's close query still decides whether the window actually
    // closes.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* scopes = AddMenu(nullptr, "Telescopes1", QStringLiteral("&Telescopes"));
    QMenu* optical = AddMenu(scopes, "Optical1", QStringLiteral("&Optical"));
    const char* access[3] = {"Access0p4", "Access1p0", "Access4p0"};
    const QString captions[3] = {QStringLiteral("&0.4m Telescope"), QStringLiteral("&1.0m Telescope"),
                                 QStringLiteral("&4.0m Telescope")};
    // The loop index 0–2 is passed to Access as the scope number. The check marks set on trigger
    // are overwritten by SyncPanel from the panel's view.
    for (int i = 0; i < 3; ++i) {
        QAction* a = AddItem(optical, access[i], captions[i]);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { Access(i); });
    }
    QMenu* request = AddMenu(scopes, "RequestTime1", QStringLiteral("Request &Time"));
    AddItem(request, "Request1p0", QStringLiteral("&1.0m Telescope"));
    AddItem(request, "Request4p0", QStringLiteral("&4.0m Telescope"));
    QAction* radio = AddItem(scopes, "Radio1", QStringLiteral("&Radio Telescope"));
    radio->setCheckable(true);
    // The radio item uses the RadioScope number in the same Access path as the optical scopes.
    connect(radio, &QAction::triggered, this, [this] { Access(RadioScope); });

    QMenu* tools = AddMenu(nullptr, "Tools1", QStringLiteral("T&ools"));
    AddItem(tools, "ClassifySpectra1", QStringLiteral("&Classify Spectra..."));
    AddItem(tools, "MeasureSpectra1", QStringLiteral("&Measure Spectra..."));
    AddItem(tools, "AnalyzePulsarData1", QStringLiteral("Analyze &Pulsar Data..."));
    AddItem(tools, "AnalyzeResults1", QStringLiteral("Analy&ze Results..."));
    tools->addSeparator();
    AddItem(tools, "Spreadsheet1", QStringLiteral("&Spreadsheet..."), &Exercise::Spreadsheet);
    AddItem(tools, "Astrometry1", QStringLiteral("&Astrometry..."), &Exercise::Astrometry);
    tools->addSeparator();
    QMenu* results = AddMenu(tools, "ObservationalResults1", QStringLiteral("Observational &Results"));
    AddItem(results, "DisplayPrintSave1", QStringLiteral("&Display/Print/Save..."));
    AddItem(results, "LoadSavedData1", QStringLiteral("&Load Saved Data..."));
    QMenu* pulsar = AddMenu(tools, "PulsarResults1", QStringLiteral("P&ulsar Results"));
    AddItem(pulsar, "ReviewMeasurements1", QStringLiteral("&Review Measurements..."));
    AddItem(pulsar, "SaveMeasurements1", QStringLiteral("&Save Measurements..."));
    AddItem(pulsar, "ClearMeasurementList1", QStringLiteral("&Clear Measurement List"));
    tools->addSeparator();
    AddItem(tools, "AsteroidList1", QStringLiteral("Asteroid &List..."));
    AddItem(tools, "QSOList1", QStringLiteral("&QSO List..."));
    AddItem(tools, "ClusterData1", QStringLiteral("&Cluster Data..."));

    QMenu* window = AddMenu(nullptr, "Window1", QStringLiteral("&Window"));
    QAction* opticalWin = AddItem(window, "OpticalWin", QStringLiteral("&Optical Telescope"));
    connect(opticalWin, &QAction::triggered, this, [this] {
        // telescope_ stays null until CreateTelescopeWindow registers a window, and the item does
        // nothing until then.
        if (telescope_) telescope_->ShowWindow();
    });
    QAction* radioWin = AddItem(window, "RadioWin", QStringLiteral("&Radio Telescope"));
    connect(radioWin, &QAction::triggered, this, [this] {
        if (radioWindow_) radioWindow_->ShowWindow();
    });
    // These entries get their handlers by name: SpectWin and MeasWin through WireTool, and
    // PulsarWin through SetPulsarWindows.
    AddItem(window, "SpectWin", QStringLiteral("&Spectral Classification"));
    AddItem(window, "MeasWin", QStringLiteral("Spectrum &Measuring"));
    AddItem(window, "PulsarWin", QStringLiteral("&Pulsar Analysis"));
    AddItem(window, "SpRsltsWin", QStringLiteral("Observational &Results"));

    QMenu* help = AddMenu(nullptr, "Help1", QStringLiteral("&Help"));
    AddItem(help, "OnHelp1", QStringLiteral("On &Help"), &Exercise::OnHelp);
    // The separators are named so MenuObject can find them and SyncPanel can show or hide them
    // like items.
    help->addSeparator()->setObjectName(QStringLiteral("OnHelpSep"));
    AddItem(help, "Topics1", QStringLiteral("&Topics..."), &Exercise::Topics);
    AddItem(help, "User1", QStringLiteral("&User"), &Exercise::UserHelp);
    help->addSeparator()->setObjectName(QStringLiteral("UserSep"));
    AddItem(help, "AboutthisExercise1", QStringLiteral("&About This Exercise..."), &Exercise::About);
}

void TEnvironment1::FormCreate() {
    // Numbers and dates in Qt's own widgets use "." and "-" whatever the
    // desktop's locale, like every text the core formats.
    QLocale::setDefault(QLocale::c());
    // The pictures and cursors below are read from opts().programFolder. MenusChanged then brings
    // every menu and panel widget into line with the initial state.
    exercise_.Create();
    logoBitmap_ = LoadProgramPicture(opts().logoBitmap);
    // The numbers 5 and 6 are keys into cursors_. A cursor that fails to load is simply absent,
    // and cursor() then returns the arrow.
    LoadCursor(5, "WtXHAIR.CUR");
    LoadCursor(6, "XPXHAIR.CUR");
    MenusChanged();
}

QImage TEnvironment1::LoadProgramPicture(const std::string& name) const {
    // Returns a null image when there is no name, no file service, a failed or empty read, or
    // undecodable data. Every caller checks isNull before drawing.
    if (name.empty() || !services_.files) return {};
    const std::string path = services_.files->resolve(opts().programFolder + name);
    const platform::ReadResult read = services_.files->readFile(path, MaxPictureBytes);
    if (read.code != 0 || read.bytes.empty()) return {};
    QImage image;
    // The cast to int is within range, because readFile is capped at MaxPictureBytes (64 MiB).
    image.loadFromData(read.bytes.data(), static_cast<int>(read.bytes.size()));
    return image;
}

void TEnvironment1::LoadCursor(int number, const std::string& name) {
    if (!services_.files) return;
    const std::string path = services_.files->resolve(opts().programFolder + name);
    const platform::ReadResult read = services_.files->readFile(path, MaxCursorBytes);
    if (read.code != 0 || read.bytes.empty()) return;
    QImage image;
    // On a decode failure no entry is stored, so an earlier cursor with the same number is kept.
    if (!image.loadFromData(read.bytes.data(), static_cast<int>(read.bytes.size()), "CUR")) return;
    const QPoint hot = CursorHotSpot(read.bytes);
    // Replaces any cursor already stored under this number.
    cursors_[number] = QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

QCursor TEnvironment1::cursor(int number) const {
    auto it = cursors_.find(number);
    return it == cursors_.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

void TEnvironment1::CRT1Paint(QPainter& painter) {
    // Clearing to black first is what the opaque-paint attribute set on the display relies on.
    painter.fillRect(QRect(0, 0, DisplayWidth, DisplayHeight), Qt::black);
    switch (displayPhase()) {
        case DisplayPhase::Logo:
            if (!logoBitmap_.isNull()) painter.drawImage(0, 0, logoBitmap_);
            break;
        case DisplayPhase::Title:
            // The title picture is loaded on first need. A failed load leaves it null, so each
            // later paint in this phase tries again.
            if (titleBitmap_.isNull()) titleBitmap_ = LoadProgramPicture(opts().titleBitmap);
            if (!titleBitmap_.isNull()) painter.drawImage(0, 0, titleBitmap_);
            break;
        case DisplayPhase::Running:
            // The first paint in the Running phase starts the panel and frees both start-up
            // pictures. The flag makes this happen once, and it depends on a paint actually
            // occurring.
            if (!runningPainted_) {
                runningPainted_ = true;
                panel_.StartRunning();
                logoBitmap_ = QImage();
                titleBitmap_ = QImage();
            }
            if (panel_.displayedScope() == RadioScope) {
                // The flag is set before loading, so a failed load is not retried and the display
                // stays black.
                if (!radioPictureLoaded_) {
                    radioPictureLoaded_ = true;
                    radioPicture_ = LoadProgramPicture(exercise_.radioOpts().viewPicture);
                }
                // The picture is stretched to the full display rectangle whatever its own size.
                if (!radioPicture_.isNull()) painter.drawImage(QRect(0, 0, DisplayWidth, DisplayHeight), radioPicture_);
            } else if (panel_.displayedScope() != NoScope && !panel_.view().optSwitchOn) {
                // Black with no telescope on the display or the telescope window up.
                DrawDome(painter);
            }
            break;
    }
}

// ---------------------------------------------------------------------------
// ExerciseView

bool TEnvironment1::RunLoginDialog(LoginDialogModel& dialog, LoginRecord& record) {
    // services_.dialogs is dereferenced, so it must be set before any dialog runs.
    TLoginDlg dlg(this, dialog, record, *services_.dialogs);
    return dlg.exec() == QDialog::Accepted;
}

DialogResult TEnvironment1::RunPasswordDialog(PasswordDialogModel& dialog) {
    TPasswordDlg dlg(this, dialog, *services_.dialogs);
    dlg.exec();
    // The outcome comes from the dialog's own result() rather than from exec's return value.
    return dlg.result();
}

bool TEnvironment1::RunOptionsDialog(OptsRec& opts) {
    // The dialog edits opts in place and gets the radio options plus a callback into the exercise
    // for when they are accepted.
    TOptionsDlg dlg(this, &opts, &exercise_.radioOpts(), services_, [this] { exercise_.RadioOptionsAccepted(); });
    return dlg.exec() == QDialog::Accepted;
}

bool TEnvironment1::RunDateTimeDialog(DateTimeDialogModel& dialog) {
    TUTTimeDlg dlg(this, dialog, *services_.dialogs);
    return dlg.exec() == QDialog::Accepted;
}

bool TEnvironment1::RunMountDialog(MountDialogModel& dialog) {
    TMountCDROM dlg(this, dialog, services_, opts().programFolder);
    return dlg.exec() == QDialog::Accepted;
}

void TEnvironment1::RunAboutBox(const std::string& versionText) {
    // The logo is read from disk again, because the cached logoBitmap_ is freed once the exercise
    // runs. It is scaled to fit 96×96 keeping its aspect ratio, so a 192×96 logo becomes 96×48.
    QImage picture = LoadProgramPicture(opts().logoBitmap);
    QPixmap icon;
    if (!picture.isNull()) icon = QPixmap::fromImage(picture.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    TAboutBox box(this, ui::ToQString(versionText), icon);
    box.exec();
}

void TEnvironment1::MenusChanged() {
    SyncPanel();
}

QObject* TEnvironment1::MenuObject(const std::string& name) {
    // Looked up once: the panel is synchronised on every dome tick.
    auto it = menuObjects_.find(name);
    // A cached entry is reused only when it is non-null.
    if (it != menuObjects_.end() && it->second) return it->second;
    const QString objectName = QString::fromStdString(name);
    QObject* found = findChild<QAction*>(objectName);
    // Actions are searched before widgets. A name that matches nothing is not cached and is
    // searched again on every call.
    if (!found) found = findChild<QWidget*>(objectName);
    if (found) menuObjects_[name] = found;
    return found;
}

void TEnvironment1::SyncPanel() {
    const PanelView& v = panel_.view();
    // PanelMenus derives each named item's enabled and visible state from the exercise menus and
    // the panel view. Names that match no object are skipped.
    for (const auto& [name, state] : PanelMenus(exercise_.menus(), v)) {
        QObject* item = MenuObject(name);
        if (auto* action = qobject_cast<QAction*>(item)) {
            action->setEnabled(state.enabled);
            action->setVisible(state.visible);
        } else if (auto* widget = qobject_cast<QWidget*>(item)) {
            widget->setEnabled(state.enabled);
            widget->setVisible(state.visible);
        }
    }

    // Stops after the menu states when the panel widgets are not built yet, since everything below
    // dereferences them.
    if (!OptCntrlSw) return;
    auto check = [this](const char* name, bool on) {
        if (auto* a = qobject_cast<QAction*>(MenuObject(name))) a->setChecked(on);
    };
    check("Access0p4", v.access0p4Checked);
    check("Access1p0", v.access1p0Checked);
    check("Access4p0", v.access4p0Checked);
    check("Radio1", v.radioChecked);
    check("Optical1", v.opticalChecked);
    OpenLEDL->setLit(v.openArrows);
    OpenLEDR->setLit(v.openArrows);
    CloseLEDL->setLit(v.closeArrows);
    CloseLEDR->setLit(v.closeArrows);
    IsOpenLED->setLit(v.isOpenLamp);
    IsClosedLED->setLit(v.isClosedLamp);
    OptCntrlSw->setOn(v.optSwitchOn);
    OptCntrlSw->setText(v.optSwitchOn ? QStringLiteral("On") : QStringLiteral("Off"));
    RadCntrlSw->setOn(v.radSwitchOn);
    RadCntrlSw->setText(v.radSwitchOn ? QStringLiteral("On") : QStringLiteral("Off"));
    // The ID text changes only while Running and only to a non-empty value; otherwise the last
    // text stays.
    if (exercise_.displayPhase() == DisplayPhase::Running && !v.idPanel.empty())
        IDPnl->setText(ui::ToQString(v.idPanel));
    // Starts or stops the dome timer only when the panel's wish differs from its state, so a
    // running timer is not restarted on every sync.
    if (panel_.domeTimerActive() != DomeTimer_.isActive()) {
        if (panel_.domeTimerActive())
            DomeTimer_.start();
        else
            DomeTimer_.stop();
    }
    // The scope timer starts with the panel's current interval only when it is idle. An interval
    // change while it runs takes effect only after it has stopped and been started again.
    if (panel_.scopeTimerActive() && !ScopeTimer_.isActive()) {
        ScopeTimer_.start(panel_.scopeTimerIntervalMs());
    } else if (!panel_.scopeTimerActive()) {
        ScopeTimer_.stop();
    }
}

void TEnvironment1::Access(int scope) {
    panel_.Access(scope);
    SyncPanel();
    // The displayed scope may change, so the display is repainted as well.
    Repaint();
}

void TEnvironment1::DomeTimerTimer() {
    // Each tick advances the panel first. The sync that follows may stop this timer when the panel
    // no longer wants it.
    panel_.DomeTimerTick();
    SyncPanel();
}

void TEnvironment1::ScopeTimerTimer() {
    panel_.ScopeTimerTick();
    SyncPanel();
}

// Paints in layers: the sky box, 240 pixels wide and centred, first; then the red walls over
// everything outside the slit of width 2 × half and over the bottom 50-pixel band; then olive
// outlines and rivets. With half = 60 the slit runs from centre−60 to centre+60, and only that
// part of the sky box shows.
void TEnvironment1::DrawDome(QPainter& painter) {
    const int w = DisplayWidth, h = DisplayHeight;
    const int centre = w / 2;
    const int half = panel_.SlitHalfWidth();
    const QColor darkRed(96, 16, 12), olive(128, 128, 0);
    // The sky through the slit: the naked-eye view, stretched into its box.
    painter.fillRect(QRect(centre - 120, 1, 240, h - 51), Qt::black);
    DrawDomeSky(painter, QRect(centre - 120, 1, 240, h - 51));
    painter.fillRect(QRect(0, 0, centre - half, h), darkRed);
    painter.fillRect(QRect(centre + half, 0, w - centre - half, h), darkRed);
    painter.fillRect(QRect(centre - half, h - 50, 2 * half, 50), darkRed);
    QPen pen(olive, 2);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawLine(centre - half, 1, centre - half, h - 50);
    painter.drawLine(centre + half, 1, centre + half, h - 50);
    painter.drawRect(QRect(1, 1, w - 2, h - 2));
    painter.drawLine(0, h - 50, w, h - 50);
    painter.drawLine(0, h - 30, w, h - 30);
    painter.setBrush(olive);
    for (int x = 20; x < w; x += 40) painter.drawEllipse(QPoint(x, h - 30), 3, 3);
    for (int y = 20; y < h - 50; y += 40) {
        painter.drawEllipse(QPoint(centre - half, y), 3, 3);
        painter.drawEllipse(QPoint(centre + half, y), 3, 3);
    }
    // Resets the brush so later painting with this painter is not filled olive.
    painter.setBrush(Qt::NoBrush);
}

void TEnvironment1::SetTelescopeWindow(observatory::TObsrvtry* window) { telescope_ = window; }

std::unique_ptr<observatory::TObsrvtry> CreateTelescopeWindow(platform::Services& services, TEnvironment1& main) {
    observatory::TelescopeWindowLinks links;
    links.refreshClock = [&main] { main.RefreshSkyClock(); };
    links.closeConfirmed = [&main] { return main.exercise().closeConfirmed(); };
    links.hidden = [&main] {
        // Closing the window switches the optical control off.
        if (main.panel().view().optSwitchOn) main.panel().SetOpticalSwitch(false);
        main.exercise().MakePreferencesReachable();
        main.MenusChanged();
    };
    links.releaseInstruments = [&main] { return main.ReleaseInstruments(); };
    links.logComponent = [&main](const std::string& text) {
        if (LogFileObj* log = main.exercise().log()) log->WriteComponent(text);
    };
    links.timeChanged = [&main] { return main.exercise().timeChanged(); };
    links.clearTimeChanged = [&main] { main.exercise().clearTimeChanged(); };
    // Instrument 0 opens a CCD camera, 1 the photometer and 2 the spectrometer. Any other number,
    // a missing telescope window or a missing instrument window returns false.
    links.openInstrument = [&services, &main](int instrument) {
        observatory::TObsrvtry* scope = main.telescopeWindow();
        if (!scope) return false;
        if (instrument == 1) {
            photometry::TPhotometer* photometer = main.photometerWindow();
            if (!photometer) return false;
            photometer->OpenFor();
            return true;
        }
        if (instrument == 2) {
            spectroscopy::TSpectrometer* spectrometer = main.spectrometerWindow();
            if (!spectrometer) return false;
            spectrometer->OpenFor();
            return true;
        }
        if (instrument != 0) return false;
        ccd::CameraContext context;
        context.log = main.exercise().log();
        context.observers = main.exercise().loginRecord().names;
        context.objectId = main.exercise().objectId();
        context.userFolder = main.opts().usersFolder;
        context.helpChooser = main.helpChooser();
        context.helpViewer = main.helpViewer();
        context.journal = &main.journal();
        // The scope is passed as both host and parent, which makes each camera a child of the
        // telescope window; the close-query step below relies on this.
        ccd::OpenCCDCamera(*scope, services, main.opts(), context, scope);
        return true;
    };
    links.objectIdentified = [&main](const observatory::Identified& id, bool finderView) {
        if (main.catalogs()) main.referenceTools().CatalogObject(*main.catalogs(), id, finderView);
    };
    auto window = std::make_unique<observatory::TObsrvtry>(services, main.opts(), main.skyClock(), links);
    // Registered before returning, so the Window menu and the instrument callbacks can reach it at
    // once.
    main.SetTelescopeWindow(window.get());
    // The cameras the telescope window opened (each its child).
    QPointer<observatory::TObsrvtry> scope = window.get();
    // Through the QPointer, the list is empty once the telescope window is gone, so both close
    // steps then do nothing.
    auto cameras = [scope] {
        return scope ? scope->findChildren<ccd::TCCDCam*>(Qt::FindDirectChildrenOnly) : QList<ccd::TCCDCam*>();
    };
    // The query asks each camera in turn and stops at the first refusal. The second callback
    // closes every camera without asking.
    main.exercise().SetCloseQueryStep(RecordKeeper::Camera,
                                      {[cameras] {
                                           for (ccd::TCCDCam* cam : cameras())
                                               if (!cam->ReleaseQuery()) return false;
                                           return true;
                                       },
                                       [cameras] {
                                           for (ccd::TCCDCam* cam : cameras()) cam->CloseWithoutQuestion();
                                       }});
    return window;
}

photometry::TPhotometer* CreatePhotometerWindow(platform::Services& services, TEnvironment1& main,
                                                observatory::TObsrvtry& scope) {
    photometry::PhotometerLinks links;
    links.logComponent = [&main](const std::string& text) {
        if (LogFileObj* log = main.exercise().log()) log->WriteComponent(text);
    };
    links.exerciseId = [&main] { return main.exercise().objectId(); };
    links.record = [&main](const std::string& id, double time, const std::function<void(photometry::ObsResult&)>& fill) {
        return main.resultsWindow().Record(id, time, fill);
    };
    links.shown = [&main](bool shown) {
        main.panel().InstrumentShown(PanelInstrument::Photometer, shown);
        main.MenusChanged();
    };
    links.idInUse = [&main](const std::string& id) { return main.results().HasEntry(id); };
    links.journal = &main.journal();
    // Owned by the scope as its Qt child, so it is destroyed with the telescope window. Qt::Window
    // still gives it its own top-level frame, and the caller gets a non-owning pointer.
    auto* window = new photometry::TPhotometer(services, main.opts(), scope, std::move(links), &scope);
    window->setWindowFlag(Qt::Window);
    QPointer<photometry::TPhotometer> w = window;
    // Through the QPointer, a destroyed photometer counts as released and its close step does
    // nothing.
    main.exercise().SetCloseQueryStep(RecordKeeper::Photometer, {[w] { return !w || w->ReleaseQuery(); },
                                                                 [w] {
                                                                     if (w) w->CloseWithoutQuestion();
                                                                 }});
    scope.SetPhotometerAcceptance(&window->photometer());
    main.SetPhotometerWindow(window);
    return window;
}

spectroscopy::TSpectrometer* CreateSpectrometerWindow(platform::Services& services, TEnvironment1& main,
                                                      observatory::TObsrvtry& scope) {
    spectroscopy::SpectrometerLinks links;
    links.logComponent = [&main](const std::string& text) {
        if (LogFileObj* log = main.exercise().log()) log->WriteComponent(text);
    };
    links.exerciseId = [&main] { return main.exercise().objectId(); };
    links.shown = [&main](bool shown) {
        main.panel().InstrumentShown(PanelInstrument::Spectrometer, shown);
        main.MenusChanged();
    };
    links.journal = &main.journal();
    // Same ownership and close-step pattern as the photometer: a child of the scope, shown as its
    // own window, with its pointer handed to main.
    auto* window = new spectroscopy::TSpectrometer(services, main.opts(), scope, std::move(links), &scope);
    window->setWindowFlag(Qt::Window);
    QPointer<spectroscopy::TSpectrometer> w = window;
    main.exercise().SetCloseQueryStep(RecordKeeper::Spectrometer, {[w] { return !w || w->ReleaseQuery(); },
                                                                   [w] {
                                                                       if (w) w->CloseWithoutQuestion();
                                                                   }});
    scope.SetSpectrometerAcceptance(&window->spectrometer());
    main.SetSpectrometerWindow(window);
    return window;
}

std::unique_ptr<radio::TRadioLab> CreateRadioWindow(platform::Services& services, TEnvironment1& main) {
    radio::RadioWindowLinks links;
    links.refreshClock = [&main] { main.RefreshSkyClock(); };
    links.closeConfirmed = [&main] { return main.exercise().closeConfirmed(); };
    links.hidden = [&main] {
        // Closing the window switches the radio control off.
        if (main.panel().view().radSwitchOn) main.panel().SetRadioSwitch(false);
        main.exercise().MakePreferencesReachable();
        main.MenusChanged();
    };
    links.activated = [&main] {
        main.panel().RadioWindowActivated();
        main.MenusChanged();
    };
    links.logComponent = [&main](const std::string& text) {
        if (LogFileObj* log = main.exercise().log()) log->WriteComponent(text);
    };
    links.focusMain = [&main] {
        main.raise();
        main.activateWindow();
    };
    // An empty object id is reported as "UNKNOWN".
    links.exerciseId = [&main] { return main.exercise().objectId().empty() ? std::string("UNKNOWN") : main.exercise().objectId(); };
    // Yields nullptr while no telescope window exists.
    links.hotListWindow = [&main]() -> observatory::THotListForm1* {
        return main.telescopeWindow() ? &main.telescopeWindow()->hotListForm() : nullptr;
    };
    links.about = [&main](const std::string& version) { main.RunAboutBox(version); };
    // These pulsar callbacks do nothing while no pulsar windows exist.
    links.openReceiver = [&main] {
        if (main.pulsarWindows()) main.pulsarWindows()->OpenReceiver();
    };
    links.attachmentChanged = [&main](const radio::PulsarRecord* record, Extended distance) {
        if (main.pulsarWindows()) main.pulsarWindows()->AttachmentChanged(record, distance);
    };
    links.showPulsarList = [&main] {
        if (main.pulsarWindows()) main.pulsarWindows()->ShowPulsarList();
    };
    links.saveRecordedData = [&main] {
        if (main.pulsarWindows()) main.pulsarWindows()->SaveRecordedData();
    };
    auto window = std::make_unique<radio::TRadioLab>(services, main.exercise().radioOpts(), main.opts(),
                                                     main.skyClock(), links);
    main.SetRadioWindow(window.get());
    // Linked to the pulsar windows only if they were created already.
    if (main.pulsarWindows()) main.pulsarWindows()->SetRadioWindow(window.get());
    return window;
}

std::unique_ptr<radio::PulsarWindows> CreatePulsarWindows(platform::Services& services, TEnvironment1& main) {
    radio::PulsarWindowLinks links;
    links.julianDate = [&main] {
        // Refreshes the sky clock first, so the Julian date reflects the exercise's current
        // observation time.
        main.RefreshSkyClock();
        return main.skyClock().JulianDate();
    };
    links.exerciseId = [&main] {
        return main.exercise().objectId().empty() ? std::string("UNKNOWN") : main.exercise().objectId();
    };
    links.runSpreadsheet = [&main] { main.exercise().Spreadsheet(); };
    links.journal = &main.journal();
    links.focusMain = [&main] {
        main.raise();
        main.activateWindow();
    };
    links.programFolder = [&main] { return main.opts().programFolder; };
    links.userFolder = [&main] { return main.opts().usersFolder; };
    links.table = [&main] { return main.exercise().loginRecord().table; };
    links.students = [&main] {
        const auto& names = main.exercise().loginRecord().names;
        return std::vector<std::string>(names.begin(), names.end());
    };
    links.loginFolder = [&main] { return main.exercise().loginRecord().userFolder; };
    links.analysisVisible = [&main](bool shown) {
        main.exercise().PulsarAnalysisShown(shown);
        main.MenusChanged();
    };
    links.resultsChanged = [&main](bool review, bool save) {
        main.exercise().PulsarResultsChanged(review, save);
        main.MenusChanged();
    };
    auto windows = std::make_unique<radio::PulsarWindows>(services, main.exercise().radioOpts(), links, true);
    main.SetPulsarWindows(windows.get());
    QPointer<radio::PulsarWindows> w = windows.get();
    // Both steps only ask and have no closing action. Each passes once the pulsar windows are
    // gone.
    main.exercise().SetCloseQueryStep(RecordKeeper::PulsarRecording, {[w] { return !w || w->RecordingEndQuery(); }, {}});
    main.exercise().SetCloseQueryStep(RecordKeeper::PulsarMeasurements,
                                      {[w] { return !w || w->MeasurementsEndQuery(); }, {}});
    return windows;
}

void TEnvironment1::SetPulsarWindows(radio::PulsarWindows* windows) {
    pulsarWindows_ = windows;
    // Each action calls through pulsarWindows_ at trigger time, so it does nothing while that
    // pointer is null. Both the Tools command and the Window entry open the analysis.
    auto on = [this](const char* name, void (radio::PulsarWindows::*command)()) {
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, [this, command] {
                if (pulsarWindows_) (pulsarWindows_->*command)();
            });
    };
    on("AnalyzePulsarData1", &radio::PulsarWindows::ShowAnalysis);
    on("PulsarWin", &radio::PulsarWindows::ShowAnalysis);
    on("ReviewMeasurements1", &radio::PulsarWindows::ReviewMeasurements);
    on("SaveMeasurements1", &radio::PulsarWindows::SaveMeasurements);
    on("ClearMeasurementList1", &radio::PulsarWindows::ClearMeasurements);
}

// Callers refresh before reading skyClock(), as the pulsar Julian-date link does.
void TEnvironment1::RefreshSkyClock() { skyClock_ = exercise_.ObservationNow(); }

void TEnvironment1::TakeTelescope(int index) {
    if (telescope_) telescope_->TakeTelescope(index);
}

void TEnvironment1::ResetTelescope() {
    if (telescope_) telescope_->ResetTelescope();
}

void TEnvironment1::ShowTelescopeWindow(bool show) {
    if (!telescope_) return;
    if (show)
        telescope_->ShowWindow();
    else
        telescope_->HideWindow();
}

bool TEnvironment1::TelescopeWindowVisible() { return telescope_ && telescope_->isVisible(); }

void TEnvironment1::ExitTelescopeWindow() {
    if (telescope_) telescope_->HideWindow();
}

bool TEnvironment1::ReleaseInstruments() { return exercise_.ReleaseTelescopeInstruments(); }

void TEnvironment1::CloseExerciseWindows() {
    // The instruments have answered and closed already.
    if (telescope_) telescope_->close();
    if (radioWindow_) radioWindow_->close();
    if (pulsarWindows_) pulsarWindows_->CloseAll();
    // The tools, lists and help windows go with the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->hide();
}

void TEnvironment1::ShowRadioWindow(bool show) {
    if (!radioWindow_) return;
    if (!show) {
        radioWindow_->HideWindow();
        return;
    }
    // A catalog that cannot serve takes the radio telescope out of this run
    // and nothing else: results, hot list and options stay.
    if (!radioWindow_->ShowWindow()) panel_.RadioUnavailable();
}

void TEnvironment1::ResetRadioTime() {
    if (radioWindow_) radioWindow_->ReSetTime();
}

bool TEnvironment1::PreferencesBlockingWindowVisible() {
    return TelescopeWindowVisible() || (radioWindow_ && radioWindow_->isVisible());
}

void TEnvironment1::Repaint() {
    if (CRT1) CRT1->update();
}

// Keeps a count of nested busy calls. Each true pushes a wait cursor and each false pops one; a
// false at count zero is ignored. For example, true, true, false leaves the wait cursor on.
void TEnvironment1::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

void TEnvironment1::closeEvent(QCloseEvent* event) {
    // If the exercise's close query refuses, the event is ignored and the window stays open.
    // Otherwise the exercise closes before the application is asked to quit.
    if (!exercise_.CloseQuery()) {
        event->ignore();
        return;
    }
    exercise_.Close();
    event->accept();
    if (requestQuit) requestQuit();
}

void TEnvironment1::changeEvent(QEvent* event) {
    // A window manager that offers maximising anyway is refused.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    // The state change is still passed to the base class after the maximised bit is cleared.
    QMainWindow::changeEvent(event);
}

}  // namespace qnr::app
