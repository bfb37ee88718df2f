#include "PageControl.h"

#include <QApplication>
#include <QTabBar>

PageControl::PageControl(QWidget* parent)
    : QTabWidget(parent) {
    // The tab headers take the focus by a click or Tab; the control around the pages only by Tab, so that
    // a click on a speed button inside a page leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    focusConnection_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

PageControl::~PageControl() {
    // Focus moves while the pages are being destroyed must not reach a half-destroyed control.
    disconnect(focusConnection_);
}

void PageControl::focusMoved(QWidget* now) {
    // Only moves within this window count: the focus going to another window, or to none while the
    // program is in the background, changes nothing here.
    if (!now || now->window() != window()) return;
    const bool in = now == this || isAncestorOf(now);
    const bool was = inside_;
    inside_ = in;
    if (in && !was) emit entered();
    if (!in && was) emit exited();
}

TabSheet::TabSheet(PageControl* owner, const QString& name, const QString& caption)
    : QWidget(owner)
    , owner_(owner) {
    setObjectName(name);
    owner->addTab(this, caption);
}

void TabSheet::showPage() {
    owner_->setCurrentWidget(this);
}
