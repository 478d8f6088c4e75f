#pragma once
// The cluster tool's windows: "Cluster Data Parameters", the list "Clusters
// for Study" with its entry dialog "Edit Cluster Parameters", and the report
// "Zarn Cluster Data".
#include <QDialog>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "catalogs/win/ObjctLstForm.h"
#include "reference/ClstrDlg.h"
#include "reference/ClstrLst.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace qnr::help { class TGetSrchStrDlg; }

namespace qnr::reference {

// "Edit Cluster Parameters".
class TClstrPrmForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TClstrPrmForm1(platform::Dialogs& dialogs, QWidget* parent = nullptr);
    // Modal on the model; true when OK accepted valid fields (model.entry holds them).
    bool Run(ClusterEntryModel& model);

    QLineEdit *NmIDEd = nullptr, *RAHr = nullptr, *RAMin = nullptr, *RASec = nullptr;
    QLineEdit *DecDeg = nullptr, *DecMin = nullptr, *DecSec = nullptr, *DiamEd = nullptr, *CmntEd = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

private:
    void OKBtnClick();
    platform::Dialogs& dialogs_;
    ClusterEntryModel* model_ = nullptr;
};

// "Clusters for Study".
class TClstrListForm1 : public QMainWindow {
    Q_OBJECT
public:
    TClstrListForm1(ClusterListModel& model, platform::Dialogs& dialogs, help::TGetSrchStrDlg* search = nullptr,
                    QWidget* parent = nullptr);

    // Reads the list when it was never read, fills the lines and shows the window.
    void ShowList();
    // The lines again after a change made elsewhere (Add Cluster to List).
    void Refresh();
    ClusterListModel& model() { return model_; }

    // Get Selection Data: the entry double-clicked or chosen.
    std::function<void(const ClusterEntry&)> selectionData;
    std::function<void()> help;

    QListWidget* ListBox1 = nullptr;
    QMenu *List1 = nullptr, *Edit1 = nullptr, *PopupMenu1 = nullptr;
    QAction *Search1 = nullptr, *Print1 = nullptr, *SaveList1 = nullptr, *Close1 = nullptr, *Help1 = nullptr;
    QAction *SelectionData1 = nullptr, *AddtoCurrentHotList2 = nullptr, *StartNewHotLIst2 = nullptr,
            *EditSelection1 = nullptr, *DeleteSelection1 = nullptr, *UndoEditDelete1 = nullptr;
    QAction *AddtoCurrentHotList1 = nullptr, *StartNewHotList1 = nullptr, *EditSelection2 = nullptr,
            *DeleteSelection2 = nullptr, *UndoEditDelete2 = nullptr;
    TClstrPrmForm1* ClstrPrmForm1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Fill(int keepRow);
    void UpdateItems();
    void GetSelectionData();
    void Edit();
    void Delete();
    void UndoClick();

    ClusterListModel& model_;
    platform::Dialogs& dialogs_;
    help::TGetSrchStrDlg* search_;
};

// "Zarn Cluster Data": the object list report of the cluster's stars.
class TClstrRptForm1 : public catalogs::TObjctListForm1 {
    Q_OBJECT
public:
    TClstrRptForm1(platform::Services& services, const app::OptsRec& opts, ClusterStars& stars,
                   help::TGetSrchStrDlg* search = nullptr, QWidget* parent = nullptr);
    void ShowStars(const ClusterRequest& request);
    ClusterReport& clusterReport() { return *report_; }

private:
    TClstrRptForm1(std::unique_ptr<ClusterReport> report, help::TGetSrchStrDlg* search, QWidget* parent);
    void ListBox1DblClick() override {}
    std::unique_ptr<ClusterReport> report_;
};

// "Cluster Data Parameters".
class TClstrDlgForm1 : public QDialog {
    Q_OBJECT
public:
    // `pointing`: the optical telescope's present position when its window
    // is open and tracking. `list` is the list window (created on first use).
    TClstrDlgForm1(platform::Dialogs& dialogs, ClusterRequest& request, bool editMode,
                   std::function<std::optional<std::pair<double, double>>()> pointing,
                   std::function<TClstrListForm1&()> list, QWidget* parent = nullptr);

    // Fills the fields from the request (activation).
    void Activate();
    // Get Selection Data from the list: name, centre and diameter.
    void TakeSelection(const ClusterEntry& entry);

    std::function<void()> help;

    QLineEdit *NmIDEd = nullptr, *RAHr = nullptr, *RAMin = nullptr, *RASec = nullptr;
    QLineEdit *DecDeg = nullptr, *DecMin = nullptr, *DecSec = nullptr, *DiamEd = nullptr, *MagEd = nullptr;
    QCheckBox* CoordBox = nullptr;
    QRadioButton *Instructor = nullptr, *Student = nullptr, *ByMag = nullptr, *ByRA = nullptr;
    QWidget *TypeGrp = nullptr, *SortGrp = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *FileBtn = nullptr, *HelpBtn = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *SelectCluster1 = nullptr, *AddClustertoList1 = nullptr;

private:
    void ToModel();
    void FromModel();
    void OKBtnClick();
    void CancelBtnClick();
    void CoordBoxClick(bool checked);
    void AddClustertoList1Click();
    void CloseListWindow();

    platform::Dialogs& dialogs_;
    ClusterRequest& request_;
    bool editMode_;
    std::function<std::optional<std::pair<double, double>>()> pointing_;
    std::function<TClstrListForm1&()> list_;
    ClusterDialogModel model_;
};

}  // namespace qnr::reference
