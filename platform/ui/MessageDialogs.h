#pragma once
// The small question boxes the windows ask.

#include <QString>

class QMessageBox;
class QWidget;

namespace ui {

// The buttons of the program's boxes keep the platform's English captions ("&Yes", "&No", "OK",
// "Cancel") also where Qt's own texts are translated.
void keepButtonCaptions(QMessageBox& box);

// Information icon, Yes and No; Yes is the default button, Escape answers No. True for Yes.
bool askYesNo(const QString& text, QWidget* parent = nullptr);
// Question icon, OK and Cancel, captioned "Confirm"; true for OK.
bool confirm(const QString& text, QWidget* parent = nullptr);

} // namespace ui
