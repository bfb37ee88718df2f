#pragma once
// Windows are described by their outer size, frame included, and placed on the screen or over another
// window. The frame is reckoned as the classic one: 4 px at each side and a 19 px title bar.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

inline constexpr int frameWidth = 8;
inline constexpr int frameHeight = 27;

// The client area for an outer size of `width` x `height`.
inline void setOuterSize(QWidget* window, int width, int height) {
    window->resize(width - frameWidth, height - frameHeight);
}

// Centres a window of the given outer size over an area of the screen.
inline void centreOn(QWidget* window, const QRect& area, QSize outer) {
    window->move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

inline void centreOnScreen(QWidget* window, QSize outer) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        centreOn(window, screen->availableGeometry(), outer);
}

} // namespace ui
