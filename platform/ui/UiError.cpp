#include "UiError.h"

UiError::UiError(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message) {}
