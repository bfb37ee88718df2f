#pragma once
// One fuzz input for the table reader: a table file and its memo file packed into one byte string, read
// to the end. Shared by the libFuzzer target and the test that replays the corpus.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace paradoxfuzz {

// Input layout: 4 bytes little-endian length of the table file, the table file, then the memo file.
// An input shorter than 4 bytes is a table file alone.
QByteArray pack(const QByteArray& table, const QByteArray& memo);

// Opens and reads every record and every blob; returns true when the table read to the end with every
// value whole, false when the reader stopped with its error or said of a field that it holds less than
// its record says. Anything else (a crash, an exception of another kind, a message of another shape) is
// a fault.
bool readInput(const uint8_t* data, size_t size);

} // namespace paradoxfuzz
