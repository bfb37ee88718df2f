#pragma once
// Shows one prepared page of a preview at the chosen zoom; paints only that page. Whole-page and
// page-width zoom follow the window's size.

#include "PageList.h"
#include "TextMeasure.h"

#include <QAbstractScrollArea>

namespace report {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { WholePage, Actual, PageWidth };

    explicit PageView(QWidget* parent = nullptr);

    void setPages(const PageList* pages); // not owned; null shows nothing
    void setCurrent(int index);           // 0-based, held within the pages there are
    int current() const { return current_; }
    void setZoom(Zoom zoom);
    Zoom zoom() const { return zoom_; }
    double scale() const; // device pixels per unit
    void pagesChanged();  // more pages have arrived

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSize pageSize() const; // units of the current page
    void updateScrollBars();

    const PageList* pages_ = nullptr;
    int current_ = 0;
    int told_ = 0; // pages there were when last told of more
    Zoom zoom_ = Zoom::PageWidth;
    TextMeasure shapes_; // the lines of pages read back, shaped once while the clerk pages through
};

} // namespace report
