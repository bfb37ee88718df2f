#include "TForm3.h"

#include "TDM.h"

TForm3::TForm3(QWidget* mainWindow)
    : ReferenceListWindow({.name = "Form3",
                           .caption = QStringLiteral("Исполнители"),
                           .outer = {233, 185},
                           .grid = {16, 8, 193, 97},
                           .navigator = {16, 112, 192, 25},
                           .field = "Fio",
                           .title = QStringLiteral("Фамилия"),
                           .columnWidth = 0},
                          mainWindow) {}

void TForm3::bindData(TDM& dm) {
    bindList(dm.DataSource4);
}
