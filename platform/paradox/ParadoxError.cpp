#include "ParadoxError.h"

namespace paradox {

ParadoxError::ParadoxError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8()) {}

void fail(const QString& fileName, const QString& what) {
    throw ParadoxError(QStringLiteral("Файл «%1»: %2.").arg(fileName, what));
}

} // namespace paradox
