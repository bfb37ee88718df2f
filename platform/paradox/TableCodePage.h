#pragma once
// Text of old tables: the choice of the code page to read them with, from what the table header says
// (its code page and its sort order). The byte tables are in CodePages.h.

#include "CodePages.h"

#include <QString>

namespace paradox {

bool isCyrillicCodePage(int codePage);

// The code page a sort order name implies ("cyrr" is DOS Cyrillic 866, "ancyrr" Windows Cyrillic 1251,
// "ascii"/"intl" DOS 437, "ANSI…" Windows 1252), or 0 when the name says nothing.
int codePageOfSortOrder(const QString& sortOrderName);

// Where the code page a table is read with comes from.
enum class CodePageSource { Requested, Header, SortOrder, Fallback };

struct CodePageChoice {
    int codePage = 0;
    CodePageSource source = CodePageSource::Fallback;
};

// The code page to read a table's text with. `requested` (non-zero) wins. Otherwise the header's code page,
// unless the sort order is Cyrillic and the code page is not: tables copied between machines often keep
// a Western code page while their sort order, chosen for the data, is Cyrillic. A header without a code
// page we know goes by its sort order, then by `fallback`.
CodePageChoice chooseCodePage(int headerCodePage, const QString& sortOrderName, int requested, int fallback);

} // namespace paradox
