#include "PagePainter.h"

#include "GlyphText.h"
#include "RichText.h"
#include "TextMeasure.h"

#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// Returns where it has drawn.
QRectF drawRichText(QPainter& p, const PageOp& op, const PageFont& font) {
    // A page straight from the run brings its laid-out document; one read back lays its memo out here.
    std::optional<QTextDocument> local;
    QTextDocument* doc = op.prepared.document.get();
    if (!doc) {
        layoutRichText(local.emplace(), op.text, font, op.box.width());
        doc = &*local;
    }
    // What does not fit in the box is cut off at its edges; a document inside its box needs no cutting.
    const QRectF box(op.box);
    const QRectF lines = linesBounds(*doc).translated(box.topLeft());
    if (lines.isEmpty()) return {}; // no line, nothing to draw
    if (box.contains(lines)) {
        drawDocument(p, *doc, box.topLeft());
        return lines;
    }
    p.save();
    p.setClipRect(op.box, Qt::IntersectClip);
    drawDocument(p, *doc, box.topLeft());
    p.restore();
    return lines & box;
}

// Where the page has been drawn on so far: the boxes of lines and shapes, the advance of a text line and
// the lines a rich text laid out, each reaching two device pixels further for a line of one pixel at any
// resolution.
class Ink {
public:
    explicit Ink(const QPainter& p)
        : pixels_(2 / std::max(1e-9, std::abs(p.worldTransform().m11()))) {}

    void add(const PageOp& op) { add(markBounds(op)); }
    void add(const QRectF& drawn) {
        if (drawn.isNull()) return;
        const Place place{drawn.left() - pixels_, drawn.top() - pixels_, drawn.right() + pixels_,
                          drawn.bottom() + pixels_};
        places_.push_back(place);
        lowest_ = std::max(lowest_, place.bottom);
    }
    // A white box drawn over the places it meets, which it then covers whole or in part.
    bool meets(const QRect& box) const {
        const Place b = placeOf(box);
        if (b.top >= lowest_) return false; // below all that is drawn, as the next band of a register
        return std::any_of(places_.begin(), places_.end(), [&](const Place& r) {
            return r.left < b.right && b.left < r.right && r.top < b.bottom && b.top < r.bottom;
        });
    }
    void whiten(const QRect& box) {
        const Place b = placeOf(box);
        std::erase_if(places_, [&](const Place& r) {
            return b.left <= r.left && r.right <= b.right && b.top <= r.top && r.bottom <= b.bottom;
        });
    }

private:
    struct Place {
        double left, top, right, bottom;
    };
    static Place placeOf(const QRect& box) {
        const QRect n = box.normalized();
        return {double(n.left()), double(n.top()), double(n.right() + 1), double(n.bottom() + 1)};
    }

    double pixels_;
    std::vector<Place> places_;
    double lowest_ = -1e300;
};

} // namespace

void paintPage(QPainter& p, const Page& page) {
    TextMeasure shapes;
    paintPage(p, page, shapes);
}

void paintPage(QPainter& p, const Page& page, TextMeasure& shapes) {
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    const auto fontAt = [&](qint16 i) {
        return i >= 0 && i < page.fonts.size() ? page.fonts[i] : PageFont{};
    };
    Ink ink(p);
    for (const PageOp& op : page.ops) {
        if (op.kind != OpKind::WhiteBox && op.kind != OpKind::RichText) ink.add(op);
        switch (op.kind) {
        case OpKind::WhiteBox:
            if (!ink.meets(op.box)) break;
            p.fillRect(op.box, Qt::white);
            ink.whiten(op.box);
            break;
        case OpKind::Text:
            p.setPen(Qt::black);
            drawShapedLine(p, QPointF(op.box.x(), op.baseline),
                           op.prepared.line ? *op.prepared.line : *shapes.shape(fontAt(op.font), op.text));
            break;
        case OpKind::RichText:
            ink.add(drawRichText(p, op, fontAt(op.font)));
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
