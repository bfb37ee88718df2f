#include "KitStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace ui {

KitStyle::KitStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("KitStyle"));
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    // Fusion opens a box without typing as a menu as tall as its items, ignoring the rows a box is given.
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control == CC_ComboBox && box && !box->editable) {
        // A field beside its drop button, filled like an edit, not a raised button with a gradient; the
        // text is drawn apart from the frame, as for any box.
        QStyleOptionComboBox field = *box;
        field.editable = true;
        QProxyStyle::drawComplexControl(control, &field, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect KitStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    QRect r = QProxyStyle::subElementRect(element, option, widget);
    if (element != SE_TabWidgetTabContents) return r;
    // Fusion's pane frame is two pixels; the pages stand inside a frame of pageFrame on the sides away from
    // the tabs, and right under the tabs.
    const QRect pane = QProxyStyle::subElementRect(SE_TabWidgetTabPane, option, widget);
    const int extra = pageFrame - (r.left() - pane.left());
    if (extra > 0) r.adjust(extra, 0, -extra, -extra);
    return r;
}

void installKitStyle() {
    if (!qobject_cast<KitStyle*>(QApplication::style())) QApplication::setStyle(new KitStyle);
}

} // namespace ui
