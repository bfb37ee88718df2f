#include "TForm18.h"

#include "FormStyle.h"
#include "Handler.h"
#include "TDM.h"
#include "TQR15.h"
#include "TQR16.h"

namespace {

const ControlDialogDifferences form18{
    .name = "Form18",
    .caption = QStringLiteral("Запросы Совет и Глава города"),
    .outerSize = {318, 117},
    .labelColour = formstyle::navy,
    .firstLabel = {"Label1", {16, 16, 226, 16}},
    .firstLabelCaption = QStringLiteral("Неисполненные (на контроле)"),
    .secondLabel = {"Label5", {16, 48, 124, 16}},
    .allButton = {"SpeedButton1", {272, 16, 23, 22}},
    .executorButton = {"SpeedButton2", {272, 48, 23, 22}},
    .executorBox = {144, 48, 113, 21},
    .executorBoxRows = 10,
};

} // namespace

TForm18::TForm18(TDM& dm, const std::unique_ptr<TQR15>& QR15, const std::unique_ptr<TQR16>& QR16)
    : ControlQueryDialog(dm, form18, {dm.Query6, QStringLiteral("D"), instance(QR15)},
                         {dm.Query7, QStringLiteral("D"), instance(QR16)})
    , Label5(secondLabel_)
    , SpeedButton2(executorButton_) {
    ui::on(SpeedButton2, &SpeedButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TForm18::SpeedButton2Click() {
    executorButtonClick();
}
