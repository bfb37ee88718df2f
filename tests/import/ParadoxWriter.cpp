/*
 * Lays out an old table file and its memo file byte by byte in memory, then writes both to disk. A
 * Writer fixes the record width and the character map when it is built, add() only collects rows,
 * and write() does the encoding. write() builds the header first, then fills one block after
 * another, handing memos too long for the record to a MemoFile, whose returned reference goes into
 * the record. Settings such as the last autoincrement number must be made before write(), since
 * header() reads them there.
 */
#include "ParadoxWriter.h"

#include "CodePages.h"
#include "ValueDecoder.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace paradoxwriter {
namespace {

constexpr int kBlockSize = 4096;
constexpr int kHeaderSize = 0x800;
constexpr int kMemoChunk = 4096;

void put16(QByteArray& b, int at, quint32 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray& b, int at, quint32 v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
// Numbers as the format keeps them: big-endian with the sign bit flipped.
void putFlipped32(QByteArray& b, int at, qint32 v) {
    // Flipping the sign makes the bytes sort in numeric order: -1 becomes 7F FF FF FF, 0 becomes
    // 80 00 00 00 and 1 becomes 80 00 00 01. A stored zero thus differs from a blank field, which
    // is four zero bytes.
    const quint32 u = quint32(v) ^ 0x80000000u;
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((u >> (24 - 8 * i)) & 0xFF);
}

int typeCode(char type) {
    switch (type) {
    case 'A':
        return 0x01;
    case 'D':
        return 0x02;
    case 'I':
        return 0x04;
    case 'M':
        return 0x0C;
    case '+':
        return 0x16;
    default:
        // Reached through header(), which write() calls before it opens a file, so an unknown type
        // leaves nothing on disk.
        throw std::invalid_argument("field type the writer does not know");
    }
}

int widthOf(const Field& f) {
    return f.type == 'A' || f.type == 'M' ? f.size : 4;
}

// The memo file: block 0 is its header; small memos share blocks of 64 slots, large ones get their own.
class MemoFile {
public:
    MemoFile()
        : bytes_(kMemoChunk, '\0') {
        bytes_[0] = 0;
        put16(bytes_, 1, 1);
    }

    quint32 store(const QByteArray& data) {
        if (data.size() > 2048) return storeOwn(data);
        // Space is handed out in units of 16 bytes, rounded up: 100 bytes take 7 units, and the
        // entry keeps 100 % 16 = 4 as the length of the last one. A length that divides evenly
        // keeps 0 there.
        const int sixteens = int((data.size() + 15) / 16);
        if (shared_ < 0 || slot_ >= 64 || free_ + sixteens * 16 > kMemoChunk) {
            shared_ = int(bytes_.size());
            bytes_.append(QByteArray(kMemoChunk, '\0'));
            bytes_[shared_] = 3;
            put16(bytes_, shared_ + 1, 1);
            slot_ = 0;
            // The 12-byte block header and 64 entries of 5 bytes end at 332; the data starts at
            // the next multiple of 16, 336, because an entry gives its offset in sixteens.
            free_ = 0x150;
        }
        const int entry = shared_ + 12 + 5 * slot_;
        bytes_[entry] = char(free_ / 16);
        bytes_[entry + 1] = char(sixteens);
        put16(bytes_, entry + 2, 1);
        bytes_[entry + 4] = char(data.size() % 16);
        bytes_.replace(shared_ + free_, data.size(), data);
        free_ += sixteens * 16;
        // Blocks start at multiples of 4096, so the low byte of the offset is free to carry the
        // slot, 0 to 63. storeOwn() puts 0xFF there, which no slot can equal.
        return quint32(shared_) | quint32(slot_++);
    }

    const QByteArray& bytes() const { return bytes_; }

private:
    quint32 storeOwn(const QByteArray& data) {
        const int at = int(bytes_.size());
        // The 9 bytes of block header count towards the space: 5000 bytes of data need 5009 and so
        // get two chunks.
        const int chunks = int((9 + data.size() + kMemoChunk - 1) / kMemoChunk);
        bytes_.append(QByteArray(chunks * kMemoChunk, '\0'));
        bytes_[at] = 2;
        put16(bytes_, at + 1, chunks);
        put32(bytes_, at + 3, quint32(data.size()));
        put16(bytes_, at + 7, 1);
        bytes_.replace(at + 9, data.size(), data);
        return quint32(at) | 0xFF;
    }

    QByteArray bytes_;
    int shared_ = -1;
    int slot_ = 0;
    int free_ = 0;
};

} // namespace

Writer::Writer(QList<Field> fields, int codePage, QString sortOrder)
    : fields_(std::move(fields))
    , codePage_(codePage)
    , sortOrder_(std::move(sortOrder)) {
    for (const Field& f : fields_)
        recordSize_ += widthOf(f);
    // Counting down lets the lowest byte win when several decode to the same character, because a
    // later insert replaces the earlier one.
    for (int b = 255; b >= 0; --b)
        encoder_.insert(codepage::decodeByte(uint8_t(b), codePage_), char(b));
}

void Writer::add(const QVariantList& values) {
    records_.append(values);
}

QByteArray Writer::encode(const QString& text) const {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(encoder_.value(c.unicode(), '?'));
    return out;
}

QByteArray Writer::header(int blocks, qint64 records) const {
    QByteArray h(kHeaderSize, '\0');
    put16(h, 0x00, quint32(recordSize_));
    put16(h, 0x02, kHeaderSize);
    h[0x04] = 2; // a table without a primary index file
    h[0x05] = char(kBlockSize / 1024);
    put32(h, 0x06, quint32(records));
    put16(h, 0x0A, quint32(blocks));
    put16(h, 0x0C, quint32(blocks));
    put16(h, 0x0E, blocks > 0 ? 1 : 0);
    put16(h, 0x10, quint32(blocks));
    put16(h, 0x21, quint32(fields_.size()));
    put32(h, 0x25, 0xFF00FF00u);
    h[0x29] = char(0xC0);
    h[0x39] = 0x0B; // 5.0
    put32(h, 0x49, quint32(lastAutoIncrement_));
    // Only this number changes with setHeaderCodePage(); field names and values are still encoded
    // in codePage_.
    put16(h, 0x6A, quint32(headerCodePage_ >= 0 ? headerCodePage_ : codePage_));
    int pos = 0x78;
    for (const Field& f : fields_) {
        h[pos++] = char(typeCode(f.type));
        h[pos++] = char(f.size);
    }
    pos += 4 + 4 * int(fields_.size()) + 79; // pointers the engine keeps in memory, then the table name
    for (const Field& f : fields_) {
        const QByteArray name = encode(f.name);
        h.replace(pos, name.size(), name);
        // The extra byte skipped is already zero and ends the name.
        pos += int(name.size()) + 1;
    }
    for (int i = 0; i < fields_.size(); ++i, pos += 2)
        put16(h, pos, quint32(i + 1));
    const QByteArray sort = sortOrder_.toLatin1();
    h.replace(pos, sort.size(), sort);
    if (pos + sort.size() >= kHeaderSize) throw std::length_error("header too large for the writer");
    return h;
}

void Writer::write(const QString& path) const {
    // Six bytes of each block go to its own header, and records never span blocks: with 25-byte
    // records 4090 / 25 gives 163, so 200 records need two blocks.
    const int perBlock = (kBlockSize - 6) / recordSize_;
    const int blocks = int((records_.size() + perBlock - 1) / perBlock);
    QByteArray out = header(blocks, records_.size());
    MemoFile memo;
    bool hasMemo = false;
    for (int b = 0; b < blocks; ++b) {
        QByteArray block(kBlockSize, '\0');
        const int first = b * perBlock;
        const int count = int(qMin<qsizetype>(perBlock, records_.size() - first));
        // Block numbers count from 1 while b counts from 0, so the next block is b + 2 and the
        // previous one is b; 0 marks either end of the chain.
        put16(block, 0, b + 1 < blocks ? quint32(b + 2) : 0);
        put16(block, 2, quint32(b));
        // This is the offset of the last record, not the number of bytes used: 37 records of 25
        // bytes give 900. count is at least 1 here, since an empty table has no blocks.
        put16(block, 4, quint32((count - 1) * recordSize_));
        for (int r = 0; r < count; ++r) {
            const QVariantList& values = records_[first + r];
            int at = 6 + r * recordSize_;
            for (int i = 0; i < fields_.size(); ++i) {
                const Field& f = fields_[i];
                // A row shorter than the field list yields null values for the rest, and a null
                // leaves the zeros of the block in place, which is how a blank is stored.
                const QVariant v = values.value(i);
                if (!v.isNull()) {
                    switch (f.type) {
                    case 'A': {
                        // The cut keeps long text out of the next field, and replacing as many
                        // bytes as are inserted keeps the block at its size.
                        const QByteArray text = encode(v.toString()).left(f.size);
                        block.replace(at, text.size(), text);
                        break;
                    }
                    case 'D':
                        putFlipped32(block, at, qint32(paradox::dayNumberOfDate(v.toDate())));
                        break;
                    case 'I':
                    case '+':
                        putFlipped32(block, at, qint32(v.toLongLong()));
                        break;
                    case 'M': {
                        hasMemo = true;
                        const QByteArray data =
                            v.typeId() == QMetaType::QByteArray ? v.toByteArray() : encode(v.toString());
                        const int leader = f.size - 10;
                        block.replace(at, qMin<qsizetype>(leader, data.size()), data.left(leader));
                        // A memo that fits the leader stays in the record with reference 0, which
                        // cannot be a real one because block 0 is the memo file's header. A longer
                        // one is stored whole, its leader bytes included: with size 34 the leader
                        // is 24, so 25 bytes go to the memo file in full.
                        const quint32 ref = data.size() <= leader ? 0 : memo.store(data);
                        put32(block, at + leader, ref);
                        put32(block, at + leader + 4, quint32(data.size()));
                        put16(block, at + leader + 8, 1);
                        break;
                    }
                    }
                }
                at += widthOf(f);
            }
        }
        out.append(block);
    }
    QFile db(path);
    if (!db.open(QIODevice::WriteOnly) || db.write(out) != out.size())
        throw std::runtime_error("cannot write the table file");
    // The memo file is written even when each memo is blank or fits its leader; it then holds just
    // the header block.
    bool memoField = false;
    for (const Field& f : fields_)
        memoField = memoField || f.type == 'M';
    if (memoField || hasMemo) {
        const QFileInfo info(path);
        const bool upper = info.suffix() == info.suffix().toUpper();
        QFile mb(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                 (upper ? QStringLiteral(".MB") : QStringLiteral(".mb")));
        if (!mb.open(QIODevice::WriteOnly) || mb.write(memo.bytes()) != memo.bytes().size())
            throw std::runtime_error("cannot write the memo file");
    }
}

} // namespace paradoxwriter
