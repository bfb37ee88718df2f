#include "Error.h"

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message) {}

QString Error::kind() const {
    return QStringLiteral("Error");
}
