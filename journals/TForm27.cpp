#include "TForm27.h"

#include "ControlTable.h"
#include "DBNavigator.h"
#include "DBRichEdit.h"
#include "FormGeometry.h"
#include "JournalPage.h"
#include "RecordGrid.h"
#include "TDM.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// The columns left to right: field, title, width (0: the field's own width).
QList<RecordGrid::Column> columns() {
    return {
        {"Nom", "№", 40},
        {"Date", "Дата", 0},
        {"Nom_a", "№ адм", 64},
        {"Date_a", "Дата", 0},
        {"Tip", "Тип документа", 64},
        {"Isp", "Исполнитель", 64},
        {"Arh", "Арх №", 64},
        {"Control", "Срок исполнения", 64},
        {"Nom_isx", "№ исх", 64},
        {"Tip_control", "Тип контроля", 64},
        {"Isp1", "Соисполнитель", 64},
        {"Isp2", "Соисполнитель", 64},
        {"Isp3", "Соисполнитель", 64},
        {"Punkt", "Пункты", 0},
        {"Punkt1", "Пункты", 0},
        {"Punkt2", "Пункты", 0},
        {"Punkt3", "Пункты", 0},
        {"Kurator", "Куратор", 0},
    };
}

} // namespace

TForm27::TForm27(TDM& dm)
    : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("Регистрация постановлений, распоряжения Губернатора и Главы."));
    formstyle::setWindowFont(*this);
    ui::setOuterSize(this, 870, 640);
    ui::centreOnScreen(this, {870, 640});

    // Focusable controls in their tab order.
    DBGrid1 = place<RecordGrid>(this, {.name = "DBGrid1",
                                       .geometry = {0, 8, 857, 545},
                                       .colour = pagestyle::decreeData,
                                       .font = formstyle::mainFont});
    DBGrid1->setColumns(columns());
    // Titles start at the left of their column; one too long for it is cut on the right only.
    DBGrid1->view()->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBGrid1->view()->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    DBGrid1->bind(&dm.DataSource3);
    DBNavigator1 = place<DBNavigator>(
        this, {.name = "DBNavigator1", .geometry = {576, 576, 240, 25}, .source = &dm.DataSource3});
    DBRichEdit1 = place<DBRichEdit>(
        this,
        {.name = "DBRichEdit1", .geometry = {0, 560, 569, 41}, .source = &dm.DataSource3, .field = "Fabula"});
    setTabOrder(DBGrid1, DBRichEdit1);
}
