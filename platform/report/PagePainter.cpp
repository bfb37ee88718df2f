#include "PagePainter.h"

#include "RichText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace report {

void setUnitTransform(QPainter& p, double dpiX, double dpiY, QPointF origin) {
    p.resetTransform();
    p.translate(origin);
    p.scale(dpiX / unitsPerInch, dpiY / unitsPerInch);
}

namespace {

// The thinnest line the device draws: a cosmetic pen of width 0 is one device pixel.
QPen thinPen(LineStyle style) {
    QPen pen(Qt::black, 0, style == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCosmetic(true);
    return pen;
}

void drawRichText(QPainter& p, const PageOp& op, const PageFont& font) {
    QTextDocument doc;
    layoutRichText(doc, op.text, font, op.box.width());
    p.save();
    p.translate(op.box.topLeft());
    const QRectF clip(0, 0, op.box.width(), op.box.height());
    p.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

} // namespace

void paintPage(QPainter& p, const Page& page) {
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    const auto fontAt = [&](qint16 i) {
        return i >= 0 && i < page.fonts.size() ? page.fonts[i] : PageFont{};
    };
    for (const PageOp& op : page.ops) {
        switch (op.kind) {
        case OpKind::WhiteBox:
            p.fillRect(op.box, Qt::white);
            break;
        case OpKind::Text:
            p.setFont(toQFont(fontAt(op.font)));
            p.setPen(Qt::black);
            p.drawText(QPointF(op.box.x(), op.baseline), op.text);
            break;
        case OpKind::RichText:
            drawRichText(p, op, fontAt(op.font));
            break;
        case OpKind::Line:
            p.setPen(thinPen(op.lineStyle));
            p.drawLine(QPointF(op.box.x(), op.box.y()),
                       QPointF(op.box.x() + op.box.width(), op.box.y() + op.box.height()));
            break;
        case OpKind::Rectangle:
            p.fillRect(op.box, Qt::white);
            p.setPen(thinPen(LineStyle::Solid));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(op.box.x(), op.box.y(), op.box.width(), op.box.height()));
            break;
        }
    }
    p.restore();
}

} // namespace report
