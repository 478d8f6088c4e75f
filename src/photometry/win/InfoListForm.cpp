#include "photometry/win/InfoListForm.h"

#include <QMenu>
#include <QMenuBar>

namespace qnr::photometry {

TInfoListForm1::TInfoListForm1(InfoListReport& list, help::TGetSrchStrDlg* search, QWidget* parent)
    : TReportWindow(list, search, {"InfoListForm1", 8, true}, parent), list_(list) {
    Edit1 = menuBar()->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->menuAction()->setVisible(false);  // the results list shows its editing here
}

}  // namespace qnr::photometry
