#include "WindowOwner.h"

#include <QWidget>
#include <QWindow>

namespace ui {

void setOwner(QWidget& window, QWidget& owner) {
    // Both need their native windows for the one to stand for the other's owner.
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}

} // namespace ui
