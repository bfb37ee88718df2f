#include "Page.h"

namespace report {

qint16 Page::fontIndex(const PageFont& f) {
    const qsizetype i = fonts.indexOf(f);
    if (i >= 0) return qint16(i);
    fonts.append(f);
    return qint16(fonts.size() - 1);
}

QRectF markBounds(const PageOp& op) {
    if (op.kind == OpKind::WhiteBox) return {};
    const double side = op.kind == OpKind::Text ? op.box.height() / 4.0 : 0;
    return QRectF(op.box).normalized().adjusted(-side, 0, side, 0);
}

QRectF markExtent(const Page& page) {
    // A line along one axis has no area, yet it marks the sheet: Qt unites it by its ends.
    QRectF extent;
    for (const PageOp& op : page.ops)
        extent |= markBounds(op);
    return extent;
}

} // namespace report
