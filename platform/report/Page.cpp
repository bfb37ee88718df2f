/*
 * Keeps each font once per page, so operations can share its index.
 */
#include "Page.h"

namespace report {

qint16 Page::fontIndex(const PageFont& f) {
    const qsizetype i = fonts.indexOf(f);
    if (i >= 0) return qint16(i);
    fonts.append(f);
    return qint16(fonts.size() - 1);
}

} // namespace report
