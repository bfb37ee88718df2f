#include "ElementRows.h"

#include <QStringList>

namespace rows {

QStringList order(const char* names) {
    return u8(names).split(u' ', Qt::SkipEmptyParts);
}

} // namespace rows
