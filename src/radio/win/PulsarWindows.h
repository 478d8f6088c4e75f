#pragma once
// The receiver, the pulsar sound, the analysis tool and the pulsar list of
// one run, with what they share: the recorded data and the measurement list.
// The radio telescope window opens the receiver and the list through it; the
// main window opens the analysis tool and its results commands.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "radio/RadiOpts.h"
#include "radio/RcvrData.h"
#include "radio/Receiver.h"
#include "radio/WAV_Def.h"

namespace qnr::journal { class Journal; }

namespace qnr::help {
class HelpList;
class THelpLstDlg;
class THelpWin;
}  // namespace qnr::help

namespace qnr::radio {

class TPlsrAnalysisForm1;
class TPlsrDataForm1;
class TRadioLab;
class TRcvr_Form1;
struct PulsarRecord;

struct PulsarWindowLinks {
    journal::Journal* journal = nullptr;         // the group's observing journal
    std::function<Extended()> julianDate;        // the sky clock
    std::function<std::string()> exerciseId;     // "UNKNOWN" when none
    std::function<void()> runSpreadsheet;        // the main window's command
    std::function<void()> focusMain;
    std::function<std::string()> programFolder;  // ends in "/"
    std::function<std::string()> userFolder;     // the group's data folder, ends in "/"
    // The login: table number, student names and folder name.
    std::function<std::string()> table;
    std::function<std::vector<std::string>()> students;
    std::function<std::string()> loginFolder;
    // The analysis window was shown or hidden; its results changed.
    std::function<void(bool)> analysisVisible;
    std::function<void(bool review, bool save)> resultsChanged;
};

class PulsarWindows : public QObject {
    Q_OBJECT
public:
    PulsarWindows(platform::Services& services, RadioOptsRec& radio, PulsarWindowLinks links,
                  bool soundAvailable);
    ~PulsarWindows() override;

    void SetRadioWindow(TRadioLab* lab) { lab_ = lab; }
    void SetSharedDialogs(help::THelpLstDlg* chooser, help::THelpWin* viewer);

    // The radio telescope window's commands.
    void OpenReceiver();
    void AttachmentChanged(const PulsarRecord* record, Extended distance);
    void ShowPulsarList();
    void SaveRecordedData();
    // The main window's.
    void ShowAnalysis();
    void ReviewMeasurements();
    void SaveMeasurements();
    void ClearMeasurements();
    // The exercise ends: the questions about recorded data and measurements
    // never saved (false keeps everything), then every pulsar window closes.
    bool RecordingEndQuery();
    bool MeasurementsEndQuery();
    void CloseAll();

    TRcvr_Form1* receiver() const;
    TPlsrAnalysisForm1& analysis();
    TPlsrDataForm1* pulsarList() const;
    RcvrDataObj& data() { return data_; }
    std::vector<std::string>& measurements() { return measurements_; }
    PulsarSoundObj& sound() { return sound_; }

private:
    void Help(const std::string& listName, std::unique_ptr<help::HelpList>& list);

    platform::Services& services_;
    RadioOptsRec& radio_;
    PulsarWindowLinks links_;
    bool soundAvailable_;
    RcvrDataObj data_;
    std::vector<std::string> measurements_;
    PulsarSoundObj sound_;
    TRadioLab* lab_ = nullptr;
    QPointer<TRcvr_Form1> receiver_;
    std::unique_ptr<TPlsrAnalysisForm1> analysis_;
    QPointer<TPlsrDataForm1> pulsarList_;
    std::unique_ptr<help::HelpList> receiverHelp_, analysisHelp_, listHelp_;
    help::THelpLstDlg* chooser_ = nullptr;
    help::THelpWin* viewer_ = nullptr;
};

}  // namespace qnr::radio
