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
            // A disabled control keeps its background, as on the original forms.
            p.setColor(QPalette::Base, row.colour);
            p.setColor(QPalette::Window, row.colour);
            p.setColor(QPalette::Button, row.colour);
            // A label over the page keeps the page's background; an input control paints its own.
            if (!qobject_cast<QLabel*>(widget)) widget->setAutoFillBackground(true);
        }
        if (row.textColour.isValid()) {
            // The text colour of an enabled control, in an active window or not; a disabled control keeps
            // the style's greyed text, so that it looks disabled.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                p.setColor(group, QPalette::WindowText, row.textColour);
                p.setColor(group, QPalette::Text, row.textColour);
                p.setColor(group, QPalette::ButtonText, row.textColour);
            }
        }
        widget->setPalette(p);
    }
    widget->show();
}

} // namespace ui
