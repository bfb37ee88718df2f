#include "ControlChecks.h"

#include "FontFaces.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

const char* classOf(const QByteArray& kind) {
    static const QHash<QByteArray, const char*> classes{{"data edit", "DBEdit"},
                                                        {"data memo", "DBMemo"},
                                                        {"data rich text", "DBRichEdit"},
                                                        {"data combo box", "DBComboBox"},
                                                        {"data text", "DBText"},
                                                        {"lookup combo box", "DBLookupComboBox"},
                                                        {"navigator", "DBNavigator"},
                                                        {"tool bar", "PageToolBar"},
                                                        {"button", "QPushButton"},
                                                        {"speed button", "SpeedButton"},
                                                        {"group box", "GroupBox"},
                                                        {"plain edit", "Edit"},
                                                        {"label", "QLabel"},
                                                        {"date picker", "DateTimePicker"}};
    return classes.value(kind);
}

QString shown(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return {};
}

QColor textColour(QWidget* w) {
    if (qobject_cast<QAbstractButton*>(w)) return w->palette().color(QPalette::ButtonText);
    if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) || w->inherits("PageToolBar"))
        return w->palette().color(QPalette::WindowText);
    return w->palette().color(QPalette::Text);
}

void compareLook(QWidget* w, const char* back, const char* ink, int points, bool bold) {
    if (*back) {
        QCOMPARE(w->palette().color(QPalette::Base), QColor(QString::fromLatin1(back)));
        QVERIFY(w->autoFillBackground());
    } else {
        QVERIFY(!w->autoFillBackground());
    }
    QCOMPARE(textColour(w), QColor(QString::fromLatin1(ink)));
    QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QFontInfo(w->font()).family(), fontfaces::drawnWith(QStringLiteral("MS Sans Serif")));
    QCOMPARE(w->font().pixelSize(), points == 10 ? 13 : 11);
    QCOMPARE(w->font().bold(), bold);
}

QStringList namedControls(QWidget* sheet, const QStringList& containers) {
    QStringList named;
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_")) && w->parentWidget() &&
            (w->parentWidget() == sheet || containers.contains(w->parentWidget()->objectName())))
            named << n;
    }
    named.sort();
    return named;
}
