/*
 * Builds the Qt window that analyses recorded pulsar data, and its dialogs for data properties,
 * for entering one measurement and for reviewing the measurement list. Every calculation lives in
 * a PlsrAnalysis that the window owns. The window forwards each menu action, button and mouse drag
 * to that object and then calls SyncControls, which copies its state back into labels, fields and
 * enabled flags and repaints the three panels. The three AnalysisPanelView widgets draw one
 * receiver channel each from the same analysis object and share its reference cursor. Closing the
 * window only hides it, so the analysis state lasts until the next ShowWindow.
 */
#include "radio/win/PlsrAnal.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "astro/StringUt.h"
#include "ui/Latin1.h"

namespace qnr::radio {

using ui::ToLatin1;
using ui::ToQString;

// Draws one channel, chosen by index, from the shared analysis object. It also turns mouse drags
// into the cursor calls of that analysis. changed is called after every cursor change so the form
// can refresh its fields.
class AnalysisPanelView : public QWidget {
public:
    AnalysisPanelView(PlsrAnalysis& tool, int index, QWidget* parent)
        : QWidget(parent), tool_(tool), index_(index) {
        setObjectName(QString("Panel%1").arg(index + 1));
        // The panel is one pixel wider than the analysis width.
        setFixedSize(PlsrAnalysis::Width + 1, PlsrAnalysis::PanelHeight);
    }
    std::function<void()> changed;
    // While printing is set, the panel paints black on white instead of yellow and white on dark
    // blue, so the grabbed image prints on paper.
    bool printing = false;  // white paper, black ink

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const AnalysisPanel& panel = tool_.panel(index_);
        const RcvrDataObj& d = tool_.data();
        p.fillRect(rect(), printing ? QColor(Qt::white) : QColor(0, 0, 128));
        const QColor yellow = printing ? QColor(Qt::black) : QColor(255, 255, 0);
        p.setPen(yellow);
        const int b = panel.baseline;
        p.drawLine(0, b, width(), b);
        // Draws a tick every 10 pixels up to 100 above the baseline. The ticks at 0, 50 and 100
        // are 15 pixels long and the rest are 8.
        for (int k = 0; k <= 100; k += 10) p.drawLine(0, b - k, k % 50 == 0 ? 15 : 8, b - k);
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        if (d.HasData()) {
            // Only the top panel shows the object name. A panel shows its frequency only when its
            // index is at most slaveCount, the receivers in use.
            if (index_ == 0) p.drawText(25, 14, ToQString(d.name));
            if (index_ <= d.slaveCount) p.drawText(310, 15, ToQString(FixedStr(d.freq[static_cast<std::size_t>(index_)], 2) + " MHz"));
            p.setPen(printing ? Qt::black : Qt::white);
            const std::vector<int> y = tool_.Trace(index_);
            // The trace gives one y for each x and is joined into a polyline, so a trace with
            // fewer than two points draws nothing.
            for (int x = 1; x < static_cast<int>(y.size()); ++x) p.drawLine(x - 1, y[x - 1], x, y[x]);
            p.setPen(yellow);
            // The baseline is drawn again over the trace so that the trace cannot hide it.
            p.drawLine(0, b, width(), b);
        } else {
            p.drawText(310, 15, "No Data");
        }
        // A negative timeX or intensityY means that cursor is not set. The reference cursor is
        // shared, so it appears on every panel at the same x.
        if (panel.timeX >= 0) {
            p.setPen(QColor(0, 255, 255));
            p.drawLine(panel.timeX, 0, panel.timeX, b);
        }
        if (panel.intensityY >= 0) {
            p.setPen(QColor(255, 0, 255));
            p.drawLine(0, panel.intensityY, width(), panel.intensityY);
        }
        if (tool_.referenceX() >= 0) {
            p.setPen(QColor(0, 255, 0));
            p.drawLine(tool_.referenceX(), 0, tool_.referenceX(), b);
        }
    }
    // Pressing and moving both go through Move, so dragging keeps the cursor under the pointer.
    void mousePressEvent(QMouseEvent* e) override { Move(e); }
    void mouseMoveEvent(QMouseEvent* e) override { Move(e); }
    void mouseReleaseEvent(QMouseEvent*) override {
        // The analysis is told which panel was released before the form refreshes.
        tool_.MouseReleased(index_);
        if (changed) changed();
    }

private:
    // The left button moves this panel's time cursor, or its intensity cursor when the panel is in
    // intensity mode. The right button moves the reference cursor that all panels share. changed
    // is called even when no button is down.
    void Move(QMouseEvent* e) {
        const QPoint at = e->position().toPoint();
        if (e->buttons() & Qt::LeftButton) {
            if (tool_.panel(index_).intensityMode)
                tool_.IntensityCursor(index_, at.y());
            else
                tool_.TimeCursor(index_, at.x());
        } else if (e->buttons() & Qt::RightButton) {
            tool_.ReferenceCursor(at.x());
        }
        if (changed) changed();
    }
    PlsrAnalysis& tool_;
    int index_;
};

namespace {

// The fields are read-only unless the caller says otherwise. The object name lets the field be
// found by name.
QLineEdit* Field(QWidget* parent, const char* name, bool readOnly = true) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// With cancel false only an Ok button is made. Ok and Cancel end the dialog through accept and
// reject.
QDialogButtonBox* OkCancel(QDialog* d, bool cancel = true) {
    auto* box = new QDialogButtonBox(cancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok, d);
    box->button(QDialogButtonBox::Ok)->setObjectName("OkBtn");
    if (cancel) box->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

}  // namespace

// A read-only properties dialog that stays on top of other windows. Each of the three receiver
// rows has a frequency field and a gain field.
THdrDisp::THdrDisp(QWidget* parent) : QDialog(parent) {
    setObjectName("HdrDisp");
    setWindowTitle("Data Properties");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* form = new QFormLayout(this);
    form->addRow("Object:", IDEd = Field(this, "IDEd"));
    form->addRow("Start (JD - 2400000):", JDEd = Field(this, "JDEd"));
    form->addRow("Aperture (m):", AprEd = Field(this, "AprEd"));
    form->addRow("Del T (msec):", DelTED = Field(this, "DelTED"));
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        FreqEd[static_cast<std::size_t>(i)] = Field(this, QString("Freq%1Ed").arg(i + 1).toLatin1().constData());
        GainEd[static_cast<std::size_t>(i)] = Field(this, QString("Gain%1Ed").arg(i + 1).toLatin1().constData());
        row->addWidget(FreqEd[static_cast<std::size_t>(i)]);
        row->addWidget(GainEd[static_cast<std::size_t>(i)]);
        form->addRow(QString("Receiver %1 (MHz, gain):").arg(i + 1), row);
    }
    form->addRow("Data points:", PointsEd = Field(this, "PointsEd"));
    form->addRow("File:", FileNmEd = Field(this, "FileNmEd"));
    form->addRow(OkCancel(this, false));
}

// The start is shown as JD - 2400000 with 8 decimals and the sample interval in ms, so a dt of
// 0.005 s reads "5.00". Receivers above slaveCount are left blank, and unsaved data shows a
// placeholder text instead of a file name.
void THdrDisp::Show(const RcvrDataObj& d) {
    IDEd->setText(ToQString(d.name));
    JDEd->setText(ToQString(FixedStr(d.start, 8)));
    AprEd->setText(QString::number(d.aperture));
    DelTED->setText(ToQString(FixedStr(d.dt * 1000, 2)));
    for (int i = 0; i < 3; ++i) {
        const bool used = i <= d.slaveCount;
        FreqEd[static_cast<std::size_t>(i)]->setText(used ? ToQString(FixedStr(d.freq[static_cast<std::size_t>(i)], 2)) : QString());
        GainEd[static_cast<std::size_t>(i)]->setText(used ? ToQString(FixedStr(d.gain[static_cast<std::size_t>(i)], 3)) : QString());
    }
    PointsEd->setText(QString::number(d.Count()));
    FileNmEd->setText(d.fileName.empty() ? QString("Data Not Written to File") : ToQString(d.fileName));
}

// Only the comment can be edited here, and it is limited to 80 characters. All other values are
// shown for checking.
TMeasForm::TMeasForm(QWidget* parent) : QDialog(parent) {
    setObjectName("MeasForm");
    auto* form = new QFormLayout(this);
    Group = new QLabel(this);
    Group->setObjectName("Group");
    form->addRow(Group);
    form->addRow("Start (JD):", StartEd = Field(this, "StartEd"));
    form->addRow("Frequency (MHz):", FreqEd = Field(this, "FreqEd"));
    form->addRow("Gain:", GainEd = Field(this, "GainEd"));
    form->addRow("Reference (s):", RefEd = Field(this, "RefEd"));
    form->addRow("Time (s):", TimeEd = Field(this, "TimeEd"));
    form->addRow("Intensity:", IntensityEd = Field(this, "IntensityEd"));
    form->addRow("Comment:", CommentEd = Field(this, "CommentEd", false));
    CommentEd->setMaxLength(80);
    form->addRow(OkCancel(this));
}

// ch picks the receiver whose frequency, gain, time, intensity and comment are shown. The
// reference time is the same for every channel. The title counts cursors from 1.
void TMeasForm::Fill(const RcvrDataObj& d, int ch, const CurrentReadings& r) {
    const auto c = static_cast<std::size_t>(ch);
    setWindowTitle(QString("Record Current Measurements - Cursor %1").arg(ch + 1));
    Group->setText(ToQString(d.name + " (Receiver " + std::to_string(ch + 1) + ")"));
    StartEd->setText(ToQString(FixedStr(d.start, 8)));
    FreqEd->setText(ToQString(FixedStr(d.freq[c], 2)));
    GainEd->setText(ToQString(FixedStr(d.gain[c], 3)));
    RefEd->setText(ToQString(FixedStr(r.reference, 6)));
    TimeEd->setText(ToQString(FixedStr(r.time[c], 6)));
    IntensityEd->setText(ToQString(SciStr(r.intensity[c], 5)));
    CommentEd->setText(ToQString(r.comment[c]));
}

// The same layout as TMeasForm, but filled from a recorded measurement's fields, which are already
// text.
TMeasForm2::TMeasForm2(QWidget* parent) : QDialog(parent) {
    setObjectName("MeasForm2");
    setWindowTitle("Measurement Data");
    auto* form = new QFormLayout(this);
    form->addRow("Object:", NameEd = Field(this, "NameEd"));
    form->addRow("Frequency (MHz):", FreqEd = Field(this, "FreqEd"));
    form->addRow("Gain:", GainEd = Field(this, "GainEd"));
    form->addRow("Reference (s):", RefEd = Field(this, "RefEd"));
    form->addRow("Time (s):", TimeEd = Field(this, "TimeEd"));
    form->addRow("Intensity:", IntensityEd = Field(this, "IntensityEd"));
    form->addRow("Start (JD):", StartEd = Field(this, "StartEd"));
    form->addRow("Comment:", CommentEd = Field(this, "CommentEd", false));
    CommentEd->setMaxLength(80);
    form->addRow(OkCancel(this));
}

void TMeasForm2::Fill(const MeasurementFields& f) {
    NameEd->setText(ToQString(f.name));
    FreqEd->setText(ToQString(f.freq));
    GainEd->setText(ToQString(f.gain));
    RefEd->setText(ToQString(f.reference));
    TimeEd->setText(ToQString(f.time));
    IntensityEd->setText(ToQString(f.intensity));
    StartEd->setText(ToQString(f.start));
    CommentEd->setText(ToQString(f.comment));
}

// The dialog works on its own copy of the lines, held in review_. The caller decides whether to
// take them back after the dialog is accepted. A change of the list's current row is written
// straight into review_.selected.
TMeasListDlg::TMeasListDlg(platform::Dialogs& dialogs, std::vector<std::string> lines, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), review_(dialogs, std::move(lines)) {
    setObjectName("MeasListDlg");
    setWindowTitle("Select Measurement Record");
    resize(720, 300);
    auto* layout = new QVBoxLayout(this);
    MeasList = new QListWidget(this);
    MeasList->setObjectName("MeasList");
    layout->addWidget(MeasList);
    auto* row = new QHBoxLayout;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    FindBtn = button("FindBtn", "&Find...");
    EditBtn = button("EditBtn", "&Edit...");
    DeleteBtn = button("DeleteBtn", "&Delete");
    OkBtn = button("OkBtn", "&Ok");
    CancelBtn = button("CancelBtn", "&Cancel");
    layout->addLayout(row);
    connect(FindBtn, &QPushButton::clicked, this, &TMeasListDlg::FindBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TMeasListDlg::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TMeasListDlg::DeleteBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(MeasList, &QListWidget::currentRowChanged, this, [this](int row) { review_.selected = row; });
    Refill();
}

// The selection is saved before clearing, because clearing and refilling move the current row, and
// the connected slot would copy that change into review_.selected.
void TMeasListDlg::Refill() {
    const int selected = review_.selected;
    MeasList->clear();
    for (const std::string& l : review_.lines) MeasList->addItem(ToQString(l));
    MeasList->setCurrentRow(selected);
}

void TMeasListDlg::FindBtnClick() {
    auto text = dialogs_.inputLine("Find Record Containing...", "Text to find:", lastFind_);
    // A cancelled prompt or empty text leaves the selection and the remembered text as they are.
    if (!text || text->empty()) return;
    // The same text again searches on from the selection.
    const bool fromNext = *text == lastFind_;
    lastFind_ = *text;
    if (review_.Find(*text, fromNext)) MeasList->setCurrentRow(review_.selected);
}

// If BeginEdit returns nothing, no editor opens. Only the comment is taken back from the editor;
// the other fields are kept as BeginEdit returned them.
void TMeasListDlg::EditBtnClick() {
    auto fields = review_.BeginEdit();
    if (!fields) return;
    TMeasForm2 editor(this);
    editor.Fill(*fields);
    if (editor.exec() != QDialog::Accepted) return;
    fields->comment = ToLatin1(editor.CommentEd->text());
    review_.EndEdit(*fields);
    Refill();
}

// The list is rebuilt only when the review reports a record was deleted.
void TMeasListDlg::DeleteBtnClick() {
    if (review_.Delete()) Refill();
}

// ---------------------------------------------------------------------------

TPlsrAnalysisForm1::TPlsrAnalysisForm1(platform::Services& services, RcvrDataObj& data,
                                       std::vector<std::string>& measurements, const std::string& userFolder,
                                       AnalysisLinks links, AnalysisWindowLinks windowLinks, QWidget* parent)
    : QMainWindow(parent), services_(services), windowLinks_(std::move(windowLinks)) {
    // Links the caller left empty are filled with this window's own dialogs. They must be set
    // before the links are moved into the analysis object, which keeps them.
    setObjectName("PlsrAnalysisForm1");
    HdrDisp = new THdrDisp(this);
    if (!links.showDataProperties) links.showDataProperties = [this] { ShowProperties(); };
    if (!links.measurementDialog)
        links.measurementDialog = [this](int ch, std::string& comment) { return RunMeasurementDialog(ch, comment); };
    tool_ = std::make_unique<PlsrAnalysis>(services, data, measurements, userFolder, std::move(links));
    // While a pan button is held, the timer ticks every 100 ms.
    PanTimer.setInterval(100);
    connect(&PanTimer, &QTimer::timeout, this, &TPlsrAnalysisForm1::PanTimerTimer);
    Build();
    SyncControls();
}

TPlsrAnalysisForm1::~TPlsrAnalysisForm1() = default;

// Builds the menus, the three panel rows with their gain buttons and cursor fields, and the bottom
// row of pan, zoom, reset and reference controls. It connects each control so that it calls the
// analysis object and then SyncControls.
void TPlsrAnalysisForm1::Build() {
    setWindowTitle("Analyze Pulsar Data");
    auto item = [this](QMenu* menu, const char* name, const char* text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    QMenu* file = menuBar()->addMenu("&File");
    Load1 = item(file, "Load1", "&Load...");
    Save1 = item(file, "Save1", "&Save...");
    Properties1 = item(file, "Properties1", "&Properties...");
    PrintScreen1 = item(file, "PrintScreen1", "Print &Window...");
    file->addSeparator();
    Exit1 = item(file, "Exit1", "E&xit");
    QMenu* results = menuBar()->addMenu("&Results");
    Record1 = item(results, "Record1", "Record Current &Measurements...");
    Review1 = item(results, "Review1", "&Review Recorded Measurements...");
    Save2 = item(results, "Save2", "&Save Recorded Measurements...");
    Clear1 = item(results, "Clear1", "&Clear Current Measurement List");
    results->addSeparator();
    Spreadsheet1 = item(results, "Spreadsheet1", "S&preadsheet");
    QMenu* window = menuBar()->addMenu("&Window");
    ObservatoryMainControlPanel1 = item(window, "ObservatoryMainControlPanel1", "&Observatory (Main) Control Panel");
    Help1 = menuBar()->addAction("&Help");
    Help1->setObjectName("Help1");

    connect(Load1, &QAction::triggered, this, &TPlsrAnalysisForm1::Load1Click);
    connect(Save1, &QAction::triggered, this, &TPlsrAnalysisForm1::Save1Click);
    connect(Properties1, &QAction::triggered, this, &TPlsrAnalysisForm1::ShowProperties);
    connect(PrintScreen1, &QAction::triggered, this, &TPlsrAnalysisForm1::PrintScreen1Click);
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    connect(Record1, &QAction::triggered, this, &TPlsrAnalysisForm1::Record1Click);
    connect(Review1, &QAction::triggered, this, &TPlsrAnalysisForm1::Review1Click);
    connect(Save2, &QAction::triggered, this, &TPlsrAnalysisForm1::Save2Click);
    connect(Clear1, &QAction::triggered, this, &TPlsrAnalysisForm1::Clear1Click);
    connect(Spreadsheet1, &QAction::triggered, this, &TPlsrAnalysisForm1::Spreadsheet1Click);
    // The main-panel and help links are optional, so each is checked before it is called.
    connect(ObservatoryMainControlPanel1, &QAction::triggered, this, [this] {
        if (windowLinks_.focusMain) windowLinks_.focusMain();
    });
    connect(Help1, &QAction::triggered, this, [this] {
        if (windowLinks_.help) windowLinks_.help();
    });

    auto* central = new QWidget(this);
    central->setObjectName("Central");
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(3);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Every panel shares the one analysis object and differs only by its index.
        Panels[k] = new AnalysisPanelView(*tool_, i, central);
        Panels[k]->changed = [this] { SyncControls(); };
        grid->addWidget(Panels[k], i, 0);
        auto* side = new QGridLayout;
        auto* up = new QPushButton("+", central);
        up->setObjectName(QString("GainUp%1Btn").arg(i + 1));
        auto* dn = new QPushButton("-", central);
        dn->setObjectName(QString("GainDn%1Btn").arg(i + 1));
        for (QPushButton* b : {up, dn}) b->setFixedSize(24, 22);
        GainLbl[k] = new QLabel(central);
        GainLbl[k]->setObjectName(QString("Gain%1Lbl").arg(i + 1));
        CrsrEd[k] = Field(central, QString("Crsr%1Ed").arg(i + 1).toLatin1().constData());
        HorzEd[k] = Field(central, QString("Horz%1Ed").arg(i + 1).toLatin1().constData());
        CrsrEd[k]->setFixedWidth(110);
        HorzEd[k]->setFixedWidth(110);
        // The time and intensity fields are read-only, so the form watches their mouse presses to
        // switch the panel's cursor mode.
        CrsrEd[k]->installEventFilter(this);
        HorzEd[k]->installEventFilter(this);
        side->addWidget(new QLabel("Gain", central), 0, 0);
        side->addWidget(dn, 0, 1);
        side->addWidget(GainLbl[k], 0, 2);
        side->addWidget(up, 0, 3);
        side->addWidget(new QLabel("Time (s)", central), 1, 0);
        side->addWidget(CrsrEd[k], 1, 1, 1, 3);
        side->addWidget(new QLabel("Intensity", central), 2, 0);
        side->addWidget(HorzEd[k], 2, 1, 1, 3);
        side->setColumnStretch(4, 1);
        grid->addLayout(side, i, 1);
        connect(up, &QPushButton::clicked, this, [this, i] {
            tool_->GainUp(i);
            SyncControls();
        });
        connect(dn, &QPushButton::clicked, this, [this, i] {
            tool_->GainDown(i);
            SyncControls();
        });
    }
    auto* bottom = new QHBoxLayout;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(text, central);
        b->setObjectName(name);
        bottom->addWidget(b);
        return b;
    };
    PanLeftBtn = button("PanLeftBtn", "<<");
    PanRightBtn = button("PanRightBtn", ">>");
    // Radio button i calls SetPanRate(i + 1), while its label is 1, 10 or 100.
    for (int i = 0; i < 3; ++i) {
        static const char* const labels[] = {"1", "10", "100"};
        PanRateBtn[static_cast<std::size_t>(i)] = new QRadioButton(labels[i], central);
        PanRateBtn[static_cast<std::size_t>(i)]->setObjectName(QString("PanRate%1").arg(i + 1));
        bottom->addWidget(PanRateBtn[static_cast<std::size_t>(i)]);
        connect(PanRateBtn[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            tool_->SetPanRate(i + 1);
            SyncControls();
        });
    }
    ZoomInBtn = button("ZoomInBtn", "Zoom In");
    ZoomOutBtn = button("ZoomOutBtn", "Zoom Out");
    ResetBtn = button("ResetBtn", "Reset");
    ZoomLbl = new QLabel(central);
    ZoomLbl->setObjectName("ZoomLbl");
    StartLbl = new QLabel(central);
    StartLbl->setObjectName("StartLbl");
    EndLbl = new QLabel(central);
    EndLbl->setObjectName("EndLbl");
    bottom->addWidget(ZoomLbl);
    bottom->addWidget(StartLbl);
    bottom->addWidget(EndLbl);
    bottom->addWidget(new QLabel("Ref (s)", central));
    CrsrXEd = Field(central, "CrsrXEd");
    CrsrXEd->setFixedWidth(90);
    bottom->addWidget(CrsrXEd);
    grid->addLayout(bottom, 3, 0, 1, 2);
    setCentralWidget(central);

    connect(ZoomInBtn, &QPushButton::clicked, this, [this] {
        tool_->ZoomIn();
        SyncControls();
    });
    connect(ZoomOutBtn, &QPushButton::clicked, this, [this] {
        tool_->ZoomOut();
        SyncControls();
    });
    connect(ResetBtn, &QPushButton::clicked, this, [this] {
        tool_->Reset();
        SyncControls();
    });
    // Pressing a pan button pans in its direction and starts the timer, and releasing either
    // button ends panning and stops the timer.
    connect(PanLeftBtn, &QPushButton::pressed, this, [this] {
        tool_->PanPress(-1);
        PanTimer.start();
        SyncControls();
    });
    connect(PanRightBtn, &QPushButton::pressed, this, [this] {
        tool_->PanPress(+1);
        PanTimer.start();
        SyncControls();
    });
    for (QPushButton* b : {PanLeftBtn, PanRightBtn})
        connect(b, &QPushButton::released, this, [this] {
            tool_->PanRelease();
            PanTimer.stop();
        });
}

// A press on the intensity field puts that panel into intensity mode, and a press on the time
// field puts it into time mode. The event is always passed on, so the field still gets its press.
bool TPlsrAnalysisForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 3; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (watched == CrsrEd[k] || watched == HorzEd[k]) {
                tool_->SelectMode(i, watched == HorzEd[k]);
                SyncControls();
            }
        }
    return QMainWindow::eventFilter(watched, event);
}

// Copies the analysis state into every label, field and enabled flag and repaints the panels. Any
// action that changes the analysis must be followed by this call.
void TPlsrAnalysisForm1::SyncControls() {
    const PlsrAnalysis& t = *tool_;
    setWindowTitle(ToQString(t.caption()));
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const AnalysisPanel& p = t.panel(i);
        GainLbl[k]->setText(ToQString(FixedStr(p.gain, 2)));
        // A cursor that is not set leaves its field empty. The field that is not in the panel's
        // current mode is greyed.
        CrsrEd[k]->setText(p.timeX >= 0 ? ToQString(FixedStr(p.time, 6)) : QString());
        HorzEd[k]->setText(p.intensityY >= 0 ? ToQString(SciStr(p.reading, 5)) : QString());
        CrsrEd[k]->setStyleSheet(p.intensityMode ? "color: gray;" : "");
        HorzEd[k]->setStyleSheet(p.intensityMode ? "" : "color: gray;");
        Panels[k]->update();
    }
    CrsrXEd->setText(t.referenceX() >= 0 ? ToQString(FixedStr(t.referenceTime(), 6)) : QString());
    ZoomLbl->setText("Zoom " + ToQString(FixedStr(t.zoom(), 2)));
    StartLbl->setText("Start " + ToQString(FixedStr(t.windowStart(), 3)));
    EndLbl->setText("End " + ToQString(FixedStr(t.windowEnd(), 3)));
    // A pan rate of 1 checks the first button, 10 the second, and any other rate the third.
    PanRateBtn[t.panRate() == 1 ? 0 : t.panRate() == 10 ? 1 : 2]->setChecked(true);
    ZoomInBtn->setEnabled(t.zoomInEnabled());
    ZoomOutBtn->setEnabled(t.zoomOutEnabled());
    Record1->setEnabled(t.record1Enabled());
    Save1->setEnabled(t.save1Enabled());
    Save2->setEnabled(t.save2Enabled());
    Review1->setEnabled(t.review1Enabled());
    Help1->setEnabled(static_cast<bool>(windowLinks_.help));
    // resultsChanged is called on every sync, whether or not the results changed.
    if (windowLinks_.resultsChanged) windowLinks_.resultsChanged();
}

void TPlsrAnalysisForm1::ShowWindow() {
    // The closed state is read before it is reset, so Activate learns whether the window is being
    // reopened after a close.
    const bool wasClosed = closed_;
    closed_ = false;
    show();
    raise();
    activateWindow();
    if (windowLinks_.visibilityChanged) windowLinks_.visibilityChanged(true);
    tool_->Activate(wasClosed);
    SyncControls();
}

// Ignoring the close event keeps the window and its analysis alive, and it is only hidden. Panning
// stops so the timer does not run while the window is hidden.
void TPlsrAnalysisForm1::closeEvent(QCloseEvent* event) {
    closed_ = true;
    PanTimer.stop();
    hide();
    event->ignore();
    if (windowLinks_.visibilityChanged) windowLinks_.visibilityChanged(false);
}

void TPlsrAnalysisForm1::Load1Click() {
    tool_->Load1();
    SyncControls();
}
void TPlsrAnalysisForm1::Save1Click() {
    tool_->Save1();
    SyncControls();
}
void TPlsrAnalysisForm1::Record1Click() {
    tool_->Record1();
    SyncControls();
}
void TPlsrAnalysisForm1::Save2Click() {
    tool_->Save2();
    SyncControls();
}
void TPlsrAnalysisForm1::Clear1Click() {
    tool_->Clear1();
    SyncControls();
}
void TPlsrAnalysisForm1::Spreadsheet1Click() {
    tool_->Spreadsheet1();
    SyncControls();
}

void TPlsrAnalysisForm1::Review1Click() {
    // The dialog gets a copy of the measurements. Only an accepted dialog hands its edited lines
    // back, and a cancel discards them.
    TMeasListDlg dialog(*services_.dialogs, tool_->measurements(), this);
    if (dialog.exec() == QDialog::Accepted) tool_->ReviewAccepted(dialog.review().lines);
    SyncControls();
}

// Switches all panels to time mode and to print colours, then disables the window while its
// central widget is grabbed as an image. After that the screen colours return, and the image is
// copied pixel by pixel into a Picture and printed with the current local time.
void TPlsrAnalysisForm1::PrintScreen1Click() {
    for (int i = 0; i < 3; ++i) tool_->SelectMode(i, false);
    setEnabled(false);
    for (AnalysisPanelView* p : Panels) p->printing = true;
    SyncControls();
    // RGB32 gives one 32-bit word per pixel, which matches the Picture's pixel layout copied
    // below.
    const QImage shown = centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (AnalysisPanelView* p : Panels) p->printing = false;
    platform::Picture pic;
    pic.width = shown.width();
    pic.height = shown.height();
    pic.pixels.resize(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height));
    // The image is copied one scan line at a time into row × width of the flat pixel vector.
    for (int row = 0; row < pic.height; ++row)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(shown.constScanLine(row)), pic.width,
                    pic.pixels.begin() + static_cast<std::ptrdiff_t>(row) * pic.width);
    tool_->PrintWindow(pic, ToLatin1(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")));
    setEnabled(true);
    SyncControls();
}

void TPlsrAnalysisForm1::ShowProperties() {
    HdrDisp->Show(tool_->data());
    HdrDisp->exec();
}

// The timer stops itself as soon as the analysis reports it is no longer panning.
void TPlsrAnalysisForm1::PanTimerTimer() {
    if (!tool_->panning()) {
        PanTimer.stop();
        return;
    }
    tool_->PanTick();
    SyncControls();
}

// The caller's comment is put into the channel's readings so the form shows it. On Ok the edited
// comment is written back and true is returned; on Cancel the comment is left unchanged and false
// is returned.
bool TPlsrAnalysisForm1::RunMeasurementDialog(int channel, std::string& comment) {
    TMeasForm form(this);
    CurrentReadings r = tool_->readings();
    r.comment[static_cast<std::size_t>(channel)] = comment;
    form.Fill(tool_->data(), channel, r);
    if (form.exec() != QDialog::Accepted) return false;
    comment = ToLatin1(form.CommentEd->text());
    return true;
}

}  // namespace qnr::radio
