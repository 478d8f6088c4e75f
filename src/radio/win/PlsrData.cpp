#include "radio/win/PlsrData.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "radio/RadiOpts.h"
#include "ui/Latin1.h"

namespace qnr::radio {

using ui::ToLatin1;
using ui::ToQString;

TSearchInput1::TSearchInput1(QWidget* parent) : QDialog(parent) {
    setObjectName("SearchInput1");
    setWindowTitle("Find Pulsar Data");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    J00RadBtn = new QRadioButton("J2000 Name", this);
    J00RadBtn->setObjectName("J00RadBtn");
    B50RadBtn = new QRadioButton("B1950 Name", this);
    B50RadBtn->setObjectName("B50RadBtn");
    layout->addWidget(J00RadBtn);
    layout->addWidget(B50RadBtn);
    layout->addWidget(new QLabel("Pulsar Name:", this));
    NameEd = new QLineEdit(this);
    NameEd->setObjectName("NameEd");
    layout->addWidget(NameEd);
    auto* row = new QHBoxLayout;
    OkBtn = new QPushButton("&Ok", this);
    OkBtn->setObjectName("OkBtn");
    CancelBtn = new QPushButton("&Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    row->addWidget(OkBtn);
    row->addWidget(CancelBtn);
    layout->addLayout(row);
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        text = ToLatin1(NameEd->text()).substr(0, 12);
        j2000 = J00RadBtn->isChecked();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TSearchInput1::Prepare(const PulsarRecord* attached, int identification) {
    if (text.empty()) {
        j2000 = identification == IdentifyJ2000;
        if (attached) text = j2000 ? attached->jName : attached->bName;
    }
    J00RadBtn->setChecked(j2000);
    B50RadBtn->setChecked(!j2000);
    NameEd->setText(ToQString(text));
}

TPlsrDataForm1::TPlsrDataForm1(const std::vector<PulsarRecord>& catalog, platform::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), view_(catalog, dialogs), dialogs_(dialogs) {
    setObjectName("PlsrDataForm1");
    setWindowTitle("Pulsar Parameters");
    auto* grid = new QGridLayout(this);
    auto field = [this](const char* name, bool readOnly = true) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        return e;
    };
    int row = 0;
    auto line = [&](const char* label, std::initializer_list<QLineEdit*> edits) {
        grid->addWidget(new QLabel(label, this), row, 0);
        int col = 1;
        for (QLineEdit* e : edits) grid->addWidget(e, row, col++);
        ++row;
    };
    J00Ed = field("J00Ed");
    B50Ed = field("B50Ed");
    line("J2000 / B1950 name", {J00Ed, B50Ed});
    RAHr = field("RAHr");
    RAMin = field("RAMin");
    RASec = field("RASec");
    line("RA (h m s)", {RAHr, RAMin, RASec});
    DecDeg = field("DecDeg");
    DecMin = field("DecMin");
    DecSec = field("DecSec");
    line("Dec (d ' \")", {DecDeg, DecMin, DecSec});
    PEd = field("PEd");
    PDtEd = field("PDtEd");
    PEpEd = field("PEpEd");
    line("Period (s), Pdot, epoch (JD-2400000)", {PEd, PDtEd, PEpEd});
    BkgEd = field("BkgEd");
    DMEd = field("DMEd");
    W50Ed = field("W50Ed");
    line("Sky T (K), DM, W50 (ms)", {BkgEd, DMEd, W50Ed});
    S400Ed = field("S400Ed");
    S600Ed = field("S600Ed");
    S1400Ed = field("S1400Ed");
    line("S400, S600, S1400", {S400Ed, S600Ed, S1400Ed});
    JDEd = field("JDEd", false);
    PrdEd = field("PrdEd");
    line("Date (JD-2400000), period at the date (s)", {JDEd, PrdEd});
    DnstyEd = field("DnstyEd", false);
    DistEd = field("DistEd");
    line("Electron density (cm^-3), distance (pc)", {DnstyEd, DistEd});

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    PrevBtn = button("PrevBtn", "&Prev");
    NextBtn = button("NextBtn", "&Next");
    UpdateBtn = button("UpdateBtn", "&Update");
    ResetBtn = button("ResetBtn", "&Reset");
    FindBtn = button("FindBtn", "Find &Pulsar...");
    HelpBtn = button("HelpBtn", "&Help");
    ExitBtn = button("ExitBtn", "&Exit");
    grid->addLayout(buttons, row, 0, 1, 4);

    connect(NextBtn, &QPushButton::clicked, this, &TPlsrDataForm1::NextBtnClick);
    connect(PrevBtn, &QPushButton::clicked, this, &TPlsrDataForm1::PrevBtnClick);
    connect(UpdateBtn, &QPushButton::clicked, this, &TPlsrDataForm1::UpdateBtnClick);
    connect(ResetBtn, &QPushButton::clicked, this, &TPlsrDataForm1::ResetBtnClick);
    connect(FindBtn, &QPushButton::clicked, this, &TPlsrDataForm1::FindBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (help) help();
    });
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
    for (QLineEdit* e : {JDEd, DnstyEd})
        connect(e, &QLineEdit::textEdited, this, [this] {
            UpdateBtn->setEnabled(true);
            UpdateBtn->setDefault(true);
        });
}

void TPlsrDataForm1::Activate(const PulsarRecord* attached, Extended jd, int identification) {
    if (attached)
        attached_ = *attached;
    else
        attached_.reset();
    identification_ = identification;
    if (view_.empty()) return;
    view_.Activate(attached, jd);
    HelpBtn->setEnabled(static_cast<bool>(help));
    Display();
}

void TPlsrDataForm1::Display() {
    if (view_.empty()) return;
    const PulsarFields f = view_.fields();
    const std::pair<QLineEdit*, const std::string*> all[] = {
        {J00Ed, &f.J00Ed},   {B50Ed, &f.B50Ed},   {RAHr, &f.RAHr},       {RAMin, &f.RAMin}, {RASec, &f.RASec},
        {DecDeg, &f.DecDeg}, {DecMin, &f.DecMin}, {DecSec, &f.DecSec},   {PEd, &f.PEd},     {PDtEd, &f.PDtEd},
        {PEpEd, &f.PEpEd},   {BkgEd, &f.BkgEd},   {DMEd, &f.DMEd},       {W50Ed, &f.W50Ed}, {S400Ed, &f.S400Ed},
        {S600Ed, &f.S600Ed}, {S1400Ed, &f.S1400Ed}, {JDEd, &f.JDEd},     {PrdEd, &f.PrdEd}, {DnstyEd, &f.DnstyEd},
        {DistEd, &f.DistEd}};
    for (const auto& [edit, text] : all) edit->setText(ToQString(*text));
    UpdateBtn->setEnabled(false);
    UpdateBtn->setDefault(false);
}

void TPlsrDataForm1::NextBtnClick() {
    view_.Next();
    Display();
}

void TPlsrDataForm1::PrevBtnClick() {
    view_.Prev();
    Display();
}

void TPlsrDataForm1::UpdateBtnClick() {
    view_.Update(ToLatin1(JDEd->text()), ToLatin1(DnstyEd->text()));
    Display();
}

void TPlsrDataForm1::ResetBtnClick() {
    view_.Reset(skyJd ? skyJd() : view_.date());
    Display();
}

void TPlsrDataForm1::FindBtnClick() {
    if (!search_) search_ = std::make_unique<TSearchInput1>(this);
    search_->Prepare(attached_ ? &*attached_ : nullptr, identification_);
    if (search_->exec() != QDialog::Accepted) return;
    view_.Find(search_->text, search_->j2000);
    Display();
}

}  // namespace qnr::radio
