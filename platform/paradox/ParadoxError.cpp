#include "ParadoxError.h"

namespace paradox {

void fail(const QString& fileName, const QString& what) {
    throw ParadoxError(QStringLiteral("Файл «%1»: %2.").arg(fileName, what));
}

} // namespace paradox
