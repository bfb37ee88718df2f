#include "PageToolBar.h"

#include <QEvent>

PageToolBar::PageToolBar(QWidget* page)
    : QFrame(page) {
    page->installEventFilter(this);
}

bool PageToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) align();
    return false;
}

void PageToolBar::align() {
    const QWidget* page = parentWidget();
    setGeometry(0, page->height() - height(), page->width(), height());
}
