#pragma once
// Drives the report preview from a test: finds the open window, clicks its commands, and runs a step
// from the preview's own event loop until the step says it is done (closing the window at the latest
// after 20 seconds, so that no test hangs).

#include "PreviewWindow.h"

#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>

inline report::PreviewWindow* openPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::PreviewWindow*>(w); p && p->isVisible()) return p;
    return nullptr;
}

inline void clickCommand(report::PreviewWindow* w, const char* command) {
    QAction* a = w->command(QLatin1String(command));
    QVERIFY(a);
    QWidget* button = w->findChild<QToolBar*>()->widgetForAction(a);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void whilePreviewing(std::function<bool(report::PreviewWindow*)> step) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (report::PreviewWindow* w = openPreview(); w && step(w)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
    QTimer::singleShot(20000, timer, [timer] {
        if (report::PreviewWindow* w = openPreview()) w->close();
        timer->stop();
        timer->deleteLater();
    });
}

// The run has ended once printing is offered.
inline bool runEnded(report::PreviewWindow* w) {
    return w->command(QStringLiteral("Print"))->isEnabled();
}
