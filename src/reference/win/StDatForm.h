#pragma once
// "Catalog Object": an object's catalog values, editable in Test Mode.
#include <QDialog>
#include <functional>

#include "reference/StDatDlg.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qnr::ui { class IndicatorLamp; }

namespace qnr::reference {

class TRefInfoForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TRefInfoForm1(platform::Dialogs& dialogs, QWidget* parent = nullptr);

    // Modal on the model. `write` writes a star into the catalog (Update).
    RefResult Run(RefInfoModel& model, const std::function<bool(const FieldObject&)>& write);
    std::function<void()> help;

    QLineEdit *TypeEd = nullptr, *IdEd = nullptr, *RAEd = nullptr, *DecEd = nullptr;
    QLineEdit *MagEd = nullptr, *B_VEd = nullptr, *U_BEd = nullptr, *SpEd = nullptr, *ZEd = nullptr, *SizeEd = nullptr;
    QLabel *B_VLbl = nullptr, *U_BLbl = nullptr, *SpLbl = nullptr, *ZLbl = nullptr, *SizeLbl = nullptr;
    ui::IndicatorLamp *B_VLed = nullptr, *U_BLed = nullptr, *SpLed = nullptr;
    QPushButton *OkBtn = nullptr, *CnclBtn = nullptr, *UpdateBtn = nullptr, *HelpBtn = nullptr;

private:
    void Show();
    void TakeTexts();
    void Finish(RefResult result);

    platform::Dialogs& dialogs_;
    RefInfoModel* model_ = nullptr;
    std::function<bool(const FieldObject&)> write_;
    RefResult result_ = RefResult::Cancel;
    bool filling_ = false;
};

}  // namespace qnr::reference
