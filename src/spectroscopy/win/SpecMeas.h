#pragma once
// The measuring window "Toval Spectrum Measuring Engine": a saved galaxy or
// quasar spectrum with comparison lines at (1 + Z) times their rest
// wavelengths, the Z slider (fine and coarse), zoom and pan, the cursor
// readouts and the redshift recorded in the results; the catalog chooser,
// the line data dialog and the range dialog.
#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/Services.h"
#include "spectroscopy/SpecMeas.h"
#include "spectroscopy/win/KeypadCursor.h"
#include "spectroscopy/win/ToolWindow.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace qnr::app { struct OptsRec; }
namespace qnr::help {
class HelpList;
class THelpLstDlg;
class THelpWin;
}  // namespace qnr::help

namespace qnr::spectroscopy {

class TSpectrumEngine;

class MeasureDisplay : public QWidget {
    Q_OBJECT
public:
    MeasureDisplay(TSpectrumEngine& window, QWidget* parent);
    QSize sizeHint() const override { return {650, 262}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TSpectrumEngine& window_;
    bool dragging_ = false, rightArmed_ = false;
};

class TFileSelectList1 : public QDialog {
    Q_OBJECT
public:
    TFileSelectList1(SpectrumEngine& engine, QWidget* parent);
    // The chosen catalog row, or -1.
    int Choose();
    void Select1Click();
    QListWidget* ListBox1 = nullptr;
    QAction* Select1 = nullptr;
    QAction* Exit1 = nullptr;

private:
    SpectrumEngine& engine_;
    int chosen_ = -1;
};

class TCompLineForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TCompLineForm1(QWidget* parent);
    void ShowLine(const ComparisonLine& line);
    QLineEdit* LnIDEd = nullptr;
    QLineEdit* RestEd = nullptr;
    QLineEdit* ShftdEd = nullptr;
    QLineEdit* SrcEd = nullptr;
    QPushButton* OKBtn = nullptr;
};

class TSpecDsplyRngDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSpecDsplyRngDlg(QWidget* parent);
    // Shows the view of [fullLow, fullHigh]; true with [min, max] on OK.
    bool Run(Extended fullLow, Extended fullHigh, Extended viewLow, Extended viewHigh, Extended& min, Extended& max);
    QScrollBar* MinLmdaScr = nullptr;
    QScrollBar* MaxLmdaScr = nullptr;
    QLineEdit* MinLmdaEd = nullptr;
    QLineEdit* MaxLmdaEd = nullptr;
    QPushButton* DfltBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void Moved(bool minMoved);
    Extended fullLow_ = 0;
    bool syncing_ = false;
};

class TSpectrumEngine : public TSpectrumToolWindow {
    Q_OBJECT
public:
    TSpectrumEngine(platform::Services& services, app::OptsRec& opts, MeasureLinks links, ResultsLinks results,
                    QWidget* parent = nullptr);
    ~TSpectrumEngine() override;


    SpectrumEngine& engine() { return core_; }
    TFileSelectList1* chooser() { return chooser_; }
    TCompLineForm1* lineForm() { return lineForm_; }
    TSpecDsplyRngDlg* rangeDialog() { return rangeDlg_; }

    void LoadSavedSpectrum1Click();
    void Select1Click();
    void Clear1Click();
    void RecordZ1Click();
    void ZoomBtnClick();
    void ZScrollChange(int position);
    void ZRstBtnClick();
    void CFToggleClick(bool coarse);
    void Sync();

    QLabel* IDText = nullptr;
    QWidget* DispPnl = nullptr;
    MeasureDisplay* Display1 = nullptr;
    QLabel* LmdaDsply = nullptr;
    QLabel* IntDsply = nullptr;
    QLabel* ZDsply = nullptr;
    QLabel* ExpDsply = nullptr;
    QLabel* CzDsply = nullptr;
    QLabel* CrsLbl = nullptr;
    QLabel* FineLbl = nullptr;
    QCheckBox* CFToggle = nullptr;
    QScrollBar* ZScroll = nullptr;
    QPushButton* ZRstBtn = nullptr;
    QPushButton* ZoomBtn = nullptr;
    QPushButton* LftBtn = nullptr;
    QPushButton* RtBtn = nullptr;
    QAction* LoadSavedSpectrum1 = nullptr;
    QAction* RecordZ1 = nullptr;
    QAction* ObservatoryMainControlPanel1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Select1 = nullptr;
    QAction* Clear1 = nullptr;
    QAction* Help1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

public:
    QTimer* MeasTimer = nullptr;
    void MeasTimerTimer();

private:
    friend class MeasureDisplay;
    KeypadCursor keypad_{MeasTimer, [this](int dx, int dy, bool pressed) {
        core_.KeyMove(dx, dy);
        if (pressed) cursorShown_ = true;
        Sync();
    }};
    void ShowLineData(int x);

    platform::Services& services_;
    app::OptsRec& opts_;
    SpectrumEngine core_;
    ResultsLinks results_;
    TFileSelectList1* chooser_ = nullptr;
    TCompLineForm1* lineForm_ = nullptr;
    TSpecDsplyRngDlg* rangeDlg_ = nullptr;
    std::unique_ptr<help::HelpList> helpList_;
    bool helpSetUp_ = false;
    bool syncing_ = false;
    bool cursorShown_ = false;
};

}  // namespace qnr::spectroscopy
