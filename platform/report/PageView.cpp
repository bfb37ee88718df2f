/*
 * Shows the current page of a list it does not own, scaled and scrolled within the viewport.
 * Changes of page, zoom or window size go through updateScrollBars, which takes its ranges from
 * pageSize and scale; painting uses the same scale, so the sheet and the bars agree.
 */
#include "PageView.h"

#include "PagePainter.h"
#include "ReportFileError.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace report {

namespace {
constexpr int gap = 12; // grey border around the sheet, in pixels
}

PageView::PageView(QWidget* parent)
    : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

// The list must outlive its use here: set another or null before destroying it.
void PageView::setPages(const PageList* pages) {
    pages_ = pages;
    current_ = 0;
    // Makes pagesChanged take the new list as unseen and redraw, even if it has as many pages as
    // the old one.
    told_ = 0;
    pagesChanged();
    emit currentChanged(current_);
}

void PageView::pagesChanged() {
    // Pages coming after the one shown leave it as it is: it is drawn again only when it comes itself
    // or pages have gone.
    const int before = told_;
    told_ = pages_ ? pages_->pageCount() : 0;
    // Showing page 0 when 5 pages become 6 changes nothing; when 0 become 1, the first page is
    // drawn.
    if (current_ < before && told_ >= before) return;
    updateScrollBars();
    viewport()->update();
}

void PageView::setCurrent(int index) {
    const int count = pages_ ? pages_->pageCount() : 0;
    // With no pages the upper bound is held at 0, as std::clamp needs bounds in order.
    index = std::clamp(index, 0, std::max(0, count - 1));
    if (index == current_) return;
    current_ = index;
    updateScrollBars();
    viewport()->update();
    emit currentChanged(current_);
}

void PageView::setZoom(Zoom zoom) {
    zoom_ = zoom;
    updateScrollBars();
    viewport()->update();
}

// Falls back to portrait A4 when there is no readable page, so that zoom and scroll bars still
// have a size to work with.
QSize PageView::pageSize() const {
    if (pages_ && current_ < pages_->pageCount()) {
        try {
            const PagePtr p = pages_->page(current_);
            return {p->width, p->height};
        } catch (const ReportFileError&) {
        }
    }
    return {mm(210.0), mm(297.0)};
}

double PageView::scale() const {
    const QSize page = pageSize();
    const double actual = logicalDpiX() / unitsPerInch;
    const QSize room = viewport()->size() - QSize(2 * gap, 2 * gap);
    switch (zoom_) {
    case Zoom::Actual:
        return actual;
    case Zoom::PageWidth:
        // In a window narrower than the borders the room is negative; the floor keeps the scale
        // positive.
        return std::max(0.001, double(room.width()) / page.width());
    case Zoom::WholePage:
        return std::max(0.001,
                        std::min(double(room.width()) / page.width(), double(room.height()) / page.height()));
    }
    return actual;
}

void PageView::updateScrollBars() {
    const QSize page = pageSize();
    const double s = scale();
    const int w = int(page.width() * s) + 2 * gap, h = int(page.height() * s) + 2 * gap;
    // A sheet 1123 pixels high with its borders takes 1147; in a viewport of 600 the vertical bar
    // runs from 0 to 547. A sheet that fits gets the range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PageView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void PageView::paintEvent(QPaintEvent*) {
    if (!pages_ || current_ >= pages_->pageCount()) return;
    PagePtr page;
    try {
        page = pages_->page(current_);
    } catch (const ReportFileError&) {
        return; // a damaged page of a loaded file shows as nothing; loading checked every page already
    }
    const double s = scale();
    const QSizeF size(page->width * s, page->height * s);
    const double x =
        std::max(double(gap), (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const double y = gap - verticalScrollBar()->value();
    QPainter p(viewport());
    // The white sheet must be there first: paintPage leaves out white boxes that would cover
    // nothing drawn.
    p.fillRect(QRectF(QPointF(x, y), size), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Moved before scaling, because x and y are in pixels, not units.
    p.translate(x, y);
    p.scale(s, s);
    paintPage(p, *page, shapes_);
}

void PageView::keyPressEvent(QKeyEvent* e) {
    // This is -1 for an empty list, and paging can step past either end; setCurrent brings the
    // index back into range.
    const int last = pages_ ? pages_->pageCount() - 1 : 0;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Home:
        return setCurrent(0);
    case Qt::Key_End:
        return setCurrent(last);
    case Qt::Key_PageUp:
        return setCurrent(ctrl ? 0 : current_ - 1);
    case Qt::Key_PageDown:
        return setCurrent(ctrl ? last : current_ + 1);
    default:
        QAbstractScrollArea::keyPressEvent(e);
    }
}

} // namespace report
