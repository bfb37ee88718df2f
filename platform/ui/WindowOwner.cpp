#include "WindowOwner.h"

#include <QWidget>
#include <QWindow>

namespace ui {

void setOwner(QWidget& window, QWidget& owner) {
    // Window managers keep a window above the one it is transient for only when it is of a transient
    // type: it becomes a dialog, with the title bar buttons it had.
    Qt::WindowFlags flags = window.windowFlags();
    if (!(flags & Qt::CustomizeWindowHint))
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    const QPoint position = window.pos();
    const QSize size = window.size();
    window.setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Dialog);
    window.move(position);
    window.resize(size);
    // Both need their native windows for the one to stand for the other's owner.
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

} // namespace ui
