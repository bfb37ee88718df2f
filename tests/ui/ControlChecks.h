#pragma once
// What the control-table tests read of each running control: the program's class for a kind the tables
// name, the text it shows and its text colour; its background, ink and font compared with its row; and
// the named controls a page holds.

#include <QByteArray>
#include <QColor>
#include <QStringList>

class QWidget;

const char* classOf(const QByteArray& kind);
QString shown(QWidget* w);
QColor textColour(QWidget* w);

// `back` is the background, "" where the parent's own shows through; `ink` the text colour; `points`
// 8 or 10 in Liberation Sans. On a difference the test fails here and the caller returns.
void compareLook(QWidget* w, const char* back, const char* ink, int points, bool bold);

// The named controls standing on `sheet` or inside one of `containers` on it; Qt's own inner widgets
// (named "qt_…") are left out. Sorted.
QStringList namedControls(QWidget* sheet, const QStringList& containers);
