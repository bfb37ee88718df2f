#include "PrinterPicture.h"

#include <QPainter>
#include <QPixmap>

namespace pictures {
namespace {

struct Ink {
    QColor body, paper, outline;
};

// A sheet coming out of a printer's body, the paper tray behind it.
QPixmap printerPixmap(const Ink& ink, bool shadow) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    auto draw = [&](QPoint offset, const QColor& body, const QColor& paper, const QColor& outline) {
        g.save();
        g.translate(offset);
        g.setPen(outline);
        g.setBrush(paper);
        g.drawRect(4, 1, 7, 5); // the tray's sheet
        g.setBrush(body);
        g.drawRect(1, 6, 13, 5); // the body
        g.setBrush(paper);
        g.drawRect(3, 10, 9, 4); // the printed sheet
        g.drawLine(5, 12, 10, 12);
        g.restore();
    };
    if (shadow) draw({1, 1}, Qt::white, Qt::white, Qt::white);
    draw({0, 0}, ink.body, ink.paper, ink.outline);
    return p;
}

} // namespace

QIcon printer() {
    QIcon icon;
    icon.addPixmap(printerPixmap({QColor(0xC0, 0xC0, 0xC0), Qt::white, Qt::black}, false), QIcon::Normal);
    icon.addPixmap(
        printerPixmap({QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80)}, true),
        QIcon::Disabled);
    return icon;
}

} // namespace pictures
