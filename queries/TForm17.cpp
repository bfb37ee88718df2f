#include "TForm17.h"

#include "FormStyle.h"
#include "Handler.h"
#include "TDM.h"
#include "TQR13.h"
#include "TQR14.h"

namespace {

const ControlDialogDifferences form17{
    .name = "Form17",
    .caption = QStringLiteral("Запросы по жалобам и письмам"),
    .outerSize = {320, 115},
    .labelColour = formstyle::maroon,
    .firstLabel = {"Label1", {16, 24, 120, 16}},
    .firstLabelCaption = QStringLiteral("Неисполненные"),
    .secondLabel = {"Label3", {16, 48, 124, 16}},
    .allButton = {"SpeedButton1", {152, 16, 23, 22}},
    .executorButton = {"SpeedButton3", {280, 48, 23, 22}},
    .executorBox = {152, 48, 121, 21},
    .executorBoxRows = 7,
};

} // namespace

// The letters query for all records names its date parameter K.
TForm17::TForm17(TDM& dm, const std::unique_ptr<TQR13>& QR13, const std::unique_ptr<TQR14>& QR14)
    : ControlQueryDialog(dm, form17, {dm.Query3, QStringLiteral("K"), instance(QR13)},
                         {dm.Query5, QStringLiteral("D"), instance(QR14)})
    , Label3(secondLabel_)
    , SpeedButton3(executorButton_) {
    ui::on(SpeedButton3, &SpeedButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TForm17::SpeedButton3Click() {
    executorButtonClick();
}
