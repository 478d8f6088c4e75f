#pragma once
// The options dialogs: "Optical Simulation Options" and the file-name,
// telescope, site and password dialogs it opens, and the radio options with
// their file names. Each binds its widgets to a core dialog model; nothing
// reaches the record before the model accepts the whole dialog.
#include <QDialog>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "app/OptionsDlgs.h"
#include "platform/Services.h"
#include "radio/RadiOpts.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qnr::app {

// "Confirm Password Change".
class TPasswordDlg1 final : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg1(QWidget* parent);
    std::string entry() const;

private:
    QLineEdit* Password = nullptr;
};

// "Site Parameters" on one site block; OK writes it back.
class TStationDlg final : public QDialog {
    Q_OBJECT
public:
    TStationDlg(QWidget* parent, SiteBlock& site, platform::Dialogs& dialogs);

private:
    void OKBtnClick();
    SiteBlock& site_;
    platform::Dialogs& dialogs_;
    StationDialogModel model_;
    QLineEdit *LocEd = nullptr, *LonDegEd = nullptr, *LonMinEd = nullptr, *LonSecEd = nullptr, *LatDegEd = nullptr,
              *LatMinEd = nullptr, *LatSecEd = nullptr, *UtLtEd = nullptr, *AltEd = nullptr, *HorzEd = nullptr;
    QRadioButton *EastBtn = nullptr, *NorthBtn = nullptr;
};

// "Telescope Parameters": one page per telescope.
class TScopeDataDlg final : public QDialog {
    Q_OBJECT
public:
    TScopeDataDlg(QWidget* parent, OptsRec& opts, platform::Dialogs& dialogs);

private:
    struct PageEdits {
        QLineEdit *name = nullptr, *scopeFactor = nullptr, *finderFactor = nullptr, *aperture = nullptr,
                  *focalLength = nullptr, *seeing = nullptr, *availability = nullptr, *reapply = nullptr,
                  *minAlloc = nullptr, *maxAlloc = nullptr;
    };
    QWidget* BuildPage(int index);
    void ReadPage(int index);
    void OKBtnClick();
    OptsRec& opts_;
    platform::Dialogs& dialogs_;
    ScopeDataDialogModel model_;
    PageEdits edits_[3];
    QTabWidget* PageControl1 = nullptr;
};

// "File Name Options": a double click on a folder or program edit browses.
class TFileOptsDlg final : public QDialog {
    Q_OBJECT
public:
    TFileOptsDlg(QWidget* parent, OptsRec& opts, platform::Services& services);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OKBtnClick();
    OptsRec& opts_;
    platform::Services& services_;
    FileOptionsDialogModel model_;
    std::map<QLineEdit*, std::string> edits_;
};

// "Radio File Options".
class TRadioFlDlg final : public QDialog {
    Q_OBJECT
public:
    TRadioFlDlg(QWidget* parent, radio::RadioOptsRec& radio);

private:
    void OKBtnClick();
    radio::RadioOptsRec& radio_;
    radio::RadioFilesDialogModel model_;
    QLineEdit *ViewEd = nullptr, *PlsrEd = nullptr, *HtLstEd = nullptr, *MnHlpEd = nullptr, *AnalHlpEd = nullptr,
              *PLstHlpEd = nullptr, *UsrHlpEd = nullptr, *RmdrEd = nullptr;
};

// "Radio Simulation Options"; Cancel restores the whole record.
class TRadiOptsDlg final : public QDialog {
    Q_OBJECT
public:
    TRadiOptsDlg(QWidget* parent, radio::RadioOptsRec& radio, platform::Dialogs& dialogs);
    void reject() override;

private:
    void Fill();
    void OKBtnClick();
    void FilesBtnClick();
    void SiteBtnClick();
    radio::RadioOptsRec& radio_;
    radio::RadioOptsRec saved_;
    platform::Dialogs& dialogs_;
    QCheckBox *SlewBox = nullptr, *FastSlwBox = nullptr, *PlsrPlotBox = nullptr, *HtObjFlBox = nullptr,
              *HLPosBox = nullptr, *SoundOptBox = nullptr, *TestModeBox = nullptr, *AccessPlsrBox = nullptr;
    QButtonGroup *ScopeGrp = nullptr, *IDGrp = nullptr;
    QLineEdit *HorzEd = nullptr, *ApertureEd = nullptr, *SlwTmrEd = nullptr, *FreqEd = nullptr, *NoiseEd = nullptr,
              *SyncEd = nullptr, *GainEd = nullptr, *BeamEd = nullptr, *TempEd = nullptr;
};

// "Optical Simulation Options" on the working options and radio options.
// OK applies them at once; Cancel puts back both records as they were when
// the dialog opened. `radioAccepted` is called on OK when the radio dialog
// ended with OK meanwhile.
class TOptionsDlg final : public QDialog {
    Q_OBJECT
public:
    TOptionsDlg(QWidget* parent, OptsRec* opts, radio::RadioOptsRec* radio, platform::Services& services,
                std::function<void()> radioAccepted = nullptr);
    void reject() override;
    // False when no options were handed over (the message was shown).
    bool assigned() const { return opts_ != nullptr; }
    int exec() override;

private:
    QWidget* GeneralPage();
    QWidget* PhotometerPage();
    QWidget* SpectrometerPage();
    QWidget* EditsAndBoxesPage(const char* objectName, std::initializer_list<const char*> editNames,
                               std::initializer_list<const char*> boxNames);
    QWidget* CameraPage();
    void Fill();
    void Read();
    void OKBtnClick();
    void FilesBtnClick();
    void ScopeBtnClick();
    void RadiOptsBtnClick();
    void UpdateEnabling();

    OptsRec* opts_;
    radio::RadioOptsRec* radio_;
    platform::Services& services_;
    std::function<void()> radioAccepted_;
    OptsRec savedOpts_;
    radio::RadioOptsRec savedRadio_;
    bool radioOk_ = false;
    OptionsDialogModel model_;

    QTabWidget* PageControl1 = nullptr;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QCheckBox*> boxes_;
    QButtonGroup* CoolGrp = nullptr;
    QLabel* DrkNoiseLbl = nullptr;
};

}  // namespace qnr::app
