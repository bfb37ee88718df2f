#include "TForm16.h"

#include "Handler.h"
#include "TDM.h"
#include "TQR10.h"
#include "TQR11.h"

namespace {

const ControlDialogDifferences form16{
    .name = "Form16",
    .caption = QStringLiteral("Запросы . Документы Администрации"),
    .outerSize = {312, 119},
    .labelColour = QColor(), // the window text colour
    .firstLabel = {"Label1", {16, 16, 226, 16}},
    .firstLabelCaption = QStringLiteral("Неисполненные (на контроле)"),
    .secondLabel = {"Label5", {16, 48, 124, 16}},
    .allButton = {"SpeedButton1", {272, 16, 23, 22}},
    .executorButton = {"SpeedButton2", {272, 48, 23, 22}},
    .executorBox = {144, 48, 113, 21},
    .executorBoxRows = 10,
};

} // namespace

TForm16::TForm16(TDM& dm, const std::unique_ptr<TQR10>& QR10, const std::unique_ptr<TQR11>& QR11)
    : ControlQueryDialog(dm, form16, {dm.Query1, QStringLiteral("D"), instance(QR10)},
                         {dm.Query2, QStringLiteral("D"), instance(QR11)})
    , Label5(secondLabel_)
    , SpeedButton2(executorButton_) {
    ui::on(SpeedButton2, &SpeedButton::clicked, this, [this] { SpeedButton2Click(); });
}

void TForm16::SpeedButton2Click() {
    executorButtonClick();
}
