#pragma once
// The small question boxes the windows ask.

#include <QString>

class QWidget;

namespace ui {

// Information icon, Yes and No; Yes is the default button, Escape answers No. True for Yes.
bool askYesNo(const QString& text, QWidget* parent = nullptr);
// Question icon, OK and Cancel, captioned "Confirm"; true for OK.
bool confirm(const QString& text, QWidget* parent = nullptr);

} // namespace ui
