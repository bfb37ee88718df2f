#pragma once
// Typing text of any alphabet key by key (QTest::keyClicks sends Latin-1 only), and the check that a test
// left no window open.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testkeys {

inline void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace testkeys

inline bool noWindowLeft() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return false;
    return true;
}
