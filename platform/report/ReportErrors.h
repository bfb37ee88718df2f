#pragma once
// How the report windows show an error: in the program's one error box, the box every handler's error
// reaches (error icon, the application title as caption, the full-stop rule).

#include <QString>

namespace report {

void showError(const QString& message);
// A note the clerk should read once, in the program's information box.
void showNote(const QString& message);

} // namespace report
