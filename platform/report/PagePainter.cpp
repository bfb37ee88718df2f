#include "PagePainter.h"

#include "GlyphText.h"
#include "RichText.h"

#include <QPainter>
#include <QTextDocument>
#include <optional>

namespace report {

void setUnitTransform(QPainter& p, double dpiX, double dpiY, QPointF origin) {
    p.resetTransform();
    p.translate(origin);
    p.scale(dpiX / unitsPerInch, dpiY / unitsPerInch);
}

namespace {

// The thinnest line the device draws: a cosmetic pen of width 0 is one device pixel.
QPen thinPen() {
    QPen pen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap);
    pen.setCosmetic(true);
    return pen;
}

// A dotted line is drawn dot by dot, each a short piece of the thin line, because a pen's dash pattern
// is measured in device pixels: at 1200 dpi its dots and gaps shrink to a solid-looking 0.02 mm.
constexpr Units dotLength = 30, dotGap = 50; // 0.3 mm dots, 0.5 mm apart

void drawDotted(QPainter& p, QLineF line) {
    const double length = line.length();
    if (length <= 0) return;
    const QPointF step = (line.p2() - line.p1()) / length;
    QVector<QLineF> dots;
    for (double at = 0; at < length; at += dotLength + dotGap)
        dots << QLineF(line.p1() + step * at, line.p1() + step * std::min(length, at + dotLength));
    p.drawLines(dots);
}

void drawRichText(QPainter& p, const PageOp& op, const PageFont& font) {
    // A page straight from the run brings its laid-out document; one read back lays its HTML out here.
    std::optional<QTextDocument> local;
    QTextDocument* doc = op.prepared.document.get();
    if (!doc) {
        layoutRichText(local.emplace(), op.text, font, op.box.width());
        doc = &*local;
    }
    p.save();
    p.translate(op.box.topLeft());
    const QRectF clip(0, 0, op.box.width(), op.box.height());
    p.setClipRect(clip, Qt::IntersectClip);
    drawDocument(p, *doc);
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
            drawTextLine(p, p.font(), QPointF(op.box.x(), op.baseline), op.text);
            break;
        case OpKind::RichText:
            drawRichText(p, op, fontAt(op.font));
            break;
        case OpKind::Line: {
            p.setPen(thinPen());
            const QLineF line(QPointF(op.box.x(), op.box.y()),
                              QPointF(op.box.x() + op.box.width(), op.box.y() + op.box.height()));
            if (op.lineStyle == LineStyle::Dotted)
                drawDotted(p, line);
            else
                p.drawLine(line);
            break;
        }
        case OpKind::Rectangle:
            p.fillRect(op.box, Qt::white);
            p.setPen(thinPen());
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(op.box.x(), op.box.y(), op.box.width(), op.box.height()));
            break;
        }
    }
    p.restore();
}

} // namespace report
