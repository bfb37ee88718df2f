#include "TForm10.h"

#include "TDM.h"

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
