#include "DialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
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

namespace {
QObject& watchers() {
    static QObject all;
    return all;
}
} // namespace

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

std::shared_ptr<BoxSeen> answerNextBox() {
    auto seen = std::make_shared<BoxSeen>();
    auto* timer = new QTimer(&watchers());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            seen->seen = true;
            seen->caption = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
        if (seen->seen || clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return seen;
}

void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}
