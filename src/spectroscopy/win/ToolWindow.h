#pragma once
// The frame both spectrum tools' windows share: opened from the main window's
// Tools menu, lent the main window's help dialogs, and telling the main window
// when the tool closes. What each tool ends before it hides is its own.
#include <QCloseEvent>
#include <QMainWindow>
#include <functional>

namespace qnr::help {
class THelpLstDlg;
class THelpWin;
}  // namespace qnr::help

namespace qnr::spectroscopy {

class TSpectrumToolWindow : public QMainWindow {
public:
    using QMainWindow::QMainWindow;

    void SetSharedDialogs(help::THelpLstDlg* chooser, help::THelpWin* viewer) {
        helpChooser_ = chooser;
        helpViewer_ = viewer;
    }
    // The main window's menu command.
    void OpenFromMain() {
        show();
        raise();
        activateWindow();
    }
    // What the main window learns when this window closes.
    std::function<void()> onHidden;
    std::function<void()> showMain;

protected:
    // The tool's own windows and unfinished steps, ended as it closes.
    virtual void BeforeHide() {}
    void closeEvent(QCloseEvent* event) override {
        BeforeHide();
        event->accept();
        hide();
        if (onHidden) onHidden();
    }

    help::THelpLstDlg* helpChooser_ = nullptr;
    help::THelpWin* helpViewer_ = nullptr;
};

}  // namespace qnr::spectroscopy
