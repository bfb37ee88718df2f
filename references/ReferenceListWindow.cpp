#include "ReferenceListWindow.h"

#include "ControlTable.h"
#include "DBNavigator.h"
#include "FormGeometry.h"
#include "FormStyle.h"
#include "RecordGrid.h"

Qt::WindowFlags referenceListFlags() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

ReferenceListWindow::ReferenceListWindow(const Layout& layout, QWidget* centreOver)
    : QWidget(nullptr, referenceListFlags())
    , field_(QString::fromLatin1(layout.field))
    , title_(layout.title)
    , columnWidth_(layout.columnWidth)
    , centreOver_(centreOver) {
    setObjectName(QString::fromLatin1(layout.name));
    setWindowTitle(layout.caption);
    formstyle::setWindowFont(*this);
    ui::setOuterSize(this, layout.outer.width(), layout.outer.height());
    if (!centreOver) ui::centreOnScreen(this, layout.outer);

    DBGrid1 = place<RecordGrid>(this, {.name = "DBGrid1", .geometry = layout.grid});
    DBNavigator1 = place<DBNavigator>(this, {.name = "DBNavigator1", .geometry = layout.navigator});
    using B = DBNavigator::Button;
    DBNavigator1->setButtons({B::Prior, B::Next, B::Insert, B::Delete, B::Edit, B::Post});
}

void ReferenceListWindow::bindList(DataSource& list) {
    DBGrid1->setColumns({{field_, title_, columnWidth_}});
    DBGrid1->bind(&list);
    DBNavigator1->bind(&list);
}

void ReferenceListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (centreOver_) {
        QSize outer(width() + ui::frameWidth, height() + ui::frameHeight);
        ui::centreOn(this, centreOver_->frameGeometry(), outer);
    }
}
