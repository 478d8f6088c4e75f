/*
 * Builds the object-list report window on top of TReportWindow. A Selection menu in the menu bar
 * and a right-click popup menu carry actions that each call the shared ObjectListReport. Events on
 * the list widget and its viewport go to help::ListBoxEvent with the popup menu. Every path that
 * changes the selected line calls report_.SelectLine and then UpdateReportItems, which keeps the
 * menu-bar items' enabled state in step with the report's selection.
 */
#include "catalogs/win/ObjctLstForm.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include "help/win/ListWindow.h"

namespace qnr::catalogs {

namespace {

QAction* Item(QMenu* menu, const char* name, const char* text) { return help::MenuItem(menu, name, text); }

}  // namespace

TObjctListForm1::TObjctListForm1(ObjectListReport& report, help::TGetSrchStrDlg* search, QWidget* parent)
    : TReportWindow(report, search, {"ObjctListForm1", 10, false}, parent), report_(report) {
    Edit1 = menuBar()->addMenu(QStringLiteral("&Selection"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SelectionData1 = Item(Edit1, "SelectionData1", "&Get Selection Data");
    AddtoCurrentHotList2 = Item(Edit1, "AddtoCurrentHotList2", "&Add Selection to Current Hot List");
    StartNewHotList2 = Item(Edit1, "StartNewHotList2", "Start &New Hot List with Selection");
    EntireList2 = Item(Edit1, "EntireList2", "&Create New Hot List of Entire List");

    // The popup has no Get Selection Data item. It is parented to the window, so Qt deletes it
    // with the window.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddtoCurrentHotList1 = Item(PopupMenu1, "AddtoCurrentHotList1", "&Add Selection to Current Hot List");
    StartNewHotList1 = Item(PopupMenu1, "StartNewHotList1", "Start &New Hot List with Selection");
    EntireList1 = Item(PopupMenu1, "EntireList1", "&Create New Hot List of Entire List");

    // Mouse events of a QListWidget arrive at its viewport, and key events at the widget itself,
    // so the filter goes on both.
    ListBox1->viewport()->installEventFilter(this);
    ListBox1->installEventFilter(this);

    connect(SelectionData1, &QAction::triggered, this, &TObjctListForm1::ListBox1DblClick);
    // Each menu-bar action and its popup twin share one handler.
    for (QAction* add : {AddtoCurrentHotList1, AddtoCurrentHotList2})
        connect(add, &QAction::triggered, this, [this] { report_.AddToCurrentHotList(); });
    for (QAction* start : {StartNewHotList1, StartNewHotList2})
        connect(start, &QAction::triggered, this, [this] { report_.StartNewHotList(); });
    for (QAction* entire : {EntireList1, EntireList2})
        connect(entire, &QAction::triggered, this, &TObjctListForm1::EntireList1Click);
    // The current row is selected and the items refreshed before ListBox1DblClick, so the data
    // request sees the line that was double-clicked.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        report_.SelectLine(ListBox1->currentRow());
        UpdateReportItems();
        ListBox1DblClick();
    });
}

// Only the menu-bar copies follow the selection; the popup items and both Entire List items are
// not touched here.
void TObjctListForm1::UpdateKindItems() {
    const bool selection = report_.hasSelection();
    SelectionData1->setEnabled(selection);
    AddtoCurrentHotList2->setEnabled(selection);
    StartNewHotList2->setEnabled(selection);
}

// The callback selects the clicked row and reports whether a selection resulted. The event is
// always passed on to QMainWindow::eventFilter and never consumed here.
bool TObjctListForm1::eventFilter(QObject* watched, QEvent* event) {
    help::ListBoxEvent(this, ListBox1, PopupMenu1, watched, event, [this](int row) {
        report_.SelectLine(row);
        UpdateReportItems();
        return report_.hasSelection();
    });
    return QMainWindow::eventFilter(watched, event);
}

// Does nothing without a selection.
void TObjctListForm1::ListBox1DblClick() {
    if (report_.hasSelection()) report_.SelectionData();
}

void TObjctListForm1::EntireList1Click() { report_.EntireList(); }

}  // namespace qnr::catalogs

