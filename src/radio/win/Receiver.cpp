#include "radio/win/Receiver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <cmath>

#include "astro/StringUt.h"
#include "ui/Latin1.h"

namespace qnr::radio {

using ui::ToQString;

// The strip display of one channel: 401 columns, the baseline at 111 and the
// time scale under it.
class RcvrDisplay : public QWidget {
public:
    RcvrDisplay(Receiver& rx, int index, QWidget* parent) : QWidget(parent), rx_(rx), index_(index) {
        setObjectName("Display");
        setFixedSize(401, 136);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!rx_.HasChannel(index_)) return;
        const RcvrChannel& c = rx_.channel(index_);
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 128, 128));
        const QColor lime(0, 255, 0);
        p.setPen(lime);
        p.drawLine(0, 111, width(), 111);
        const Extended h = c.receiving ? c.sweepAtStart : c.sweep;
        const Extended longStep = h <= 1 ? 0.1L : 1.0L;
        const Extended shortStep = h >= 16 ? 0.2L : (h <= 1 ? 0.01L : 0.1L);
        for (int k = 0;; ++k) {
            const Extended t = k * shortStep;
            const int x = static_cast<int>(std::lround(t / h * Receiver::Points));
            if (x > Receiver::Points) break;
            const bool major = std::fabs(std::remainder(static_cast<double>(t), static_cast<double>(longStep))) < 1e-6;
            p.drawLine(x, 111, x, major ? 130 : 120);
        }
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        p.fillRect(8, 124, 90, 12, QColor(0, 128, 128));
        p.drawText(10, 134, ToQString(c.SweepLabel()));
        p.drawText(307, 134, ToQString(c.FrequencyLabel()));
        // While recording, how many samples are stored so far.
        if (index_ == 0) p.drawText(150, 134, ToQString(rx_.RecordCountText()));

        // The trace: the new sweep left of the pen, a gap of 10 columns, the
        // previous sweep right of it.
        p.setPen(c.receiving ? QColor(255, 255, 255) : QColor(255, 255, 0));
        const int gapFrom = c.receiving ? c.x + 1 : Receiver::Points + 1;
        const int gapTo = c.receiving ? c.x + 10 : -1;
        for (int x = 1; x <= Receiver::Points; ++x) {
            if ((x >= gapFrom && x <= gapTo) || (x - 1 >= gapFrom && x - 1 <= gapTo)) continue;
            if (c.receiving && x - 1 == c.x) continue;  // no line across the pen
            p.drawLine(x - 1, c.trace.ValueAt(x - 1), x, c.trace.ValueAt(x));
        }
        // Cursors and their labels.
        auto cursor = [&](int x, const QColor& colour, int labelX) {
            if (x < 0) return;
            p.setPen(colour);
            p.drawLine(x, 0, x, 111);
            p.drawText(labelX, 20, ToQString(CursorTimeLabel(x, c.sweepAtStart)));
        };
        cursor(c.cursorA, QColor(0, 255, 255), 10);
        cursor(c.cursorB, QColor(255, 255, 255), 300);
    }
    void mousePressEvent(QMouseEvent* e) override { Place(e); }
    void mouseMoveEvent(QMouseEvent* e) override { Place(e); }
    void mouseDoubleClickEvent(QMouseEvent*) override {
        rx_.RemoveCursor(index_);
        RepaintAll();
    }

private:
    void Place(QMouseEvent* e) {
        const int x = static_cast<int>(e->position().x());
        if (e->buttons() & Qt::LeftButton)
            rx_.PlaceCursorA(index_, x);
        else if (e->buttons() & Qt::RightButton)
            rx_.PlaceCursorB(x);
        RepaintAll();
    }
    void RepaintAll() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TRcvr_Form1*>(w)) form->update();
        if (auto* top = window()) top->update();
        update();
    }
    Receiver& rx_;
    int index_;
};

namespace {

QToolButton* Arrow(QWidget* parent, const char* name, Qt::ArrowType type) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(type);
    b->setFixedSize(20, 20);
    return b;
}

QLabel* Indicator(QWidget* parent, const char* name, int width) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFixedWidth(width);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void Colour(QLabel* l, const char* background) {
    l->setStyleSheet(QString("color: black; background: %1; border: 1px solid gray;").arg(background));
}

}  // namespace

TRcvr_Form1::TRcvr_Form1(platform::Services& services, const RadioOptsRec& radio, RcvrDataObj& data,
                         PulsarSoundObj* sound, bool soundAvailable, ReceiverLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    owned_ = std::make_unique<Receiver>(services, radio, data, sound, soundAvailable, std::move(links));
    rx_ = owned_.get();
    setObjectName("Rcvr_Form1");
    timer_.setInterval(Receiver::TickMs);
    connect(&timer_, &QTimer::timeout, this, &TRcvr_Form1::RcvrTimerTimer);
    Build();
    Sync();
}

TRcvr_Form1::TRcvr_Form1(TRcvr_Form1* master, int index)
    : QWidget(nullptr, Qt::Window), rx_(master->rx_), master_(master), index_(index) {
    setObjectName(QString("Rcvr_Form%1").arg(index + 1));
    setAttribute(Qt::WA_DeleteOnClose);
    Build();
    Sync();
}

TRcvr_Form1::~TRcvr_Form1() {
    if (!master_)
        for (auto& s : slaves_)
            if (s) delete s.data();
}

void TRcvr_Form1::Build() {
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(640, 152);
    Display = new RcvrDisplay(*rx_, index_, this);
    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(3);
    auto pair = [&](int row, int col, const QString& caption, QToolButton* dn, QToolButton* up, QLabel* value) {
        auto* l = new QLabel(caption, controls);
        if (value == SweepLbl) SweepCaption = l;
        grid->addWidget(l, row, col);
        auto* box = new QHBoxLayout;
        box->setSpacing(1);
        box->addWidget(dn);
        box->addWidget(value);
        box->addWidget(up);
        grid->addLayout(box, row, col + 1);
    };
    FreqDnBtn = Arrow(controls, "FreqDnBtn", Qt::LeftArrow);
    FreqUpBtn = Arrow(controls, "FreqUpBtn", Qt::RightArrow);
    FreqLbl = Indicator(controls, "FreqLbl", 64);
    IncDnBtn = Arrow(controls, "IncDnBtn", Qt::LeftArrow);
    IncUpBtn = Arrow(controls, "IncUpBtn", Qt::RightArrow);
    IncLbl = Indicator(controls, "IncLbl", 64);
    GainDnBtn = Arrow(controls, "GainDnBtn", Qt::DownArrow);
    GainUpBtn = Arrow(controls, "GainUpBtn", Qt::UpArrow);
    GainLbl = Indicator(controls, "GainLbl", 64);
    SweepDnBtn = Arrow(controls, "SweepDnBtn", Qt::LeftArrow);
    SweepUpBtn = Arrow(controls, "SweepUpBtn", Qt::RightArrow);
    SweepLbl = Indicator(controls, "SweepLbl", 64);
    pair(0, 0, "MHz", FreqDnBtn, FreqUpBtn, FreqLbl);
    pair(1, 0, "Step", IncDnBtn, IncUpBtn, IncLbl);
    pair(2, 0, "Gain", GainDnBtn, GainUpBtn, GainLbl);
    pair(3, 0, "Horz. Secs", SweepDnBtn, SweepUpBtn, SweepLbl);
    ModeBtn = new QPushButton("Receive", controls);
    ModeBtn->setObjectName("ModeBtn");
    AddChnlBtn = new QPushButton("Add Channel", controls);
    AddChnlBtn->setObjectName("AddChnlBtn");
    AlignBtn = new QPushButton("Align", controls);
    AlignBtn->setObjectName("AlignBtn");
    AlignLbl = Indicator(controls, "AlignLbl", 34);
    RecordBtn = new QPushButton("Record", controls);
    RecordBtn->setObjectName("RecordBtn");
    RecordLbl = Indicator(controls, "RecordLbl", 34);
    HelpBtn = new QPushButton("Help", controls);
    HelpBtn->setObjectName("HelpBtn");
    VolumeBar = new QSlider(Qt::Horizontal, controls);
    VolumeBar->setObjectName("VolumeBar");
    VolumeBar->setRange(1, 64);
    VolumeBar->setValue(32);
    VolumeBar->setToolTip("Volume");
    for (QPushButton* b : {ModeBtn, AddChnlBtn, AlignBtn, RecordBtn, HelpBtn}) b->setFixedHeight(22);
    grid->addWidget(ModeBtn, 4, 0);
    grid->addWidget(AddChnlBtn, 4, 1);
    auto* row5 = new QHBoxLayout;
    row5->addWidget(AlignBtn);
    row5->addWidget(AlignLbl);
    row5->addWidget(RecordBtn);
    row5->addWidget(RecordLbl);
    grid->addLayout(row5, 5, 0, 1, 2);
    auto* row6 = new QHBoxLayout;
    VolumeCaption = new QLabel("Volume", controls);
    row6->addWidget(VolumeCaption);
    row6->addWidget(VolumeBar);
    row6->addWidget(HelpBtn);
    grid->addLayout(row6, 6, 0, 1, 2);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Display, 0, Qt::AlignTop);
    layout->addWidget(controls);

    const int ch = index_;
    connect(FreqUpBtn, &QToolButton::clicked, this, [this, ch] { rx_->FreqUp(ch); SyncAll(); });
    connect(FreqDnBtn, &QToolButton::clicked, this, [this, ch] { rx_->FreqDown(ch); SyncAll(); });
    connect(IncUpBtn, &QToolButton::clicked, this, [this, ch] { rx_->IncUp(ch); SyncAll(); });
    connect(IncDnBtn, &QToolButton::clicked, this, [this, ch] { rx_->IncDown(ch); SyncAll(); });
    connect(GainUpBtn, &QToolButton::clicked, this, [this, ch] { rx_->GainUp(ch); SyncAll(); });
    connect(GainDnBtn, &QToolButton::clicked, this, [this, ch] { rx_->GainDown(ch); SyncAll(); });
    connect(SweepUpBtn, &QToolButton::clicked, this, [this] { rx_->SweepUp(); SyncAll(); });
    connect(SweepDnBtn, &QToolButton::clicked, this, [this] { rx_->SweepDown(); SyncAll(); });
    connect(ModeBtn, &QPushButton::clicked, this, &TRcvr_Form1::ModeBtnClick);
    connect(AddChnlBtn, &QPushButton::clicked, this, &TRcvr_Form1::AddChnlBtnClick);
    connect(RecordBtn, &QPushButton::clicked, this, &TRcvr_Form1::RecordBtnClick);
    connect(AlignBtn, &QPushButton::clicked, this, &TRcvr_Form1::AlignBtnClick);
    connect(VolumeBar, &QSlider::valueChanged, this, [this](int v) { rx_->SetVolumePosition(v); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        TRcvr_Form1* m = master_ ? master_ : this;
        if (m->help) m->help();
    });

    // A slave shows only its channel's own controls.
    if (index_ > 0)
        for (QWidget* w : std::initializer_list<QWidget*>{SweepDnBtn, SweepUpBtn, ModeBtn, AddChnlBtn, AlignBtn,
                                                           AlignLbl, RecordBtn, RecordLbl, VolumeBar,
                                                           SweepLbl, SweepCaption, VolumeCaption})
            w->setVisible(false);
}

void TRcvr_Form1::Sync() {
    if (!rx_->HasChannel(index_)) return;
    const RcvrChannel& c = rx_->channel(index_);
    const bool receiving = rx_->receiving();
    const bool locked = receiving && rx_->recordArmed();
    setWindowTitle(ToQString(c.Caption()));
    FreqLbl->setText(ToQString(FixedStr(c.freq, 2)));
    IncLbl->setText(ToQString(IncrementLabel(c.incIndex)));
    GainLbl->setText(ToQString(FixedStr(c.vGain, 3)));
    SweepLbl->setText(ToQString(FixedStr(c.sweep, 1)));
    for (QLabel* l : {FreqLbl, IncLbl, GainLbl}) Colour(l, locked ? "aqua" : "white");
    Colour(SweepLbl, receiving ? "aqua" : "white");
    for (QWidget* w : std::initializer_list<QWidget*>{FreqDnBtn, FreqUpBtn, IncDnBtn, IncUpBtn, GainDnBtn, GainUpBtn})
        w->setEnabled(!locked);
    SweepDnBtn->setEnabled(!receiving);
    SweepUpBtn->setEnabled(!receiving);
    if (index_ == 0) {
        ModeBtn->setText(receiving ? "Stop" : "Receive");
        ModeBtn->setEnabled(!rx_->stopping());
        AddChnlBtn->setEnabled(!receiving && rx_->addEnabled());
        RecordBtn->setEnabled(!receiving);
        RecordLbl->setText(rx_->recordArmed() ? "On" : "Off");
        Colour(RecordLbl, rx_->recordArmed() && receiving ? "red" : (receiving ? "aqua" : "white"));
        AlignLbl->setText(rx_->alignment() ? "Yes" : "No");
        Colour(AlignLbl, "white");
        VolumeBar->setEnabled(rx_->soundAvailable());
    }
    Display->update();
}

void TRcvr_Form1::SyncAll() {
    TRcvr_Form1* m = master_ ? master_ : this;
    m->Sync();
    for (auto& s : m->slaves_)
        if (s) s->Sync();
}

void TRcvr_Form1::RcvrTimerTimer() {
    if (master_) return;
    if (!rx_->Tick()) {
        if (!rx_->timerOn()) timer_.stop();
        return;
    }
    if (!rx_->timerOn()) timer_.stop();
    SyncAll();
}

void TRcvr_Form1::ModeBtnClick() {
    if (master_) return;
    const bool wasReceiving = rx_->receiving();
    if (!wasReceiving) QApplication::setOverrideCursor(Qt::WaitCursor);
    rx_->ModeClick();
    if (!wasReceiving) {
        QApplication::restoreOverrideCursor();
        AlignSlaves();
        if (rx_->timerOn()) timer_.start();
    }
    SyncAll();
    ModeBtn->setFocus();
}

void TRcvr_Form1::AddChnlBtnClick() {
    if (master_) return;
    const int slot = rx_->AddChannel();
    if (slot < 0) return;
    auto* w = new TRcvr_Form1(this, slot);
    slaves_[static_cast<std::size_t>(slot)] = w;
    w->help = help;
    AlignSlaves();
    w->show();
    SyncAll();
}

void TRcvr_Form1::RecordBtnClick() {
    if (master_) return;
    rx_->RecordClick();
    SyncAll();
}

void TRcvr_Form1::AlignBtnClick() {
    if (master_) return;
    rx_->SetAlignment(!rx_->alignment());
    if (rx_->alignment())
        for (auto& s : slaves_)
            if (s && s->isMinimized()) s->showNormal();
    AlignSlaves();
    SyncAll();
}

void TRcvr_Form1::SetAttachment(const PulsarRecord* record, Extended distance) {
    rx_->SetAttachment(record, distance);
    SyncAll();
}

void TRcvr_Form1::AlignSlaves() {
    if (master_ || !rx_->alignment()) return;
    const QRect frame = frameGeometry();
    const int step = frameGeometry().height();
    for (int i = 1; i < 3; ++i)
        if (auto& s = slaves_[static_cast<std::size_t>(i)]; s && !s->isMinimized()) {
            s->placing_ = true;
            s->move(frame.left(), frame.top() + i * step);
            s->placing_ = false;
        }
}

void TRcvr_Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!master_) AlignSlaves();
}

void TRcvr_Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !master_ && isMinimized()) {
        for (auto& s : slaves_)
            if (s) s->showMinimized();
        rx_->SetAlignment(false);
        Sync();
    }
}

void TRcvr_Form1::closeEvent(QCloseEvent* event) {
    if (master_) {
        if (!rx_->CloseChannel(index_)) {
            event->ignore();
            return;
        }
        master_->slaves_[static_cast<std::size_t>(index_)] = nullptr;
        master_->SyncAll();
        event->accept();
        return;
    }
    timer_.stop();
    for (auto& s : slaves_)
        if (s) {
            s->master_ = nullptr;  // closing with the master: no question
            s->rx_ = rx_;
            delete s.data();
        }
    rx_->CloseMaster();
    event->accept();
}

}  // namespace qnr::radio
