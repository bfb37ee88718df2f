#include "PreviewDriver.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

report::PreviewWindow* openPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::PreviewWindow*>(w); p && p->isVisible()) return p;
    return nullptr;
}

void clickCommand(report::PreviewWindow* w, const char* command) {
    QAction* a = w->command(QLatin1String(command));
    QVERIFY(a);
    QWidget* button = w->findChild<QToolBar*>()->widgetForAction(a);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QObject& watchers() {
    static QObject all;
    return all;
}

void stopWatching() {
    qDeleteAll(watchers().children());
}

void whilePreviewing(std::function<bool(report::PreviewWindow*)> step) {
    auto* timer = new QTimer(&watchers());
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

bool runEnded(report::PreviewWindow* w) {
    return w->command(QStringLiteral("Print"))->isEnabled();
}

void answerErrorBoxes(QStringList& seen) {
    auto* timer = new QTimer(&watchers());
    QObject::connect(timer, &QTimer::timeout, timer, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() ||
            (box->objectName() != QLatin1String("ErrorBox") &&
             box->objectName() != QLatin1String("InformationBox")))
            return;
        seen << box->windowTitle() + QStringLiteral(": ") + box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    timer->start(5);
}
