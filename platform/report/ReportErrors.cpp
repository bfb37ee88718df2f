#include "ReportErrors.h"

#include <QApplication>
#include <QMessageBox>

namespace report {

namespace {
std::function<void(const QString&)>& errorBox() {
    static std::function<void(const QString&)> box;
    return box;
}
} // namespace

void setErrorBox(std::function<void(const QString&)> show) {
    errorBox() = std::move(show);
}

void showError(const QString& message) {
    if (errorBox()) return errorBox()(message);
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace report
