#include "BlobFile.h"

#include "ParadoxError.h"

namespace paradox {
namespace {

constexpr qint64 kChunk = 4096;  // blocks of the memo file are multiples of this
constexpr int kSingleHeader = 9; // type, chunk count, length, modification number
constexpr int kSubEntries = 64;  // slots of a shared block
constexpr int kSubTable = 12;    // where the slot table of a shared block starts
constexpr int kSubData = kSubTable + 5 * kSubEntries;

quint16 u16(const unsigned char* p) {
    return quint16(p[0] | (p[1] << 8));
}
quint32 u32(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

} // namespace

BlobFile::BlobFile(const unsigned char* data, qint64 size, QString fileName)
    : data_(data)
    , size_(size)
    , fileName_(std::move(fileName)) {}

QByteArray BlobFile::read(quint32 offset, quint32 length, const QString& where) const {
    const qint64 block = offset & 0xFFFFFF00u;
    const int slot = int(offset & 0xFF);
    if (block == 0 || block % kChunk != 0)
        fail(fileName_,
             QStringLiteral("%1 ссылается на смещение %2, где не начинается блок").arg(where).arg(block));
    if (block + kChunk > size_)
        fail(fileName_,
             QStringLiteral("%1 ссылается на блок по смещению %2 за концом файла (в файле %3 байт)")
                 .arg(where)
                 .arg(block)
                 .arg(size_));
    const unsigned char* b = data_ + block;
    const int type = b[0];

    if (slot == 0xFF) {
        if (type != 2)
            fail(fileName_,
                 QStringLiteral("%1 ссылается на блок по смещению %2 типа %3 вместо отдельного блока")
                     .arg(where)
                     .arg(block)
                     .arg(type));
        const qint64 chunks = u16(b + 1);
        const quint32 stored = u32(b + 3);
        if (stored != length)
            fail(fileName_, QStringLiteral("%1: в блоке по смещению %2 длина %3 байт, а в записи %4")
                                .arg(where)
                                .arg(block)
                                .arg(stored)
                                .arg(length));
        if (kSingleHeader + qint64(length) > chunks * kChunk ||
            block + kSingleHeader + qint64(length) > size_)
            fail(fileName_,
                 QStringLiteral("%1: %2 байт в блоке по смещению %3 выходят за конец блока или файла")
                     .arg(where)
                     .arg(length)
                     .arg(block));
        return QByteArray(reinterpret_cast<const char*>(b + kSingleHeader), qsizetype(length));
    }

    if (type != 3)
        fail(fileName_, QStringLiteral("%1 ссылается на блок по смещению %2 типа %3 вместо общего блока")
                            .arg(where)
                            .arg(block)
                            .arg(type));
    if (slot >= kSubEntries)
        fail(fileName_, QStringLiteral("%1 ссылается на ячейку %2 общего блока по смещению %3, а их всего %4")
                            .arg(where)
                            .arg(slot)
                            .arg(block)
                            .arg(kSubEntries));
    const unsigned char* e = b + kSubTable + 5 * slot;
    const qint64 start = qint64(e[0]) * 16;
    const qint64 sixteens = e[1];
    // The slot keeps the length rounded up to sixteens; the record keeps it exactly.
    if (start == 0 || sixteens == 0)
        fail(fileName_, QStringLiteral("%1 ссылается на пустую ячейку %2 общего блока по смещению %3")
                            .arg(where)
                            .arg(slot)
                            .arg(block));
    if (qint64(length) > sixteens * 16 || qint64(length) <= (sixteens - 1) * 16)
        fail(fileName_, QStringLiteral("%1: в ячейке %2 общего блока по смещению %3 длина около %4 байт, а в "
                                       "записи %5")
                            .arg(where)
                            .arg(slot)
                            .arg(block)
                            .arg(sixteens * 16)
                            .arg(length));
    if (start < kSubData || start + qint64(length) > kChunk)
        fail(fileName_, QStringLiteral("%1: ячейка %2 общего блока по смещению %3 выходит за границы блока")
                            .arg(where)
                            .arg(slot)
                            .arg(block));
    return QByteArray(reinterpret_cast<const char*>(b + start), qsizetype(length));
}

} // namespace paradox
