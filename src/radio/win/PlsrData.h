#pragma once
// The pulsar parameters window and its search dialog.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "radio/PlsrData.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qnr::radio {

// "Find Pulsar Data": a name and its kind.
class TSearchInput1 : public QDialog {
    Q_OBJECT
public:
    explicit TSearchInput1(QWidget* parent = nullptr);
    // An empty search text takes the attached pulsar's name of the kind the
    // pulsar identification option names (none counts as B1950).
    void Prepare(const PulsarRecord* attached, int identification);
    std::string text;
    bool j2000 = false;
    QRadioButton *J00RadBtn, *B50RadBtn;
    QLineEdit* NameEd;
    QPushButton *OkBtn, *CancelBtn;
};

class TPlsrDataForm1 : public QDialog {
    Q_OBJECT
public:
    TPlsrDataForm1(const std::vector<PulsarRecord>& catalog, platform::Dialogs& dialogs, QWidget* parent = nullptr);

    PulsarListView& view() { return view_; }
    // Shows the attached pulsar (or the first) at the sky clock's date.
    void Activate(const PulsarRecord* attached, Extended skyJd, int identification);
    void Display();
    void NextBtnClick();
    void PrevBtnClick();
    void UpdateBtnClick();
    void ResetBtnClick();
    void FindBtnClick();

    std::function<Extended()> skyJd;
    std::function<void()> help;

    QLineEdit *J00Ed, *B50Ed, *RAHr, *RAMin, *RASec, *DecDeg, *DecMin, *DecSec, *PEd, *PDtEd, *PEpEd, *BkgEd, *DMEd,
        *W50Ed, *S400Ed, *S600Ed, *S1400Ed, *JDEd, *PrdEd, *DnstyEd, *DistEd;
    QPushButton *NextBtn, *PrevBtn, *UpdateBtn, *ResetBtn, *FindBtn, *HelpBtn, *ExitBtn;

private:
    PulsarListView view_;
    platform::Dialogs& dialogs_;
    std::unique_ptr<TSearchInput1> search_;
    // A copy: the telescope's attachment changes and the catalog may reload.
    std::optional<PulsarRecord> attached_;
    int identification_ = 1;
    bool filling_ = false;
};

}  // namespace qnr::radio
