#include "ReportErrors.h"

#include "Application.h"

namespace report {

void showError(const QString& message) {
    Application::showError(message);
}

void showNote(const QString& message) {
    Application::showInformation(message);
}

} // namespace report
