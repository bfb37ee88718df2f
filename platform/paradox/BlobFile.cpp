#include "BlobFile.h"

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

BlobRead lost(const QString& why) {
    return {QByteArray(), why};
}

} // namespace

BlobFile::BlobFile(const unsigned char* data, qint64 size, QString fileName)
    : data_(data)
    , size_(size)
    , fileName_(std::move(fileName)) {}

bool BlobFile::isCut() const {
    return size_ % kChunk != 0;
}

BlobRead BlobFile::read(quint32 offset, quint32 length) const {
    const qint64 block = offset & 0xFFFFFF00u;
    const int slot = int(offset & 0xFF);
    if (block == 0 || block % kChunk != 0)
        return lost(QStringLiteral("ссылка на смещение %1, где не начинается блок").arg(block));
    if (slot != 0xFF && slot >= kSubEntries)
        return lost(QStringLiteral("ссылка на ячейку %1 общего блока по смещению %2, а их всего %3")
                        .arg(slot)
                        .arg(block)
                        .arg(kSubEntries));
    // The file may end inside the block: what of the memo lies before the end is still there, as long
    // as the head of the block that says where it lies is.
    const qint64 head = slot == 0xFF ? kSingleHeader : kSubTable + 5 * (slot + 1);
    if (block + head > size_)
        return lost(QStringLiteral("ссылка на блок по смещению %1 за концом файла (в файле %2 байт)")
                        .arg(block)
                        .arg(size_));
    const unsigned char* b = data_ + block;
    const int type = b[0];
    qint64 start = 0; // of the memo's bytes, from the start of the block

    if (slot == 0xFF) {
        if (type != 2)
            return lost(QStringLiteral("ссылка на блок по смещению %1 типа %2 вместо отдельного блока")
                            .arg(block)
                            .arg(type));
        const quint32 stored = u32(b + 3);
        if (stored != length)
            return lost(QStringLiteral("в блоке по смещению %1 длина %2 байт, а в записи %3")
                            .arg(block)
                            .arg(stored)
                            .arg(length));
        start = kSingleHeader;
        if (start + qint64(length) > qint64(u16(b + 1)) * kChunk)
            return lost(QStringLiteral("%1 байт в блоке по смещению %2 выходят за конец блока")
                            .arg(length)
                            .arg(block));
    } else {
        if (type != 3)
            return lost(QStringLiteral("ссылка на блок по смещению %1 типа %2 вместо общего блока")
                            .arg(block)
                            .arg(type));
        const unsigned char* e = b + kSubTable + 5 * slot;
        start = qint64(e[0]) * 16;
        const qint64 sixteens = e[1];
        // The slot keeps the length rounded up to sixteens; the record keeps it exactly.
        if (start == 0 || sixteens == 0)
            return lost(QStringLiteral("ссылка на пустую ячейку %1 общего блока по смещению %2")
                            .arg(slot)
                            .arg(block));
        if (qint64(length) > sixteens * 16 || qint64(length) <= (sixteens - 1) * 16)
            return lost(
                QStringLiteral("в ячейке %1 общего блока по смещению %2 длина около %3 байт, а в записи %4")
                    .arg(slot)
                    .arg(block)
                    .arg(sixteens * 16)
                    .arg(length));
        if (start < kSubData || start + qint64(length) > kChunk)
            return lost(QStringLiteral("ячейка %1 общего блока по смещению %2 выходит за границы блока")
                            .arg(slot)
                            .arg(block));
    }
    const qint64 present = qBound<qint64>(0, size_ - block - start, length);
    BlobRead read{QByteArray(reinterpret_cast<const char*>(b + start), qsizetype(present)), QString()};
    if (present < qint64(length))
        read.damage = QStringLiteral("обрывается в блоке по смещению %1, не дойдя до конца мемо").arg(block);
    return read;
}

} // namespace paradox
