#pragma once
// The look every window of the program is drawn in: Qt's Fusion style, the same on every desktop, with
// the few departures that the window tables assume. Drop-down lists show as many rows as a box allows,
// a drop-down box without typing shows its field in the base colour of an edit, and a tab control
// frames its pages four pixels wide.

#include <QProxyStyle>

namespace ui {

class KitStyle : public QProxyStyle {
    Q_OBJECT
public:
    KitStyle();

    // The frame between a tab control's border and its pages, on the sides without tabs.
    static constexpr int pageFrame = 4;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
};

// Makes the kit's look the application's style. Call once the Qt application exists.
void installKitStyle();

} // namespace ui
