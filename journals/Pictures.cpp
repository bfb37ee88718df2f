#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pictures {
namespace {

constexpr int side = 16;

QPixmap blank() {
    QPixmap p(side, side);
    p.fill(Qt::transparent);
    return p;
}

// An arrow across the square, its point on the left; mirrored for the right arrow.
QPainterPath arrowShape(bool pointsRight) {
    QPainterPath path;
    path.moveTo(1.5, 8);
    path.lineTo(8, 1.5);
    path.lineTo(8, 5);
    path.lineTo(14.5, 5);
    path.lineTo(14.5, 11);
    path.lineTo(8, 11);
    path.lineTo(8, 14.5);
    path.closeSubpath();
    if (pointsRight) path = QTransform(-1, 0, 0, 1, side, 0).map(path);
    return path;
}

QPixmap arrow(bool pointsRight) {
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x00, 0x00, 0x80), 1));
    g.setBrush(QColor(0x00, 0x40, 0xFF));
    g.drawPath(arrowShape(pointsRight));
    return p;
}

// The greyed state: the shape in grey over a white shadow one pixel down and right, as a disabled
// picture looks on a button face.
QPixmap greyed(const QPainterPath& shape) {
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawPath(shape.translated(1, 1));
    g.setBrush(QColor(0x80, 0x80, 0x80));
    g.drawPath(shape);
    return p;
}

QPixmap grid(const QColor& strip, const QColor& cells, const QColor& lines) {
    QPixmap p = blank();
    QPainter g(&p);
    g.fillRect(1, 2, 14, 12, cells);
    g.fillRect(1, 2, 14, 3, strip);
    g.setPen(lines);
    g.drawRect(1, 2, 13, 11);
    for (int y : {8, 11})
        g.drawLine(1, y, 14, y);
    for (int x : {5, 10})
        g.drawLine(x, 5, x, 13);
    return p;
}

QIcon withGreyed(const QPixmap& normal, const QPixmap& disabled) {
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(disabled, QIcon::Disabled);
    return icon;
}

} // namespace

QIcon leftArrow() {
    return withGreyed(arrow(false), greyed(arrowShape(false)));
}

QIcon rightArrow() {
    return withGreyed(arrow(true), greyed(arrowShape(true)));
}

QIcon table() {
    return withGreyed(grid(QColor(0xE0, 0x00, 0x00), Qt::white, QColor(0x40, 0x40, 0x40)),
                      grid(QColor(0x80, 0x80, 0x80), QColor(0xE0, 0xE0, 0xE0), QColor(0x80, 0x80, 0x80)));
}

} // namespace pictures
