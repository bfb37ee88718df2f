#include "ControlTable.h"

#include <QAbstractButton>
#include <QLabel>

namespace ui {

void applyRow(QWidget* widget, const ControlRow& row) {
    widget->setObjectName(QString::fromUtf8(row.name));
    widget->setGeometry(row.geometry);
    if (row.font.family) widget->setFont(font(row.font));
    if (row.colour.isValid() || row.textColour.isValid()) {
        QPalette p = widget->palette();
        if (row.colour.isValid()) {
            p.setColor(QPalette::Base, row.colour);
            p.setColor(QPalette::Window, row.colour);
            p.setColor(QPalette::Button, row.colour);
            // A label over the page keeps the page's background; an input control paints its own.
            if (!qobject_cast<QLabel*>(widget)) widget->setAutoFillBackground(true);
        }
        if (row.textColour.isValid()) {
            p.setColor(QPalette::WindowText, row.textColour);
            p.setColor(QPalette::Text, row.textColour);
            p.setColor(QPalette::ButtonText, row.textColour);
        }
        widget->setPalette(p);
    }
    widget->show();
}

} // namespace ui
