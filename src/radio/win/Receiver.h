#pragma once
// The receiver windows: the master (channel 0) owns the receiver core and
// its 40 ms timer; each slave window shows one more channel of that core.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "radio/Receiver.h"

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace qnr::radio {

class RcvrDisplay;

class TRcvr_Form1 : public QWidget {
    Q_OBJECT
public:
    // The master window: the core is made here.
    TRcvr_Form1(platform::Services& services, const RadioOptsRec& radio, RcvrDataObj& data, PulsarSoundObj* sound,
                bool soundAvailable, ReceiverLinks links, QWidget* parent = nullptr);
    ~TRcvr_Form1() override;

    Receiver& receiver() { return *rx_; }
    int channelIndex() const { return index_; }
    TRcvr_Form1* slave(int i) const { return slaves_[static_cast<std::size_t>(i)]; }

    // The timer's tick as the QTimer calls it (tests call it directly).
    void RcvrTimerTimer();
    void ModeBtnClick();
    void AddChnlBtnClick();
    void RecordBtnClick();
    void AlignBtnClick();
    // The radio telescope window's attachment, passed on to the core.
    void SetAttachment(const PulsarRecord* record, Extended distance);
    // Every channel's indicators, caption and display.
    void SyncAll();
    void AlignSlaves();

    QTimer& timer() { return timer_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TRcvr_Form1(TRcvr_Form1* master, int index);
    void Build();
    void Sync();

    Receiver* rx_ = nullptr;
    std::unique_ptr<Receiver> owned_;
    TRcvr_Form1* master_ = nullptr;
    int index_ = 0;
    std::array<QPointer<TRcvr_Form1>, 3> slaves_{};
    QTimer timer_;
    bool placing_ = false;

    RcvrDisplay* Display = nullptr;
    QLabel *FreqLbl = nullptr, *IncLbl = nullptr, *GainLbl = nullptr, *SweepLbl = nullptr;
    QLabel *AlignLbl = nullptr, *RecordLbl = nullptr, *SweepCaption = nullptr, *VolumeCaption = nullptr;
    QToolButton *FreqDnBtn = nullptr, *FreqUpBtn = nullptr, *IncDnBtn = nullptr, *IncUpBtn = nullptr;
    QToolButton *GainDnBtn = nullptr, *GainUpBtn = nullptr, *SweepDnBtn = nullptr, *SweepUpBtn = nullptr;
    QPushButton *ModeBtn = nullptr, *AddChnlBtn = nullptr, *AlignBtn = nullptr, *RecordBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QSlider* VolumeBar = nullptr;

public:
    // The Help button (the window layer that made the receiver wires it).
    std::function<void()> help;
};

}  // namespace qnr::radio
