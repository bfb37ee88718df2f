#include "ReportErrors.h"

#include "Application.h"

namespace report {

void showError(const QString& message) {
    Application::showError(message);
}

} // namespace report
