#include "app/win/OptionsDlgs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/win/DialogWidgets.h"
#include "ui/Latin1.h"

namespace qnr::app {

namespace {

using ui::ToLatin1;
using ui::ToQString;

// Password edits show "#" for each character.
class HashPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter) return '#';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void HashEcho(QLineEdit* edit) {
    auto* style = new HashPasswordStyle;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

QCheckBox* Box(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QCheckBox(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A group of radio buttons named group + index.
QButtonGroup* RadioGroup(QWidget* parent, QBoxLayout* into, const char* name, const char* title,
                         std::initializer_list<const char*> items, bool across = false) {
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    QBoxLayout* layout = across ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    if (across) layout->setContentsMargins(6, 2, 6, 2);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name) + QStringLiteral("Buttons"));
    int i = 0;
    for (const char* item : items) {
        auto* r = new QRadioButton(QString::fromLatin1(item), box);
        r->setObjectName(QString::fromLatin1(name) + QString::number(i));
        group->addButton(r, i++);
        layout->addWidget(r);
    }
    into->addWidget(box);
    return group;
}

std::string Text(const QLineEdit* e) { return ToLatin1(e->text()); }

}  // namespace

// ---------------------------------------------------------------------------

TPasswordDlg1::TPasswordDlg1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PasswordDlg1"));
    setWindowTitle(QStringLiteral("Confirm Password Change"));
    Password = Edit(this, "Password", 16);
    HashEcho(Password);
    auto* ok = Button(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = Button(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Re-enter new password:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    top->addWidget(label);
    top->addWidget(Password);
    top->addLayout(ButtonRow({ok, cancel}));
    Password->setFocus();
}

std::string TPasswordDlg1::entry() const { return Text(Password); }

// ---------------------------------------------------------------------------

TStationDlg::TStationDlg(QWidget* parent, SiteBlock& site, platform::Dialogs& dialogs)
    : QDialog(parent), site_(site), dialogs_(dialogs), model_(site) {
    setObjectName(QStringLiteral("StationDlg"));
    setWindowTitle(QStringLiteral("Site Parameters"));
    LocEd = Edit(this, "LocEd", static_cast<int>(StationDialogModel::MaxName));
    LocEd->setText(ToQString(model_.name));
    LocEd->setMinimumWidth(300);

    auto angleRow = [&](const char* prefix, QLineEdit*& deg, QLineEdit*& min, QLineEdit*& sec,
                        const std::string& d, const std::string& m, const std::string& s) {
        auto* row = new QHBoxLayout;
        deg = Edit(this, (std::string(prefix) + "DegEd").c_str(), 4);
        min = Edit(this, (std::string(prefix) + "MinEd").c_str(), 3);
        sec = Edit(this, (std::string(prefix) + "SecEd").c_str(), 6);
        deg->setText(ToQString(d));
        min->setText(ToQString(m));
        sec->setText(ToQString(s));
        for (auto* e : {deg, min, sec}) e->setMaximumWidth(60);
        row->addWidget(deg);
        row->addWidget(new QLabel(QStringLiteral("\u00b0"), this));
        row->addWidget(min);
        row->addWidget(new QLabel(QStringLiteral("'"), this));
        row->addWidget(sec);
        row->addWidget(new QLabel(QStringLiteral("\""), this));
        return row;
    };
    auto* lonRow = angleRow("Lon", LonDegEd, LonMinEd, LonSecEd, model_.lonDeg, model_.lonMin, model_.lonSec);
    auto* ew = RadioGroup(this, lonRow, "EWGrp", "", {"East", "West"}, true);
    ew->button(model_.east ? 0 : 1)->setChecked(true);
    EastBtn = qobject_cast<QRadioButton*>(ew->button(0));
    auto* latRow = angleRow("Lat", LatDegEd, LatMinEd, LatSecEd, model_.latDeg, model_.latMin, model_.latSec);
    auto* ns = RadioGroup(this, latRow, "NSGrp", "", {"North", "South"}, true);
    ns->button(model_.north ? 0 : 1)->setChecked(true);
    NorthBtn = qobject_cast<QRadioButton*>(ns->button(0));

    UtLtEd = Edit(this, "UtLtEd", 8);
    UtLtEd->setText(ToQString(model_.utMinusLocal));
    AltEd = Edit(this, "AltEd", 10);
    AltEd->setText(ToQString(model_.altitude));
    HorzEd = Edit(this, "HorzEd", 8);
    HorzEd->setText(ToQString(model_.horizon));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Site &Name:"), LocEd);
    auto* lonLabel = new QLabel(QStringLiteral("&Longitude:"), this);
    lonLabel->setBuddy(LonDegEd);
    form->addRow(lonLabel, lonRow);
    auto* latLabel = new QLabel(QStringLiteral("L&atitude:"), this);
    latLabel->setBuddy(LatDegEd);
    form->addRow(latLabel, latRow);
    form->addRow(QStringLiteral("&UT - Local Std. Time (hours):"), UtLtEd);
    form->addRow(QStringLiteral("Al&titude (metres):"), AltEd);
    form->addRow(QStringLiteral("&Horizon Altitude (degrees):"), HorzEd);

    auto* ok = Button(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = Button(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TStationDlg::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(ButtonRow({ok, cancel}));
}

void TStationDlg::OKBtnClick() {
    model_.name = Text(LocEd);
    model_.lonDeg = Text(LonDegEd);
    model_.lonMin = Text(LonMinEd);
    model_.lonSec = Text(LonSecEd);
    model_.east = EastBtn->isChecked();
    model_.latDeg = Text(LatDegEd);
    model_.latMin = Text(LatMinEd);
    model_.latSec = Text(LatSecEd);
    model_.north = NorthBtn->isChecked();
    model_.utMinusLocal = Text(UtLtEd);
    model_.altitude = Text(AltEd);
    model_.horizon = Text(HorzEd);
    if (model_.Ok(site_, dialogs_)) accept();
}

// ---------------------------------------------------------------------------

TScopeDataDlg::TScopeDataDlg(QWidget* parent, OptsRec& opts, platform::Dialogs& dialogs)
    : QDialog(parent), opts_(opts), dialogs_(dialogs), model_(opts) {
    setObjectName(QStringLiteral("ScopeDataDlg"));
    setWindowTitle(QStringLiteral("Telescope Parameters"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(BuildPage(0), QStringLiteral("0.4m (16\")"));
    PageControl1->addTab(BuildPage(1), QStringLiteral("1.0m (40\")"));
    PageControl1->addTab(BuildPage(2), QStringLiteral("4.0m (160\")"));

    auto* ok = Button(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = Button(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TScopeDataDlg::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addWidget(PageControl1);
    top->addLayout(ButtonRow({ok, cancel}));
}

QWidget* TScopeDataDlg::BuildPage(int index) {
    static const char* const pageNames[3] = {"Scope1", "Scope2", "Scope3"};
    static const char* const nameEds[3] = {"NameEd1", "NameEd2", "NameEd3"};
    static const char* const flEds[3] = {"FLEd1", "FlEd2", "FlEd3"};
    const auto& p = model_.pages[index];
    PageEdits& e = edits_[index];
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(pageNames[index]));
    auto* form = new QFormLayout;
    auto make = [&](QLineEdit*& edit, const char* name, const std::string& text, int maxLength, const char* label) {
        edit = Edit(page, name, maxLength);
        edit->setText(ToQString(text));
        form->addRow(QString::fromLatin1(label), edit);
    };
    make(e.name, nameEds[index], p.name, 40, "&Name:");
    e.name->setMinimumWidth(280);
    make(e.scopeFactor, "SFctrEd", p.scopeFactor, 12, "&Scope Factor (mag):");
    make(e.finderFactor, "FFctrEd", p.finderFactor, 12, "&Finder Factor (mag):");
    make(e.aperture, "ApEd", p.aperture, 12, "&Aperture (mm):");
    make(e.focalLength, flEds[index], p.focalLength, 12, "Focal &Length (mm):");
    make(e.seeing, "SeeEd", p.seeing, 12, "S&eeing Disk (arcsec):");
    if (index > 0) {
        make(e.availability, "AvailEd", p.availability, 8, "Availability (0.0 - 1.0):");
        make(e.reapply, "ReapEd", p.reapplyWait, 5, "Reapply Wait (1 - 255 minutes):");
        make(e.minAlloc, "MinEd", p.minAllocation, 5, "Min. Allocation (1 - 255 uses):");
        make(e.maxAlloc, "MaxEd", p.maxAllocation, 5, "Max. Allocation (1 - 255 uses):");
    }
    auto* layout = new QVBoxLayout(page);
    if (index == 0) {
        auto* label = new QLabel(QStringLiteral("Default Telescope - Always Available"), page);
        label->setObjectName(QStringLiteral("DefaultLbl"));
        layout->addWidget(label);
    }
    layout->addLayout(form);
    auto* site = Button(page, "SitePrmBtn", QStringLiteral("S&ite Parameters..."));
    connect(site, &QPushButton::clicked, this, [this, index] {
        TStationDlg dlg(this, model_.pages[index].site, dialogs_);
        dlg.exec();
    });
    layout->addLayout(ButtonRow({site}));
    layout->addStretch();
    return page;
}

void TScopeDataDlg::ReadPage(int index) {
    auto& p = model_.pages[index];
    const PageEdits& e = edits_[index];
    p.name = Text(e.name);
    p.scopeFactor = Text(e.scopeFactor);
    p.finderFactor = Text(e.finderFactor);
    p.aperture = Text(e.aperture);
    p.focalLength = Text(e.focalLength);
    p.seeing = Text(e.seeing);
    if (index == 0) return;
    p.availability = Text(e.availability);
    p.reapplyWait = Text(e.reapply);
    p.minAllocation = Text(e.minAlloc);
    p.maxAllocation = Text(e.maxAlloc);
}

void TScopeDataDlg::OKBtnClick() {
    for (int i = 0; i < 3; ++i) ReadPage(i);
    if (model_.Ok(opts_, dialogs_)) accept();
}

// ---------------------------------------------------------------------------

TFileOptsDlg::TFileOptsDlg(QWidget* parent, OptsRec& opts, platform::Services& services)
    : QDialog(parent), opts_(opts), services_(services), model_(opts) {
    setObjectName(QStringLiteral("FileOptsDlg"));
    setWindowTitle(QStringLiteral("File Name Options"));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    QFormLayout* forms[6] = {};
    for (int i = 0; i < 6; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(FileOptionPages[i]));
        forms[i] = new QFormLayout(page);
        tabs->addTab(page, QString::fromLatin1(FileOptionPageCaptions[i]));
    }
    const auto& fields = FileOptionFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        auto* e = Edit(this, f.edit, static_cast<int>(f.capacity));
        e->setText(ToQString(model_.texts[i]));
        e->setMinimumWidth(f.capacity > 71 ? 360 : 200);
        if (std::string(f.edit) == "SpShtEd") e->setToolTip(QStringLiteral("Leave blank to use system associated processor for .CSV"));
        e->installEventFilter(this);
        edits_[e] = f.edit;
        forms[f.page]->addRow(QString::fromLatin1(f.label), e);
    }
    forms[4]->addRow(new QLabel(QStringLiteral("(Double-Click a Folder or File to Browse)"), this));
    forms[2]->addRow(new QLabel(QStringLiteral("(Double-Click to Browse)"), this));

    auto* ok = Button(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = Button(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TFileOptsDlg::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabs);
    top->addLayout(ButtonRow({ok, cancel}));
}

bool TFileOptsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto it = edits_.find(edit);
        if (it != edits_.end() && services_.chooser && services_.dialogs) {
            std::string* text = model_.Text(it->second);
            *text = Text(edit);
            if (model_.Browse(it->second, opts_.programFolder, *services_.chooser, *services_.dialogs))
                edit->setText(ToQString(*text));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFileOptsDlg::OKBtnClick() {
    for (const auto& [edit, name] : edits_) *model_.Text(name) = Text(edit);
    model_.Ok(opts_);
    accept();
}

// ---------------------------------------------------------------------------

TRadioFlDlg::TRadioFlDlg(QWidget* parent, radio::RadioOptsRec& radio)
    : QDialog(parent), radio_(radio), model_(radio) {
    setObjectName(QStringLiteral("RadioFlDlg"));
    setWindowTitle(QStringLiteral("Radio File Options"));
    const int max = static_cast<int>(radio::RadioFilesDialogModel::MaxName);
    auto group = [&](const char* title, std::initializer_list<std::tuple<QLineEdit**, const char*, const char*,
                                                                         const std::string*>> rows) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* form = new QFormLayout(box);
        for (const auto& [slot, name, label, text] : rows) {
            *slot = Edit(box, name, max);
            (*slot)->setText(ToQString(text->substr(0, static_cast<std::size_t>(max))));
            form->addRow(QString::fromLatin1(label), *slot);
        }
        return box;
    };
    auto* top = new QVBoxLayout(this);
    top->addWidget(group("&Bitmap Files", {{&ViewEd, "ViewEd", "Telescope View", &model_.view}}));
    top->addWidget(group("&Data Files", {{&PlsrEd, "PlsrEd", "Pulsar Data:", &model_.pulsarData},
                                         {&HtLstEd, "HtLstEd", "\"Hot\" List:", &model_.hotList}}));
    top->addWidget(group("&Help Files", {{&MnHlpEd, "MnHlpEd", "Main Help List:", &model_.mainHelp},
                                         {&AnalHlpEd, "AnalHlpEd", "Analysis Help List:", &model_.analysisHelp},
                                         {&PLstHlpEd, "PLstHlpEd", "Plsr List Help List:", &model_.pulsarListHelp},
                                         {&UsrHlpEd, "UsrHlpEd", "User Help File:", &model_.userHelp},
                                         {&RmdrEd, "RmdrEd", "Reminder File:", &model_.reminder}}));
    auto* ok = Button(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = Button(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TRadioFlDlg::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    top->addLayout(ButtonRow({ok, cancel}));
    ViewEd->setFocus();
    ViewEd->selectAll();
}

void TRadioFlDlg::OKBtnClick() {
    model_.view = Text(ViewEd);
    model_.pulsarData = Text(PlsrEd);
    model_.hotList = Text(HtLstEd);
    model_.mainHelp = Text(MnHlpEd);
    model_.analysisHelp = Text(AnalHlpEd);
    model_.pulsarListHelp = Text(PLstHlpEd);
    model_.userHelp = Text(UsrHlpEd);
    model_.reminder = Text(RmdrEd);
    model_.Ok(radio_);
    accept();
}

// ---------------------------------------------------------------------------

TRadiOptsDlg::TRadiOptsDlg(QWidget* parent, radio::RadioOptsRec& radio, platform::Dialogs& dialogs)
    : QDialog(parent), radio_(radio), saved_(radio), dialogs_(dialogs) {
    setObjectName(QStringLiteral("RadiOptsDlg"));
    setWindowTitle(QStringLiteral("Radio Simulation Options"));

    auto* switches = new QVBoxLayout;
    SlewBox = Box(this, "SlewBox", "Limit Slewing");
    FastSlwBox = Box(this, "FastSlwBox", "Fast Slewing");
    PlsrPlotBox = Box(this, "PlsrPlotBox", "Plot Pulsar Positions");
    HtObjFlBox = Box(this, "HtObjFlBox", "Write Hot List File");
    HLPosBox = Box(this, "HLPosBox", "Exact Pos for Hot List");
    SoundOptBox = Box(this, "SoundOptBox", "Sound Features");
    TestModeBox = Box(this, "TestModeBox", "Test Mode");
    AccessPlsrBox = Box(this, "AccessPlsrBox", "Access Pulsar List");
    for (auto* b : {SlewBox, FastSlwBox, PlsrPlotBox, HtObjFlBox, HLPosBox, SoundOptBox, TestModeBox, AccessPlsrBox})
        switches->addWidget(b);
    switches->addStretch();

    auto* groups = new QVBoxLayout;
    ScopeGrp = RadioGroup(this, groups, "ScopeGrp", "&Telescope Type",
                          {"Fully Steerable", "Transit Only", "Arecibo (Near Zenith)"});
    IDGrp = RadioGroup(this, groups, "IDGrp", "Pulsar &Identification",
                       {"Do Not Identify Pulsar", "Use B1950 Name", "Use J2000 Name"});

    auto* form = new QFormLayout;
    auto make = [&](QLineEdit*& edit, const char* name, const char* label, const char* hint, int maxLength = 32767) {
        edit = Edit(this, name, maxLength, hint);
        edit->setMinimumWidth(80);
        edit->setMaximumWidth(110);
        form->addRow(QString::fromLatin1(label), edit);
    };
    make(HorzEd, "HorzEd", "&Horizon Limit (deg):", "Limiting height above horizon (in degrees).");
    make(ApertureEd, "ApertureEd", "&Aperture (m):", "Effective Antenna Aperture in Meters");
    make(SlwTmrEd, "SlwTmrEd", "S&lew Increment (arcsec):", "Slew Increment in ArcSecs ");
    make(SyncEd, "SyncEd", "Sound S&ync Factor:", "See Documentation Before Changing!", 9);
    make(FreqEd, "FreqEd", "Sample &Rate (Hz):", "Sample Rate (Hz) for generated sound - see Documentation.", 9);
    make(GainEd, "GainEd", "Receiver &Gain:", "Adjust value to \"tune\" overall receiver gain.");
    make(NoiseEd, "NoiseEd", "&Background:", "Adjust value to vary the background level.");
    make(BeamEd, "BeamEd", "Bea&m Width (deg):", "Beam width in Degs.  (0 -> Use calculated HPBW)");
    make(TempEd, "TempEd", "Detector T&emp. (K):", "Effective Temperature of Detector System (K)");

    auto* body = new QHBoxLayout;
    body->addLayout(switches);
    body->addLayout(groups);
    body->addLayout(form);

    auto* files = Button(this, "FilesBtn", QStringLiteral("&Files..."));
    auto* site = Button(this, "SiteBtn", QStringLiteral("&Site..."));
    auto* ok = Button(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = Button(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(files, &QPushButton::clicked, this, &TRadiOptsDlg::FilesBtnClick);
    connect(site, &QPushButton::clicked, this, &TRadiOptsDlg::SiteBtnClick);
    connect(ok, &QPushButton::clicked, this, &TRadiOptsDlg::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TRadiOptsDlg::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body);
    auto* row = new QHBoxLayout;
    row->addWidget(files);
    row->addWidget(site);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    top->addLayout(row);
    Fill();
    HorzEd->setFocus();
    HorzEd->selectAll();
}

void TRadiOptsDlg::Fill() {
    const radio::RadioOptionsDialogModel m(radio_);
    SlewBox->setChecked(m.limitSlewing);
    FastSlwBox->setChecked(m.fastSlewing);
    PlsrPlotBox->setChecked(m.plotPulsars);
    HtObjFlBox->setChecked(m.writeHotList);
    HLPosBox->setChecked(m.exactPosition);
    SoundOptBox->setChecked(m.soundFeatures);
    TestModeBox->setChecked(m.testMode);
    AccessPlsrBox->setChecked(m.accessPulsarList);
    if (auto* b = ScopeGrp->button(m.telescopeType)) b->setChecked(true);
    if (auto* b = IDGrp->button(m.pulsarIdentification)) b->setChecked(true);
    HorzEd->setText(ToQString(m.horizon));
    ApertureEd->setText(ToQString(m.aperture));
    SlwTmrEd->setText(ToQString(m.slewRate));
    FreqEd->setText(ToQString(m.sampleRate));
    NoiseEd->setText(ToQString(m.background));
    SyncEd->setText(ToQString(m.sync));
    GainEd->setText(ToQString(m.gain));
    BeamEd->setText(ToQString(m.beam));
    TempEd->setText(ToQString(m.temperature));
}

void TRadiOptsDlg::OKBtnClick() {
    radio::RadioOptionsDialogModel m(radio_);
    m.limitSlewing = SlewBox->isChecked();
    m.fastSlewing = FastSlwBox->isChecked();
    m.plotPulsars = PlsrPlotBox->isChecked();
    m.writeHotList = HtObjFlBox->isChecked();
    m.exactPosition = HLPosBox->isChecked();
    m.soundFeatures = SoundOptBox->isChecked();
    m.testMode = TestModeBox->isChecked();
    m.accessPulsarList = AccessPlsrBox->isChecked();
    m.telescopeType = std::max(0, ScopeGrp->checkedId());
    m.pulsarIdentification = std::max(0, IDGrp->checkedId());
    m.horizon = Text(HorzEd);
    m.aperture = Text(ApertureEd);
    m.slewRate = Text(SlwTmrEd);
    m.sampleRate = Text(FreqEd);
    m.background = Text(NoiseEd);
    m.sync = Text(SyncEd);
    m.gain = Text(GainEd);
    m.beam = Text(BeamEd);
    m.temperature = Text(TempEd);
    if (m.Ok(radio_, dialogs_)) accept();
}

void TRadiOptsDlg::reject() {
    radio_ = saved_;
    QDialog::reject();
}

void TRadiOptsDlg::FilesBtnClick() {
    TRadioFlDlg dlg(this, radio_);
    dlg.exec();
}

void TRadiOptsDlg::SiteBtnClick() {
    SiteBlock site{radio_.siteName.substr(0, StationDialogModel::MaxName), radio_.longitude, radio_.latitude,
                   radio_.horizonLimit, radio_.altitude, radio_.utMinusLocal};
    TStationDlg dlg(this, site, dialogs_);
    if (dlg.exec() != QDialog::Accepted) return;
    // The radio horizon is the one on this dialog, not the site's.
    radio_.siteName = site.name;
    radio_.longitude = site.longitude;
    radio_.latitude = site.latitude;
    radio_.altitude = site.altitude;
    radio_.utMinusLocal = site.utMinusLocal;
}

// ---------------------------------------------------------------------------

namespace {

struct EditBinding {
    const char* name;
    std::string OptionsDialogModel::*text;
    int maxLength;
    bool readOnly;
    const char* label;
    const char* hint;
};

const std::vector<EditBinding>& EditBindings() {
    using M = OptionsDialogModel;
    static const std::vector<EditBinding> bindings = {
        {"SlwTmrEd", &M::slewRate, 10, false, "&Slew Rate (arcsec/step):", nullptr},
        {"HorzEd", &M::horizon, 10, false, "&Horizon Limit (deg):", nullptr},
        {"FndrFldEd", &M::finderField, 10, true, "Finder Field (deg):", nullptr},
        {"InstFldEd", &M::instrumentField, 10, true, "Instrument Field (arcmin):", nullptr},
        {"FldFctrEd", &M::fieldFactor, 10, true, "Field Creation Factor:", nullptr},
        {"FndrMagEd", &M::finderMag, 10, false, "Finder &Mag. Limit:", "m <= 12.0"},
        {"BaseMagEd", &M::baseMag, 10, false, "&Base Magnitude (V):", nullptr},
        {"SkyMagEd", &M::skyMag, 10, false, "S&ky Magnitude (V):", nullptr},
        {"BaseCountEd", &M::baseCount, 10, false, "Base &Count:", nullptr},
        {"PhoTimerEd", &M::photometerTimer, 10, false, "&Timer Wait (ms):", nullptr},
        {"SpSkyEd", &M::spectrometerSky, 10, false, "S&ky Magnitude (V):", nullptr},
        {"SpBaseEd", &M::spectrometerBase, 10, false, "Base &Count:", nullptr},
        {"SpTimerEd", &M::spectrometerTimer, 10, false, "&Timer Wait (ms):", nullptr},
        {"MinLmdaEd", &M::minWavelength, 10, false, "M&inimum Wavelength (A):", nullptr},
        {"MaxLmdaEd", &M::maxWavelength, 10, false, "M&aximum Wavelength (A):", nullptr},
        {"NameEd", &M::cameraName, 40, false, "Camera &Name:", nullptr},
        {"WdPixEd", &M::pixelWidth, 10, false, "Pixel &Width (microns):", nullptr},
        {"HtPixEd", &M::pixelHeight, 10, false, "Pixel &Height (microns):", nullptr},
        {"WdthEd", &M::imageWidth, 10, false, "Image W&idth (pixels):", nullptr},
        {"HtEd", &M::imageHeight, 10, false, "Image H&eight (pixels):", nullptr},
        {"RdNoiseEd", &M::readNoise, 10, false, "&Read Noise (e-/pixel):", nullptr},
        {"DrkNoiseEd", &M::darkNoise, 10, false, "&Dark Noise (e-/pixel/s):", nullptr},
        {"BiasEd", &M::bias, 10, false, "&Bias (e-/pixel):", nullptr},
        {"CCDMagEd", &M::cameraMag, 10, false, "Base &Magnitude:", nullptr},
        {"CCDCountEd", &M::cameraCount, 10, false, "Base &Count:", nullptr},
        {"CCDTimeEd", &M::cameraTime, 10, false, "Base E&xposure (s):", nullptr},
        {"WellEd", &M::wellDepth, 10, false, "Well De&pth (e-):", nullptr},
        {"ADEd", &M::adDepth, 4, true, "&AD Depth (bits):", nullptr},
        {"TblNumEd", &M::labTable, 4, false, "&Table Number:", "Alphanumeric, 4 characters max."},
        {"PWEd", &M::password, 16, false, "&Password:", "Alphanumeric, case sensitive, 16 characters max."},
    };
    return bindings;
}

struct BoxBinding {
    const char* name;
    bool OptionsDialogModel::*flag;
    const char* caption;
};

const std::vector<BoxBinding>& BoxBindings() {
    using M = OptionsDialogModel;
    static const std::vector<BoxBinding> bindings = {
        {"EditModeBox", &M::editMode, "Edit Mode"},
        {"DemoBox", &M::demoMode, "Demonstration Mode"},
        {"SlewBox", &M::limitSlewing, "Limit Slewing"},
        {"FastSlwBox", &M::fastSlewing, "Fast Slewing"},
        {"ObjIDBox", &M::showObjectId, "Show Object ID"},
        {"FastScopeBox", &M::fastScope, "Fast Scope Change"},
        {"RstrctScpBox", &M::restrictScope, "Restrict Scope Access"},
        {"SoundBox", &M::sound, "Sound Effects"},
        {"TestBox1", &M::testMode, "Test Mode"},
        {"LogBox", &M::writeLog, "Write Log File"},
        {"TimeDepBox", &M::timeDependent, "Time-Dependent Data"},
        {"AdminBox", &M::administrator, "Administrator"},
        {"WholeSkyBox", &M::wholeSky, "Whole Sky"},
        {"CmptMagBox", &M::computeMagnitudes, "Compute Magnitudes"},
        {"InclRIBox", &M::includeRI, "Include R and I Colors"},
        {"RngChngBox", &M::allowRangeChange, "Allow User Change"},
        {"spMagBox", &M::showObjectMag, "Show Object Mag."},
        {"NoiseBox1", &M::positionNoise, "Apply Position Noise"},
    };
    return bindings;
}

}  // namespace

TOptionsDlg::TOptionsDlg(QWidget* parent, OptsRec* opts, radio::RadioOptsRec* radio, platform::Services& services,
                         std::function<void()> radioAccepted)
    : QDialog(parent),
      opts_(opts),
      radio_(radio),
      services_(services),
      radioAccepted_(std::move(radioAccepted)),
      savedOpts_(opts ? *opts : OptsRec{}),
      savedRadio_(radio ? *radio : radio::RadioOptsRec{}),
      model_(opts ? *opts : OptsRec{}) {
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QStringLiteral("Optical Simulation Options"));
    for (const auto& b : EditBindings()) {
        auto* e = Edit(this, b.name, b.maxLength, b.hint);
        e->setReadOnly(b.readOnly);
        edits_[b.name] = e;
    }
    HashEcho(edits_["PWEd"]);
    for (const auto& b : BoxBindings()) boxes_[b.name] = Box(this, b.name, b.caption);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(GeneralPage(), QStringLiteral("&General"));
    PageControl1->addTab(PhotometerPage(), QStringLiteral("Photo&meter"));
    PageControl1->addTab(SpectrometerPage(), QStringLiteral("Spec&trometer"));
    PageControl1->addTab(CameraPage(), QStringLiteral("&CCD Camera"));
    PageControl1->setCurrentIndex(0);

    auto* side = new QFormLayout;
    side->addRow(QStringLiteral("&Table Number:"), edits_["TblNumEd"]);
    side->addRow(QStringLiteral("&Password:"), edits_["PWEd"]);
    edits_["TblNumEd"]->setMaximumWidth(70);
    auto* files = Button(this, "FilesBtn", QStringLiteral("&Files..."));
    auto* scope = Button(this, "ScopeBtn", QStringLiteral("Tele&scopes..."));
    auto* radioBtn = Button(this, "RadiOptsBtn", QStringLiteral("&Radio..."));
    auto* ok = Button(this, "OKBtn", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = Button(this, "CancelBtn", QStringLiteral("Cancel"));
    connect(files, &QPushButton::clicked, this, &TOptionsDlg::FilesBtnClick);
    connect(scope, &QPushButton::clicked, this, &TOptionsDlg::ScopeBtnClick);
    connect(radioBtn, &QPushButton::clicked, this, &TOptionsDlg::RadiOptsBtnClick);
    connect(ok, &QPushButton::clicked, this, &TOptionsDlg::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TOptionsDlg::reject);
    radioBtn->setEnabled(radio_ != nullptr);

    auto* top = new QVBoxLayout(this);
    top->addWidget(PageControl1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(side);
    bottom->addStretch();
    auto* buttons = new QGridLayout;
    buttons->addWidget(files, 0, 0);
    buttons->addWidget(scope, 0, 1);
    buttons->addWidget(radioBtn, 0, 2);
    buttons->addWidget(ok, 1, 1);
    buttons->addWidget(cancel, 1, 2);
    bottom->addLayout(buttons);
    top->addLayout(bottom);

    connect(boxes_["EditModeBox"], &QCheckBox::toggled, this, [this](bool on) {
        model_.SetEditMode(on);
        boxes_["SlewBox"]->setChecked(model_.limitSlewing);
        UpdateEnabling();
    });
    Fill();
}

QWidget* TOptionsDlg::GeneralPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("GeneralTab"));
    auto* form = new QFormLayout;
    for (const char* name : {"SlwTmrEd", "HorzEd", "FndrFldEd", "InstFldEd", "FldFctrEd", "FndrMagEd"}) {
        for (const auto& b : EditBindings())
            if (std::string(b.name) == name) form->addRow(QString::fromLatin1(b.label), edits_[name]);
        edits_[name]->setMinimumWidth(70);
        edits_[name]->setMaximumWidth(90);
    }
    auto* boxes = new QGridLayout;
    const char* left[] = {"EditModeBox", "DemoBox", "SlewBox", "FastSlwBox", "ObjIDBox", "FastScopeBox"};
    const char* right[] = {"RstrctScpBox", "SoundBox", "TestBox1", "LogBox", "TimeDepBox"};
    for (int i = 0; i < 6; ++i) boxes->addWidget(boxes_[left[i]], i, 0);
    boxes->addWidget(boxes_["WholeSkyBox"], 6, 0);
    for (int i = 0; i < 5; ++i) boxes->addWidget(boxes_[right[i]], i, 1);
    auto* special = new QGroupBox(QStringLiteral("\"Special\""), page);
    special->setObjectName(QStringLiteral("SpecialGrp"));
    auto* specialLayout = new QVBoxLayout(special);
    specialLayout->addWidget(boxes_["AdminBox"]);
    boxes->addWidget(special, 5, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(form);
    layout->addSpacing(16);
    layout->addLayout(boxes);
    return page;
}

QWidget* TOptionsDlg::PhotometerPage() {
    return EditsAndBoxesPage("PhotoTab", {"BaseMagEd", "SkyMagEd", "BaseCountEd", "PhoTimerEd"},
                             {"CmptMagBox", "InclRIBox"});
}

QWidget* TOptionsDlg::SpectrometerPage() {
    return EditsAndBoxesPage("SpecTab", {"SpSkyEd", "SpBaseEd", "SpTimerEd", "MinLmdaEd", "MaxLmdaEd"},
                             {"RngChngBox", "spMagBox"});
}

// A page of labelled edits on the left and check boxes on the right.
QWidget* TOptionsDlg::EditsAndBoxesPage(const char* objectName, std::initializer_list<const char*> editNames,
                                        std::initializer_list<const char*> boxNames) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(objectName));
    auto* form = new QFormLayout;
    for (const char* name : editNames)
        for (const auto& b : EditBindings())
            if (std::string(b.name) == name) form->addRow(QString::fromLatin1(b.label), edits_[name]);
    auto* boxes = new QVBoxLayout;
    for (const char* name : boxNames) boxes->addWidget(boxes_[name]);
    boxes->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(form);
    layout->addSpacing(16);
    layout->addLayout(boxes);
    return page;
}

QWidget* TOptionsDlg::CameraPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("CCDTab"));
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    auto add = [&](QFormLayout* form, const char* name) {
        for (const auto& b : EditBindings())
            if (std::string(b.name) == name) {
                auto* label = new QLabel(QString::fromLatin1(b.label), page);
                label->setBuddy(edits_[name]);
                if (std::string(name) == "DrkNoiseEd") {
                    DrkNoiseLbl = label;
                    label->setObjectName(QStringLiteral("DrkNoiseLbl"));
                }
                form->addRow(label, edits_[name]);
            }
    };
    for (const char* name : {"WdPixEd", "HtPixEd", "WdthEd", "HtEd", "RdNoiseEd", "DrkNoiseEd", "BiasEd"})
        add(left, name);
    for (const char* name : {"CCDMagEd", "CCDCountEd", "CCDTimeEd", "WellEd"}) add(right, name);
    auto* adRow = new QHBoxLayout;
    adRow->addWidget(edits_["ADEd"]);
    edits_["ADEd"]->setMaximumWidth(50);
    auto* up = new QToolButton(page);
    up->setObjectName(QStringLiteral("ADSpinBtnUp"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(page);
    down->setObjectName(QStringLiteral("ADSpinBtnDown"));
    down->setArrowType(Qt::DownArrow);
    auto* spin = new QWidget(page);
    spin->setObjectName(QStringLiteral("ADSpinBtn"));
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);
    adRow->addWidget(spin);
    adRow->addStretch();
    auto* adLabel = new QLabel(QStringLiteral("&AD Depth (bits):"), page);
    adLabel->setBuddy(edits_["ADEd"]);
    right->addRow(adLabel, adRow);
    auto step = [this](bool upwards) {
        model_.adDepth = Text(edits_["ADEd"]);
        model_.StepAdDepth(upwards);
        edits_["ADEd"]->setText(ToQString(model_.adDepth));
    };
    connect(up, &QToolButton::clicked, this, [step] { step(true); });
    connect(down, &QToolButton::clicked, this, [step] { step(false); });

    auto* coolBox = new QVBoxLayout;
    CoolGrp = RadioGroup(page, coolBox, "CoolGrp", "Cooling", {"Thermoelectric", "Liquid Nitrogen"});
    connect(CoolGrp, &QButtonGroup::idToggled, this, [this](int, bool) { UpdateEnabling(); });
    coolBox->addWidget(boxes_["NoiseBox1"]);
    coolBox->addStretch();
    right->addRow(coolBox);

    auto* layout = new QVBoxLayout(page);
    auto* nameRow = new QFormLayout;
    nameRow->addRow(QStringLiteral("Camera &Name:"), edits_["NameEd"]);
    layout->addLayout(nameRow);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(16);
    columns->addLayout(right);
    layout->addLayout(columns);
    return page;
}

void TOptionsDlg::Fill() {
    for (const auto& b : EditBindings()) edits_[b.name]->setText(ToQString(model_.*(b.text)));
    for (const auto& b : BoxBindings()) boxes_[b.name]->setChecked(model_.*(b.flag));
    if (auto* b = CoolGrp->button(model_.cooling)) b->setChecked(true);
    UpdateEnabling();
}

void TOptionsDlg::UpdateEnabling() {
    boxes_["SlewBox"]->setEnabled(!boxes_["EditModeBox"]->isChecked());
    const bool dark = CoolGrp->checkedId() != 1;
    edits_["DrkNoiseEd"]->setEnabled(dark);
    if (DrkNoiseLbl) DrkNoiseLbl->setEnabled(dark);
}

void TOptionsDlg::Read() {
    for (const auto& b : EditBindings()) model_.*(b.text) = Text(edits_[b.name]);
    for (const auto& b : BoxBindings()) model_.*(b.flag) = boxes_[b.name]->isChecked();
    model_.cooling = std::max(0, CoolGrp->checkedId());
}

int TOptionsDlg::exec() {
    if (!opts_) {
        services_.dialogs->show(NoOptionsText, NoOptionsCaption, platform::Icon::Error);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TOptionsDlg::OKBtnClick() {
    if (!opts_) return;
    Read();
    const bool ok = model_.Ok(*opts_, *services_.dialogs, [this]() -> std::optional<std::string> {
        TPasswordDlg1 dlg(this);
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        return dlg.entry();
    });
    if (!ok) return;
    if (radioOk_ && radioAccepted_) radioAccepted_();
    accept();
}

void TOptionsDlg::reject() {
    if (opts_) *opts_ = savedOpts_;
    if (radio_) *radio_ = savedRadio_;
    QDialog::reject();
}

void TOptionsDlg::FilesBtnClick() {
    if (!opts_) return;
    TFileOptsDlg dlg(this, *opts_, services_);
    dlg.exec();
}

void TOptionsDlg::ScopeBtnClick() {
    if (!opts_) return;
    TScopeDataDlg dlg(this, *opts_, *services_.dialogs);
    dlg.exec();
}

void TOptionsDlg::RadiOptsBtnClick() {
    if (!radio_) {
        services_.dialogs->show(NoOptionsText, NoOptionsCaption, platform::Icon::Error);
        return;
    }
    TRadiOptsDlg dlg(this, *radio_, *services_.dialogs);
    if (dlg.exec() == QDialog::Accepted) radioOk_ = true;
}

}  // namespace qnr::app
