#include "Edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

Edit::Edit(QWidget* parent)
    : QLineEdit(parent) {}

void Edit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

bool Edit::leavesForControl(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

void Edit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (leavesForControl(event)) emit exited();
}
