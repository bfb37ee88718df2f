#pragma once
// A page as bytes and back. Decoding checks every count, index and kind, so that a damaged or foreign
// record is refused with ReportFileError and never read past its end.

#include "Page.h"

#include <QByteArray>

namespace report {

QByteArray encodePage(const Page& page);
Page decodePage(const QByteArray& bytes); // throws ReportFileError
quint32 crc32(const char* data, qsizetype size);

} // namespace report
