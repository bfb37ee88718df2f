#pragma once
// The small question boxes the windows ask.

#include <QString>

class QMessageBox;
class QWidget;

namespace ui {

// Every box of the program is drawn in the face of its windows (formstyle::mainFont), and its buttons
// keep the platform's English captions ("&Yes", "&No", "OK", "Cancel") also where Qt's own texts are
// translated.
void dressBox(QMessageBox& box);

// Information icon, Yes and No; Yes is the default button, Escape answers No. True for Yes.
bool askYesNo(const QString& text, QWidget* parent = nullptr);
// Question icon, OK and Cancel, captioned "Confirm"; true for OK.
bool confirm(const QString& text, QWidget* parent = nullptr);

} // namespace ui
