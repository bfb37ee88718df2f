#pragma once
// The faces and named colours that the window tables use, defined once for every window: the window
// font, the label faces, and the colours of the labels and captions.

#include "Fonts.h"

#include <QColor>

class QWidget;

namespace formstyle {

inline constexpr FontSpec mainFont{"MS Sans Serif", 8}; // every window and its controls
inline constexpr FontSpec boldFont{"MS Sans Serif", 8, true};
inline constexpr FontSpec labelFont{"MS Sans Serif", 10, true}; // labels over data controls
inline const QColor navy(0x00, 0x00, 0x80);
inline const QColor maroon(0x80, 0x00, 0x00);
inline const QColor red(0xFF, 0x00, 0x00);

// Gives a window the font of every window, "MS Sans Serif" 8 pt regular, that its controls inherit.
void setWindowFont(QWidget& window);

} // namespace formstyle
