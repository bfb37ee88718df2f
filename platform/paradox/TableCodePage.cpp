#include "TableCodePage.h"

namespace paradox {

bool isCyrillicCodePage(int codePage) {
    return codePage == 866 || codePage == 1251 || codePage == 855 || codePage == 20866 || codePage == 10007;
}

int codePageOfSortOrder(const QString& sortOrderName) {
    const QString name = sortOrderName.trimmed().toLower();
    if (name.isEmpty()) return 0;
    if (name.contains(QLatin1String("cyr")) || name.contains(QLatin1String("866")) ||
        name.startsWith(QLatin1String("bulgaria")))
        return name.startsWith(QLatin1String("an")) || name.contains(QLatin1String("win")) ? 1251 : 866;
    if (name.contains(QLatin1String("1251"))) return 1251;
    if (name.startsWith(QLatin1String("ansi"))) return 1252;
    if (name == QLatin1String("ascii") || name == QLatin1String("intl")) return 437;
    if (name.startsWith(QLatin1String("intl850"))) return 850;
    return 0;
}

CodePageChoice chooseCodePage(int headerCodePage, const QString& sortOrderName, int requested, int fallback) {
    if (requested != 0) return {requested, CodePageSource::Requested};
    const int bySort = codePageOfSortOrder(sortOrderName);
    if (codepage::known(headerCodePage)) {
        if (bySort != 0 && isCyrillicCodePage(bySort) && !isCyrillicCodePage(headerCodePage))
            return {bySort, CodePageSource::SortOrder};
        return {headerCodePage, CodePageSource::Header};
    }
    if (bySort != 0) return {bySort, CodePageSource::SortOrder};
    return {fallback, CodePageSource::Fallback};
}

} // namespace paradox
