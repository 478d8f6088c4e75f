#pragma once
// The report window both the object-list and the information-list windows
// are: the report's lines in a fixed-pitch list under its caption, the List
// menu (search, print, save as text, close), and showing sized to the lines
// beside the window that opened it. Each kind adds its own menus after List.
#include <QMainWindow>

#include "help/ListReport.h"

class QAction;
class QListWidget;
class QMenu;

namespace qnr::help {

class TGetSrchStrDlg;

class TReportWindow : public QMainWindow {
    Q_OBJECT

public:
    QListWidget* ListBox1 = nullptr;
    QMenu* List1 = nullptr;
    QAction* Search1 = nullptr;
    QAction* Print1 = nullptr;
    QMenu* SaveasText1 = nullptr;
    QAction* AsDisplayed1 = nullptr;
    QAction* CommaDelimit = nullptr;
    QAction* N1 = nullptr;  // the List menu's named separators, where the kind has them
    QAction* N2 = nullptr;
    QAction* Close1 = nullptr;

protected:
    struct Look {
        const char* objectName;
        int fontPoints;
        // A separator after Search, and both separators named N1 and N2.
        bool namedSeparators;
    };
    // `report` outlives the window; `search` is the shared search dialog (one
    // of its own when null).
    TReportWindow(ListReport& report, TGetSrchStrDlg* search, const Look& look, QWidget* parent);

    // Shows the report's present lines, sized to them.
    void ShowLines();
    // The print and save checks from the report, then the kind's own items.
    void UpdateReportItems();
    virtual void UpdateKindItems() {}
    // A search that found a line.
    virtual void SearchFound() {}
    // Comma-separated output, for the kinds that have it.
    virtual void CommaDelimitClick() {}

private:
    void Search1Click();
    void Print1Click();
    void AsDisplayed1Click();

    ListReport& report_;
    TGetSrchStrDlg* search_;
};

}  // namespace qnr::help
