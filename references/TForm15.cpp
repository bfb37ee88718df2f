#include "TForm15.h"

#include "ControlTable.h"
#include "DBEdit.h"
#include "DBNavigator.h"
#include "FormGeometry.h"
#include "FormStyle.h"
#include "ReferenceListWindow.h"
#include "TDM.h"

#include <QLabel>

TForm15::TForm15(TDM& dm)
    : QWidget(nullptr, referenceListFlags()) {
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("Справочник организаций"));
    formstyle::setWindowFont(*this);
    ui::setOuterSize(this, 545, 226);
    ui::centreOnScreen(this, {545, 226});

    DataSource* s = &dm.DataSource8;
    // Focusable controls first, in their tab order.
    DBEdit1 = place<DBEdit>(
        this, {.name = "DBEdit1", .geometry = {144, 32, 377, 21}, .source = s, .field = "Naim"});
    DBEdit2 = place<DBEdit>(
        this, {.name = "DBEdit2", .geometry = {144, 64, 377, 21}, .source = s, .field = "Adres"});
    DBEdit3 =
        place<DBEdit>(this, {.name = "DBEdit3", .geometry = {144, 96, 177, 21}, .source = s, .field = "Ryk"});
    DBEdit4 = place<DBEdit>(
        this, {.name = "DBEdit4", .geometry = {144, 128, 121, 21}, .source = s, .field = "Nom_tel"});
    DBNavigator1 =
        place<DBNavigator>(this, {.name = "DBNavigator1", .geometry = {144, 160, 240, 25}, .source = s});
    Label1 = place<QLabel>(this, {.name = "Label1",
                                  .geometry = {32, 32, 75, 16},
                                  .caption = "Название",
                                  .font = formstyle::labelFont});
    Label2 = place<QLabel>(
        this,
        {.name = "Label2", .geometry = {32, 64, 46, 16}, .caption = "Адрес", .font = formstyle::labelFont});
    Label3 = place<QLabel>(this, {.name = "Label3",
                                  .geometry = {32, 96, 107, 16},
                                  .caption = "Руководитель",
                                  .font = formstyle::labelFont});
    Label4 = place<QLabel>(
        this,
        {.name = "Label4", .geometry = {32, 128, 48, 16}, .caption = "Тел №", .font = formstyle::labelFont});
    // Labels size themselves to their text.
    for (QLabel* l : {Label1, Label2, Label3, Label4})
        l->adjustSize();
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
}
