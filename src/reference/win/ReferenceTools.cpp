#include "reference/win/ReferenceTools.h"

#include <QApplication>
#include <QWidget>

#include "catalogs/SkyCatalogs.h"
#include "help/Helplst.h"
#include "help/win/HelpLstDlg.h"
#include "help/win/HelpWin.h"
#include "help/win/ListWindow.h"
#include "reference/win/ClstrForms.h"
#include "reference/win/QSOForms.h"
#include "reference/win/StDatForm.h"

namespace qnr::reference {

TReferenceTools::TReferenceTools(platform::Services& services, const app::OptsRec& opts, ReferenceLinks links,
                                 QWidget* parent)
    : QObject(parent), services_(services), opts_(opts), links_(std::move(links)), parent_(parent),
      listModel_(services, opts) {
    if (links_.printIdentity) listModel_.SetPrintIdentity(links_.printIdentity);
}

TReferenceTools::~TReferenceTools() = default;

void TReferenceTools::SetSharedDialogs(help::THelpLstDlg* chooser, help::THelpWin* viewer,
                                       help::TGetSrchStrDlg* search) {
    helpChooser_ = chooser;
    helpViewer_ = viewer;
    search_ = search;
}

void TReferenceTools::ShowHelp(QWidget* opener) {
    if (!helpTried_ || !helpList_) {
        helpTried_ = true;
        helpList_ = help::LoadWindowHelpList(opts_.programFolder, ReferenceHelpList, services_);
    }
    if (!helpList_ || !helpChooser_ || !helpViewer_) return;
    help::ShowHelpTopics(helpList_.get(), opts_.programFolder, *helpChooser_, *helpViewer_, opener);
}

TClstrListForm1& TReferenceTools::clusterList() {
    if (!clusterList_) {
        clusterList_ = std::make_unique<TClstrListForm1>(listModel_, *services_.dialogs, search_, parent_);
        clusterList_->setWindowFlag(Qt::Window);
        clusterList_->help = [this] { ShowHelp(clusterList_.get()); };
    }
    // The hot list may have been made after the tools.
    listModel_.SetHotList(links_.hotList ? links_.hotList() : nullptr);
    return *clusterList_;
}

void TReferenceTools::ClusterData() {
    TClstrDlgForm1 dialog(*services_.dialogs, request_, opts_.editMode, links_.telescopePointing,
                          [this]() -> TClstrListForm1& { return clusterList(); }, parent_);
    dialog.help = [this, &dialog] { ShowHelp(&dialog); };
    clusterList().selectionData = [&dialog](const ClusterEntry& entry) { dialog.TakeSelection(entry); };
    dialog.Activate();
    if (links_.clusterDialogShown) links_.clusterDialogShown(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    clusterList().selectionData = nullptr;
    if (!ok) return;
    {
        help::BusyWindow busy(parent_);
        QueryClusterStars(services_, opts_, request_, stars_);
    }
    if (!clusterReport_) {
        clusterReport_ = std::make_unique<TClstrRptForm1>(services_, opts_, stars_, search_, parent_);
        clusterReport_->setWindowFlag(Qt::Window);
        if (links_.printIdentity) clusterReport_->report().SetPrintIdentity(links_.printIdentity);
    }
    clusterReport_->report().SetHotList(links_.hotList ? links_.hotList() : nullptr);
    clusterReport_->ShowStars(request_);
}

void TReferenceTools::QSOList() {
    TQSOListDlg dialog(*services_.dialogs, qsoRequest_, opts_.editMode, parent_);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!qsoReport_) {
        qsoReport_ = std::make_unique<TQSORptForm1>(services_, opts_, search_, parent_);
        qsoReport_->setWindowFlag(Qt::Window);
        if (links_.printIdentity) qsoReport_->report().SetPrintIdentity(links_.printIdentity);
    }
    qsoReport_->report().SetHotList(links_.hotList ? links_.hotList() : nullptr);
    qsoReport_->ShowList(qsoRequest_);
}

TRefInfoForm1& TReferenceTools::refInfo() {
    if (!refInfo_) {
        refInfo_ = std::make_unique<TRefInfoForm1>(*services_.dialogs, parent_);
        refInfo_->help = [this] { ShowHelp(refInfo_.get()); };
    }
    return *refInfo_;
}

RefResult TReferenceTools::CatalogObject(SkyCatalogs& catalogs, const observatory::Identified& id, bool finderView) {
    GSCFieldObj& field = finderView ? static_cast<GSCFieldObj&>(catalogs.finder) : catalogs.instrument;
    GalaxyEntry* galaxy = id.star ? nullptr : field.galaxies.ItemAt(id.index);
    if (galaxy)
        refModel_.SetGalaxy(*galaxy, finderView, opts_.testMode);
    else
        refModel_.SetObject(id.object, finderView, opts_.testMode);
    const RefResult result =
        refInfo().Run(refModel_, [&catalogs](const FieldObject& star) { return catalogs.instrument.UpdateStar(star); });
    if (result == RefResult::Cancel || finderView) return result;
    // The values taken stand in the field until the next field query.
    if (galaxy) {
        galaxy->magnitude = refModel_.galaxy().magnitude;
        galaxy->spare = refModel_.galaxy().spare;
    } else if (FieldObject* o = field.objects.ItemAt(id.index)) {
        *o = refModel_.object();
    }
    return result;
}

}  // namespace qnr::reference
