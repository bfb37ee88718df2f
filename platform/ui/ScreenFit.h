#pragma once
// Keeps a window within the screen's available area, so that every command of it stays reachable on a
// small screen or a large scaling: a window larger than the area is made as large as the area and moved
// inside it, its controls scrolled within it (scroll bars at its edges, the focused control brought into
// view). A window that fits keeps its place. A window with its own scrolling centre (the preview's page view)
// is only made smaller.

class QWidget;

namespace ui {

void keepOnScreen(QWidget& window);

} // namespace ui
