#pragma once
// Keeps a window within the screen's available area, so that every command of it stays reachable on a
// small screen or a large scaling: the window is moved inside the area, and one larger than the area is
// made as large as the area, its controls scrolled within it (scroll bars at its edges, the focused
// control brought into view). A window with its own scrolling centre (the preview's page view) is only
// made smaller.

class QWidget;

namespace ui {

void keepOnScreen(QWidget& window);

} // namespace ui
