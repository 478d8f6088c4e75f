#pragma once
// "Options for QSO List " and the report "Zarn QSO Data".
#include <QDialog>
#include <memory>

#include "catalogs/win/ObjctLstForm.h"
#include "reference/QSOList.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qnr::reference {

class TQSOListDlg : public QDialog {
    Q_OBJECT
public:
    TQSOListDlg(platform::Dialogs& dialogs, QSOListRequest& request, bool editMode, QWidget* parent = nullptr);

    QLineEdit* MagLmtEd = nullptr;
    QWidget* SortGrp = nullptr;
    QRadioButton* SortItems[4] = {};
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

private:
    void OKBtnClick();
    platform::Dialogs& dialogs_;
    QSOListRequest& request_;
    QSODialogModel model_;
};

class TQSORptForm1 : public catalogs::TObjctListForm1 {
    Q_OBJECT
public:
    TQSORptForm1(platform::Services& services, const app::OptsRec& opts, help::TGetSrchStrDlg* search = nullptr,
                 QWidget* parent = nullptr);
    // Runs the list; the report shows when the catalog could be read.
    bool ShowList(const QSOListRequest& request);
    QSOReport& qsoReport() { return *report_; }

private:
    TQSORptForm1(std::unique_ptr<QSOReport> report, help::TGetSrchStrDlg* search, QWidget* parent);
    void ListBox1DblClick() override {}
    std::unique_ptr<QSOReport> report_;
};

}  // namespace qnr::reference
