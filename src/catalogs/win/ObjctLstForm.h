#pragma once
// The object-list report window: report lines in a fixed-pitch font, with
// search, print, text save and hand-over of objects to the hot list. The
// asteroid, quasar and cluster reports show their lists in it.
#include "catalogs/ObjctLst.h"
#include "help/win/ReportWindow.h"

class QAction;
class QMenu;

namespace qnr::help { class TGetSrchStrDlg; }

namespace qnr::catalogs {

class TObjctListForm1 : public help::TReportWindow {
    Q_OBJECT

public:
    // `report` outlives the window; `search` is the shared search dialog (one
    // of its own when null).
    TObjctListForm1(ObjectListReport& report, help::TGetSrchStrDlg* search = nullptr, QWidget* parent = nullptr);

    // Shows the report's present lines, sized to them.
    void ShowReport() { ShowLines(); }

    ObjectListReport& report() { return report_; }

    QMenu* Edit1 = nullptr;
    QAction* SelectionData1 = nullptr;
    QAction* AddtoCurrentHotList2 = nullptr;
    QAction* StartNewHotList2 = nullptr;
    QAction* EntireList2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* AddtoCurrentHotList1 = nullptr;
    QAction* StartNewHotList1 = nullptr;
    QAction* EntireList1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Handlers a list kind may extend.
    virtual void ListBox1DblClick();
    virtual void EntireList1Click();

private:
    void UpdateKindItems() override;
    void SearchFound() override { UpdateReportItems(); }
    void CommaDelimitClick() override { report_.CommaDelimit(); }

    ObjectListReport& report_;
};

}  // namespace qnr::catalogs
