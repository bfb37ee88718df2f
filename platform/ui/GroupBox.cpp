#include "GroupBox.h"

#include <QPainter>

GroupBox::GroupBox(QWidget* parent)
    : QGroupBox(parent) {}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    const QRect frame(0, top, width() - 1, height() - top - 1);
    const QRect caption(8, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    // The caption stands on the page itself: the frame leaves a gap for it rather than being painted
    // over, for the page shows the tab control's colour, not the window's.
    if (!title().isEmpty()) p.setClipRegion(QRegion(rect()).subtracted(caption));
    // The etched line: a shadow line with a light one beside it.
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(frame.adjusted(1, 1, 0, 0));
    if (title().isEmpty()) return;
    p.setClipping(false);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter, title());
}
