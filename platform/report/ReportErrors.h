#pragma once
// How the report windows show an error. The program routes it to its application's error box; until
// it does, a plain critical message box is shown.

#include <QString>
#include <functional>

namespace report {

void setErrorBox(std::function<void(const QString&)> show);
void showError(const QString& message);

} // namespace report
