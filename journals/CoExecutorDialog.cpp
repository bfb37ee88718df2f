#include "CoExecutorDialog.h"

#include "Application.h"
#include "ControlTable.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "FormGeometry.h"
#include "FormStyle.h"
#include "TDM.h"

#include <QCloseEvent>
#include <QLabel>

CoExecutorDialog::CoExecutorDialog(const QString& name, TDM& dm, DataSource& journal, QSize outer,
                                   QPoint position)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Добавление исполнителя"));
    formstyle::setWindowFont(*this);
    ui::setOuterSize(this, outer.width(), outer.height());
    move(position);

    // Focusable controls first, in their tab order.
    auto executor = [&](const char* control, int top, const char* field) {
        auto* box = place<DBLookupComboBox>(
            this, {.name = control, .geometry = {8, top, 145, 21}, .source = &journal, .field = field});
        box->setList(&dm.DataSource4, QStringLiteral("Fio"), QStringLiteral("Fio"));
        box->setMaxVisibleItems(7);
        return box;
    };
    DBLookupComboBox1 = executor("DBLookupComboBox1", 32, "Isp1");
    DBLookupComboBox2 = executor("DBLookupComboBox2", 64, "Isp2");
    DBLookupComboBox3 = executor("DBLookupComboBox3", 96, "Isp3");
    DBEdit1 = place<DBEdit>(
        this, {.name = "DBEdit1", .geometry = {160, 32, 97, 21}, .source = &journal, .field = "Punkt1"});
    DBEdit2 = place<DBEdit>(
        this, {.name = "DBEdit2", .geometry = {160, 64, 97, 21}, .source = &journal, .field = "Punkt2"});
    DBEdit3 = place<DBEdit>(
        this, {.name = "DBEdit3", .geometry = {160, 96, 97, 21}, .source = &journal, .field = "Punkt3"});
    Label1 =
        place<QLabel>(this, {.name = "Label1", .geometry = {8, 8, 95, 13}, .caption = "ФИО исполнителя"});
    Label2 = place<QLabel>(this, {.name = "Label2", .geometry = {160, 8, 30, 13}, .caption = "Пункт"});

    QWidget* order[] = {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3, DBEdit1, DBEdit2, DBEdit3};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void CoExecutorDialog::closeEvent(QCloseEvent* event) {
    // Closing takes the focus to another window, which leaves the typed item pending; it is written now.
    // An item that cannot be written keeps the dialog open on it.
    for (DBEdit* item : {DBEdit1, DBEdit2, DBEdit3}) {
        if (!Application::guard([item] { item->writePendingText(); })) {
            event->ignore();
            item->setFocus();
            return;
        }
    }
    QWidget::closeEvent(event);
}
