#include "ParadoxError.h"

namespace paradox {

ParadoxError::ParadoxError(QString message)
    : message_(std::move(message))
    , utf8_(message_.toUtf8()) {}

void fail(const QString& fileName, const QString& what) {
    throw ParadoxError(QStringLiteral("Файл «%1»: %2.").arg(fileName, what));
}

} // namespace paradox
