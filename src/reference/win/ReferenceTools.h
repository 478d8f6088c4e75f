#pragma once
// The reference tools of the main window: Cluster Data, QSO List and the
// "Catalog Object" window the telescope's field view opens in Edit Mode.
// Owns the tools' state for the run (the cluster request and star lists, the
// cluster list, the QSO request) and their windows, each made on first use.
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "help/TextLists.h"
#include "observatory/FieldView.h"
#include "observatory/ObjctDat.h"
#include "reference/ClstrDlg.h"
#include "reference/ClstrLst.h"
#include "reference/QSOList.h"
#include "reference/StDatDlg.h"

class QWidget;

namespace qnr {
class SkyCatalogs;
namespace help {
class HelpList;
class THelpLstDlg;
class THelpWin;
class TGetSrchStrDlg;
}  // namespace help
}  // namespace qnr

namespace qnr::reference {

class TClstrDlgForm1;
class TClstrListForm1;
class TClstrRptForm1;
class TQSORptForm1;
class TRefInfoForm1;

struct ReferenceLinks {
    std::function<observatory::HotListEditor*()> hotList;
    // The optical telescope's position while its window is open and tracking.
    std::function<std::optional<std::pair<double, double>>()> telescopePointing;
    std::function<help::PrintIdentity()> printIdentity;
    // Runs on the dialog just before it is shown modally (tests drive it there).
    std::function<void(TClstrDlgForm1&)> clusterDialogShown;
};

class TReferenceTools : public QObject {
    Q_OBJECT
public:
    TReferenceTools(platform::Services& services, const app::OptsRec& opts, ReferenceLinks links,
                    QWidget* parent = nullptr);
    ~TReferenceTools() override;

    void SetSharedDialogs(help::THelpLstDlg* chooser, help::THelpWin* viewer, help::TGetSrchStrDlg* search);

    // Tools, Cluster Data: the dialog, and on OK the query and the report.
    void ClusterData();
    // Tools, QSO List: the options, and on OK the report.
    void QSOList();
    // An object clicked in the field view (Edit Mode): its catalog values.
    // OK in the telescope view changes the field's object; Update also the catalog.
    RefResult CatalogObject(SkyCatalogs& catalogs, const observatory::Identified& id, bool finderView);

    void ShowHelp(QWidget* opener);

    TClstrListForm1& clusterList();
    TClstrRptForm1* clusterReport() { return clusterReport_.get(); }
    TQSORptForm1* qsoReport() { return qsoReport_.get(); }
    TRefInfoForm1& refInfo();
    ClusterRequest& clusterRequest() { return request_; }
    ClusterStars& clusterStars() { return stars_; }
    ClusterListModel& clusterListModel() { return listModel_; }

private:
    platform::Services& services_;
    const app::OptsRec& opts_;
    ReferenceLinks links_;
    QWidget* parent_;
    ClusterRequest request_;
    ClusterStars stars_;
    ClusterListModel listModel_;
    QSOListRequest qsoRequest_;
    std::unique_ptr<TClstrListForm1> clusterList_;
    std::unique_ptr<TClstrRptForm1> clusterReport_;
    std::unique_ptr<TQSORptForm1> qsoReport_;
    std::unique_ptr<TRefInfoForm1> refInfo_;
    RefInfoModel refModel_;
    help::THelpLstDlg* helpChooser_ = nullptr;
    help::THelpWin* helpViewer_ = nullptr;
    help::TGetSrchStrDlg* search_ = nullptr;
    std::unique_ptr<help::HelpList> helpList_;
    bool helpTried_ = false;
};

}  // namespace qnr::reference
