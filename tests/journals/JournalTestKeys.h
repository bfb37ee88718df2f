#pragma once
// Typing text of any alphabet key by key (QTest::keyClicks sends Latin-1 only), and the check that a test
// left no window open.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace testkeys {

inline void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// What the next message box said, answered by a click on its button.
struct BoxAnswer {
    bool seen = false;
    QString caption;
    QString text;
};

// Arms a watcher for the next message box; call it before the action that opens the box. The watcher
// gives up after `timeoutMs`.
inline std::shared_ptr<BoxAnswer> answerNextBox(QMessageBox::StandardButton button, int timeoutMs = 5000) {
    auto answer = std::make_shared<BoxAnswer>();
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            timer->stop();
            timer->deleteLater();
            answer->seen = true;
            answer->caption = box->windowTitle();
            answer->text = box->text();
            if (QAbstractButton* b = box->button(button))
                QTest::mouseClick(b, Qt::LeftButton);
            else
                box->reject();
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return answer;
}

} // namespace testkeys

inline bool noWindowLeft() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return false;
    return true;
}
