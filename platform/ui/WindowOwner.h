#pragma once
// Owning a modeless window by another: the window manager keeps the owned window above its owner, so a
// click into the owner does not bury it, while both stay usable. Ownership here is no parenthood: each
// window keeps its own lifetime, font and palette.

class QWidget;

namespace ui {

void setOwner(QWidget& window, QWidget& owner);

} // namespace ui
