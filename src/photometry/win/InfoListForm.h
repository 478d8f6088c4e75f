#pragma once
// The information list window: lines in a small fixed-pitch font under a
// caption, with search, print and text save. Reports hide what they do not offer.
#include "help/win/ReportWindow.h"
#include "photometry/InfoList.h"

class QMenu;

namespace qnr::help { class TGetSrchStrDlg; }

namespace qnr::photometry {

class TInfoListForm1 : public help::TReportWindow {
    Q_OBJECT

public:
    // `list` outlives the window; `search` is the shared search dialog (one
    // of its own when null).
    TInfoListForm1(InfoListReport& list, help::TGetSrchStrDlg* search = nullptr, QWidget* parent = nullptr);

    // Shows the list's present lines, sized to them.
    void ShowList() { ShowLines(); }

    InfoListReport& list() { return list_; }

    QMenu* Edit1 = nullptr;

private:
    InfoListReport& list_;
};

}  // namespace qnr::photometry
