#include "TForm4.h"

#include "TDM.h"

TForm4::TForm4(QWidget* mainWindow)
    : ReferenceListWindow({.name = "Form4",
                           .caption = QStringLiteral("Кураторы"),
                           .outer = {229, 192},
                           .grid = {16, 8, 193, 113},
                           .navigator = {16, 128, 192, 25},
                           .field = "Fio_rez",
                           .title = QStringLiteral("Фамилия"),
                           .columnWidth = 0},
                          mainWindow) {}

void TForm4::bindData(TDM& dm) {
    bindList(dm.DataSource5);
}
