#include "SpeedButton.h"

SpeedButton::SpeedButton(QWidget* parent)
    : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}
