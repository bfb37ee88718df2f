#pragma once
// One prepared page: the sheet size and its drawing operations in drawing order, all in units. A page
// is built by the run and never changed afterwards; every device draws the same operations.

#include "Element.h"
#include "ReportFont.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <memory>

class QTextDocument;

namespace report {

enum class OpKind : quint8 { WhiteBox, Text, RichText, Line, Rectangle };

struct ShapedLine;

// What the run made ready for drawing an operation, kept beside the page in memory only: a text line as
// it was shaped to be measured, a rich text's document as it was laid out. A page read back from a file
// shapes its text and lays its rich texts out again. Not part of the page's value.
struct Prepared {
    std::shared_ptr<const ShapedLine> line;
    std::shared_ptr<QTextDocument> document;
    bool operator==(const Prepared&) const { return true; }
};

struct PageOp {
    OpKind kind = OpKind::WhiteBox;
    // WhiteBox, Rectangle, RichText: the box. Text: the line's box (x, top, advance width, line height).
    // Line: from (x, y) to (x + width, y + height).
    QRect box;
    Units baseline = 0; // Text: where the glyphs stand, from the top of the sheet
    qint16 font = -1;   // Text, RichText: index into the page's fonts
    LineStyle lineStyle = LineStyle::Solid;
    QString text;      // Text: the line; RichText: the memo as the page keeps it (RichText.h)
    Prepared prepared; // Text and RichText made by a run
    bool operator==(const PageOp&) const = default;

    static PageOp boxed(OpKind kind, const QRect& box) {
        PageOp op;
        op.kind = kind;
        op.box = box;
        return op;
    }
    static PageOp line(const QRect& span, LineStyle style) {
        PageOp op = boxed(OpKind::Line, span);
        op.lineStyle = style;
        return op;
    }
    static PageOp textual(OpKind kind, const QRect& box, Units baseline, qint16 font, const QString& text) {
        PageOp op = boxed(kind, box);
        op.baseline = baseline;
        op.font = font;
        op.text = text;
        return op;
    }
};

struct Page {
    Units width = 0, height = 0;
    QVector<PageFont> fonts;
    QVector<PageOp> ops;

    qint16 fontIndex(const PageFont& f); // adds the font when the page does not have it yet
    bool operator==(const Page&) const = default;
};

using PagePtr = std::shared_ptr<const Page>;

// Where an operation may put ink, in units: the box of a line or shape, a text line's advance with a
// quarter of its line height to either side (where glyphs reach past their advance), a rich text's box.
// A white box puts none: the null rectangle.
QRectF markBounds(const PageOp& op);
// Every mark of the page: the union of its operations' mark bounds; null for a page without one.
QRectF markExtent(const Page& page);

} // namespace report
