// Code pages of RTF memos: which code page a font charset means, and our own byte tables for them,
// so that decoding never depends on the code pages the system's converter happens to have.
#pragma once

#include <cstdint>

namespace rtf {

// The 128 characters of bytes 0x80-0xFF in a single-byte code page (1250-1258, 874, 866, 437, 850,
// 852), or nullptr for a code page we have no table for. Bytes below 0x80 are ASCII in all of them.
const char16_t* upperHalf(int codePage);

// The code page that text in a font of charset `charset` is written in. Charset 1 (default) means the
// document's code page; 255 (OEM) means the OEM code page that goes with it (866 beside 1251, 852
// beside 1250, 437 otherwise); a charset without a single-byte table falls back to the document's.
int codePageOfCharset(int charset, int documentCodePage);

// The charset number that a writer puts in the font table for text in `codePage`.
int charsetOfCodePage(int codePage);

// Decodes one byte in `codePage`; an unknown code page is read as 1252.
char16_t decodeByte(uint8_t byte, int codePage);

// The cp1251 byte for `ch`, or 0 when cp1251 has no such character (ASCII maps to itself).
uint8_t encodeCp1251(char16_t ch);

} // namespace rtf
