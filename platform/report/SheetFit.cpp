#include "SheetFit.h"

#include <algorithm>

namespace report {

namespace {

// The largest scale at which a mark `reach` beyond the centre stays within `room` beyond it; a mark on
// the centre's own side of the edge (or none) sets no limit.
double limit(double reach, double room) {
    if (reach <= 0) return room >= 0 ? 1.0 : 0.0;
    return room <= 0 ? 0.0 : room / reach;
}

} // namespace

double fitScale(const QRectF& marks, const QSizeF& page, const QRectF& printable, const QSizeF& sheet) {
    if (marks.isNull()) return 1.0;
    const QPointF pc(page.width() / 2, page.height() / 2), sc(sheet.width() / 2, sheet.height() / 2);
    const double scale = std::min({1.0, limit(pc.x() - marks.left(), sc.x() - printable.left()),
                                   limit(marks.right() - pc.x(), printable.right() - sc.x()),
                                   limit(pc.y() - marks.top(), sc.y() - printable.top()),
                                   limit(marks.bottom() - pc.y(), printable.bottom() - sc.y())});
    return std::max(0.0, scale);
}

} // namespace report
