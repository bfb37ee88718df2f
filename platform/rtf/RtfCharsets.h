// Code pages of RTF memos: which code page a font charset means. The byte tables are in CodePages.h.
#pragma once

#include "CodePages.h"

#include <cstdint>

namespace rtf {

// The code page that text in a font of charset `charset` is written in. Charset 1 (default) means the
// document's code page; 255 (OEM) means the OEM code page that goes with it (866 beside 1251, 852
// beside 1250, 437 otherwise); a charset without a single-byte table falls back to the document's.
int codePageOfCharset(int charset, int documentCodePage);

// The charset number that a writer puts in the font table for text in `codePage`.
int charsetOfCodePage(int codePage);

} // namespace rtf
