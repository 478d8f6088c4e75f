#include "reference/win/QSOForms.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/Latin1.h"

namespace qnr::reference {

TQSOListDlg::TQSOListDlg(platform::Dialogs& dialogs, QSOListRequest& request, bool editMode, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), request_(request) {
    setObjectName(QStringLiteral("QSOListDlg"));
    setWindowTitle(QStringLiteral("Options for QSO List "));
    setModal(true);
    MagLmtEd = new QLineEdit(this);
    MagLmtEd->setObjectName(QStringLiteral("MagLmtEd"));
    MagLmtEd->setMaxLength(5);
    MagLmtEd->setFixedWidth(60);
    MagLmtEd->setToolTip(QStringLiteral("0.00-7.00"));
    auto* sort = new QGroupBox(QStringLiteral("Sort Options"), this);
    sort->setObjectName(QStringLiteral("SortGrp"));
    SortGrp = sort;
    auto* sortLayout = new QVBoxLayout(sort);
    const char* items[4] = {"App. Mag (Ascending)", "Z (Ascending)", "Z (Descending)", "RA (Ascending)"};
    for (int i = 0; i < 4; ++i) {
        SortItems[i] = new QRadioButton(QString::fromLatin1(items[i]), sort);
        SortItems[i]->setObjectName(QStringLiteral("SortItem%1").arg(i));
        sortLayout->addWidget(SortItems[i]);
    }
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* layout = new QVBoxLayout(this);
    auto* mag = new QHBoxLayout;
    mag->addWidget(new QLabel(QStringLiteral("Magnitude Limit (V):"), this));
    mag->addWidget(MagLmtEd);
    mag->addStretch();
    layout->addLayout(mag);
    layout->addWidget(sort);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TQSOListDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    model_.Activate(request_, editMode);
    MagLmtEd->setText(ui::ToQString(model_.magnitude));
    SortItems[model_.sortIndex & 3]->setChecked(true);
    SortGrp->setEnabled(model_.sortEnabled);
}

void TQSOListDlg::OKBtnClick() {
    model_.magnitude = ui::ToLatin1(MagLmtEd->text());
    for (int i = 0; i < 4; ++i)
        if (SortItems[i]->isChecked()) model_.sortIndex = i;
    if (model_.Ok(dialogs_, request_)) accept();
}

TQSORptForm1::TQSORptForm1(platform::Services& services, const app::OptsRec& opts, help::TGetSrchStrDlg* search,
                           QWidget* parent)
    : TQSORptForm1(std::make_unique<QSOReport>(services, opts), search, parent) {}

TQSORptForm1::TQSORptForm1(std::unique_ptr<QSOReport> report, help::TGetSrchStrDlg* search, QWidget* parent)
    : catalogs::TObjctListForm1(*report, search, parent), report_(std::move(report)) {
    setObjectName(QStringLiteral("QSORptForm1"));
    SelectionData1->setVisible(false);
    EntireList1->setVisible(false);
    EntireList2->setVisible(false);
}

bool TQSORptForm1::ShowList(const QSOListRequest& request) {
    if (!report_->Run(request)) return false;
    ShowReport();
    return true;
}

}  // namespace qnr::reference
