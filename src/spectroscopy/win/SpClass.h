#pragma once
// The classification window "Classify Spectra": the unknown between two
// atlas standards as traces, photographic strips or both, the difference,
// zoom and pan, the cursor readouts and the classification recorded in the
// results; its list choosers "Sp. Atlas" and "Classify"; the spectral line
// table, its help and the equivalent-width dialogs that work on its display.
#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "help/Helplst.h"
#include "platform/Services.h"
#include "spectroscopy/SpClass.h"
#include "spectroscopy/SpectLns.h"
#include "spectroscopy/win/KeypadCursor.h"
#include "spectroscopy/win/ToolWindow.h"

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace qnr::app { struct OptsRec; }
namespace qnr::help {
class THelpLstDlg;
class THelpWin;
}  // namespace qnr::help

namespace qnr::spectroscopy {

class TSpClassify;

// A list of display names, shown modally: the chosen row or -1.
class TAtlasListForm : public QDialog {
    Q_OBJECT
public:
    explicit TAtlasListForm(const QString& caption, QWidget* parent = nullptr);
    int Choose(const std::vector<NamedPath>& entries, int remembered);
    void OpenSelection1Click();
    QListWidget* ListBox1 = nullptr;
    QAction* OpenSelection1 = nullptr;
    QAction* Exit1 = nullptr;

private:
    platform::Dialogs* dialogs_ = nullptr;
    friend class TSpClassify;
    int chosen_ = -1;
};

class TClssfyListForm : public TAtlasListForm {
    Q_OBJECT
public:
    explicit TClssfyListForm(QWidget* parent = nullptr) : TAtlasListForm(QStringLiteral("Classify"), parent) {}
};

// The 500 x 375 display with the axis labels below.
class SpDisplayWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int Left = 12, Top = 4, LabelHeight = 22;
    SpDisplayWidget(TSpClassify& window, QWidget* parent);
    QSize sizeHint() const override { return {DisplayWidth + 2 * Left, DisplayHeight + Top + LabelHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TSpClassify& window_;
};

class TSpLinesHelp : public QWidget {
    Q_OBJECT
public:
    TSpLinesHelp(platform::Services& services, QWidget* parent);
    void ShowTopic(const std::string& path, const std::string& topic);
    QListWidget* HelpBox = nullptr;
    std::function<void()> returnFocus;

private:
    platform::Services& services_;
    std::string file_, topic_;
};

class TSpLinesList : public QWidget {
    Q_OBJECT
public:
    TSpLinesList(platform::Services& services, const app::OptsRec& opts, QWidget* parent);
    bool Open();
    void NearestLine(Extended wavelength);
    void ShowHelpForSelection();
    SpectralLineTable& table() { return table_; }
    TSpLinesHelp* help() { return help_; }
    QListWidget* LinesBox = nullptr;
    std::function<void(Extended)> moveCursorTo;
    std::function<void()> returnFocus;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Refill();
    platform::Services& services_;
    SpectralLineTable table_;
    TSpLinesHelp* help_ = nullptr;
    std::size_t shownRecords_ = 0;
    bool filling_ = false;
};

class TEqvWdthCntrl : public QDialog {
    Q_OBJECT
public:
    explicit TEqvWdthCntrl(QWidget* parent);
    QLabel* MsgText = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CnclBtn = nullptr;
};

class TEqWdDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TEqWdDisplay(QWidget* parent);
    void ShowRows(const std::vector<std::string>& rows);
    QListWidget* ListBox1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* Close1 = nullptr;
};

class TSpClassify : public TSpectrumToolWindow {
    Q_OBJECT
public:
    TSpClassify(platform::Services& services, app::OptsRec& opts, ClassifyLinks links, ResultsLinks results,
                QWidget* parent = nullptr);
    ~TSpClassify() override;

    std::function<void()> showRange;
    // The range dialog showRange opens, closed with this window.
    std::function<QWidget*()> rangeDialog;

    ClassifyTool& tool() { return tool_; }
    EqWidthMeasure& measure() { return measure_; }
    TSpLinesList* linesList() { return lines_; }
    TEqvWdthCntrl* ewControl() { return ewControl_; }
    TEqWdDisplay* ewDisplay() { return ewDisplay_; }
    TAtlasListForm* atlasChooser() { return atlasForm_; }
    TClssfyListForm* programChooser() { return programForm_; }

    // As the widgets call them.
    void LoadSavedSpectrum1Click();
    void ProgramList1Click();
    void NextonList1Click();
    void AtlasofStandardSpectra1Click();
    void ClassificationResults1Click();
    void SpectralLineTable1Click();
    void LineEquivalentWidth1Click();
    void OkBtnClick();
    void CnclBtnClick();
    void ZoomIn();
    void ZoomOut();
    void PanLeft();
    void PanRight();
    void ResetBtnClick();
    // Mouse on the display, in display pixels.
    void LeftDown(int x, int y);
    void RightDown(int x, int y);
    void MoveCursorTo(Extended wavelength);
    void Redraw();

    SpDisplayWidget* SpDisplay = nullptr;
    QListWidget* StdsBox = nullptr;
    QWidget* ZmPnSwitch = nullptr;
    QPushButton* ZmInBtn = nullptr;
    QPushButton* ZmOutBtn = nullptr;
    QPushButton* ZmLBtn = nullptr;
    QPushButton* ZmRBtn = nullptr;
    QPushButton* ResetBtn = nullptr;
    QLabel* ZmDsply = nullptr;
    QLabel* MeasDisp = nullptr;
    QLabel* IntDisp = nullptr;
    QLabel* DispDsply = nullptr;
    QAction* LoadSavedSpectrum1 = nullptr;
    QAction* ProgramList1 = nullptr;
    QAction* NextonList1 = nullptr;
    QAction* AtlasofStandardSpectra1 = nullptr;
    QAction* ClassificationResults1 = nullptr;
    QAction* IntensityTrace1 = nullptr;
    QAction* GrayscalePhoto1 = nullptr;
    QAction* CombPhotoTrace1 = nullptr;
    QAction* ReverseDisplay1 = nullptr;
    QAction* ShowDifference1 = nullptr;
    QAction* RemoveCursorLine1 = nullptr;
    QAction* SpectralRange1 = nullptr;
    QAction* SpectralLineTable1 = nullptr;
    QAction* LineEquivalentWidth1 = nullptr;
    QAction* ObservatoryMainControlPanel1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* Exit1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void BeforeHide() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    QTimer* MeasTimer = nullptr;
    void MeasTimerTimer();

private:
    friend class SpDisplayWidget;
    KeypadCursor keypad_{MeasTimer, [this](int dx, int dy, bool) {
        tool_.KeyMove(dx, dy);
        Redraw();
    }};
    void Sync();
    void FillStandards();
    void ShowPopup(const QPoint& global);

    platform::Services& services_;
    app::OptsRec& opts_;
    ClassifyTool tool_;
    EqWidthMeasure measure_;
    ResultsLinks results_;
    TAtlasListForm* atlasForm_ = nullptr;
    TClssfyListForm* programForm_ = nullptr;
    TSpLinesList* lines_ = nullptr;
    TEqvWdthCntrl* ewControl_ = nullptr;
    TEqWdDisplay* ewDisplay_ = nullptr;
    QMenu* popup_ = nullptr;
    help::NamedHelpList helpList_;
    int atlasChoice_ = -1, programChoice_ = -1;
    bool rightDrag_ = false;
};

}  // namespace qnr::spectroscopy
