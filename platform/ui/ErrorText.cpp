#include "ErrorText.h"

#include "Error.h"

namespace ui {

// Errors from outside the kit (the standard library's, Qt's) have only their what().
QString errorMessage(const std::exception& error) {
    if (auto* e = dynamic_cast<const Error*>(&error)) return e->message();
    return QString::fromUtf8(error.what());
}

QString errorKind(const std::exception& error) {
    if (auto* e = dynamic_cast<const Error*>(&error)) return e->kind();
    return QStringLiteral("Error");
}

QString withFullStop(const QString& message) {
    // "After" in the order of character codes: letters and digits get a stop, "!" or "?" do not.
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

} // namespace ui
