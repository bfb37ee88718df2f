#include "ErrorText.h"

#include "DbError.h"
#include "UiError.h"

namespace ui {

QString errorMessage(const std::exception& error) {
    if (auto* db = dynamic_cast<const DbError*>(&error)) return db->message();
    if (auto* u = dynamic_cast<const UiError*>(&error)) return u->message();
    return QString::fromUtf8(error.what());
}

QString errorKind(const std::exception& error) {
    if (dynamic_cast<const DbError*>(&error)) return QStringLiteral("DbError");
    if (dynamic_cast<const UiError*>(&error)) return QStringLiteral("UiError");
    return QStringLiteral("Error");
}

QString withFullStop(const QString& message) {
    // "After" in the order of character codes: letters and digits get a stop, "!" or "?" do not.
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

} // namespace ui
