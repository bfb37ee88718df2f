#include "UiError.h"

QString UiError::kind() const {
    return QStringLiteral("UiError");
}
