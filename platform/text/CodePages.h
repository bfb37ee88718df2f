#pragma once
// Single-byte code pages of old tables and RTF memos: our own byte tables, so that decoding never depends
// on the code pages the system's converter happens to have. Bytes below 0x80 are ASCII in all of them.

#include <QString>
#include <cstdint>

namespace codepage {

// The 128 characters of bytes 0x80-0xFF (1250-1258, 874, 866, 437, 850, 852), or nullptr for a code page
// we have no table for.
const char16_t* upperHalf(int codePage);
bool known(int codePage);
// Decodes one byte; an unknown code page is read as 1252.
char16_t decodeByte(uint8_t byte, int codePage);
// Decodes bytes; no byte is ever dropped or replaced.
QString decode(const char* bytes, qsizetype size, int codePage);
// The byte for `ch` in the code page, or 0 when it has no such character (ASCII maps to itself).
uint8_t encode(char16_t ch, int codePage);

} // namespace codepage
