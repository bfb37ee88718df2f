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

TForm10::TForm10(TDM& dm)
    : ReferenceListWindow({.name = "Form10",
                           .caption = QStringLiteral("Тип документа"),
                           .outer = {229, 184},
                           .grid = {8, 8, 193, 97},
                           .navigator = {8, 112, 192, 25},
                           .field = "Nazv",
                           .title = QStringLiteral("Название"),
                           .columnWidth = 200},
                          nullptr) {
    bindList(dm.DataSource7);
}
