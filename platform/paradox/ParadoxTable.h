#pragma once
// One table file opened for reading, with its memo file when it has one. Opening checks the header and the
// whole chain of data blocks; readNext() then gives the records in the order of the chain. A file that ends
// before its header's last block (copied off a failing disk, or short by the unused tail of its last
// block) gives the records that lie wholly inside it, and says so; so does a header whose record count
// differs from the records the blocks hold.
//
// Values come as QVariant, a null QVariant for a blank field; the types per field are listed in
// ValueDecoder.h. Memo fields give the text decoded as QString, except memos that are RTF, which stay as
// their bytes in a QByteArray, because RTF is stored as it is. Formatted memos, binary, graphic and OLE
// blobs give QByteArray. A memo or blob the memo file holds only in part, or whose reference is damaged,
// costs only itself: the field gives what there is of it (or is blank) and damage() says what is wrong.
// Damage to the header or the chain of blocks throws ParadoxError with the file, the block and the field.

#include "BlobFile.h"
#include "ParadoxHeader.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QVariant>

#include <memory>

namespace paradox {

// A field of the record readNext() gave last that holds less than its record says.
struct FieldDamage {
    int field = 0;
    QString fileName;  // the damaged file: the memo file, or the table when the memo file is missing
    qint64 kept = 0;   // bytes the field gives; 0: it is blank
    qint64 length = 0; // bytes the record says it holds
    QString what;      // what is wrong, naming the offset
};

struct ReadOptions {
    int codePage = 0;           // the code page of the text; 0 to go by the table header
    int fallbackCodePage = 437; // when the header gives neither a code page nor a telling sort order
};

class ParadoxTable {
public:
    // Opens `path`; its memo file is the file beside it with the extension .MB in any letter case.
    explicit ParadoxTable(const QString& path, const ReadOptions& options = {});
    // A table held in memory; an empty `memo` means the table has no memo file.
    ParadoxTable(QByteArray table, QByteArray memo, const QString& fileName, const ReadOptions& options = {});
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    const TableHeader& header() const { return header_; }
    const QList<FieldInfo>& fields() const { return header_.fields; }
    qint64 recordCount() const { return header_.recordCount; } // as the header counts them
    // Whether the file ends before the blocks its header counts; then readNext() gives recordsInFile()
    // records, which may be fewer than recordCount().
    bool isCut() const { return cut_; }
    // The records readNext() gives: those of the chain of blocks that lie wholly inside the file.
    qint64 recordsInFile() const { return recordsInFile_; }
    // Whether the blocks hold another number of records than the header counts (of a cut file: more
    // than it counts already in the blocks inside the file).
    bool countDiffers() const { return countDiffers_; }
    // Whether the memo file ends inside its last block; the memos it holds whole still read whole.
    bool isMemoCut() const { return blobs_.isOpen() && blobs_.isCut(); }
    qint64 memoSize() const { return blobs_.size(); }
    int codePage() const { return codePage_.codePage; }
    const CodePageChoice& codePageChoice() const { return codePage_; }
    // Reads the text from now on in `codePage` (a known one) in place of the one chosen at opening.
    void setCodePage(int codePage);
    const QString& fileName() const { return fileName_; }
    QString memoFileName() const { return blobs_.fileName(); }

    // Reads the next record into `values` (one entry per field); false after the last record.
    bool readNext(QVariantList& values);
    void rewind();
    qint64 recordsRead() const { return recordsRead_; }

    // The fields of the record readNext() gave last that hold less than their record says.
    const QList<FieldDamage>& damage() const { return damage_; }
    // "Файл «J3.MB»: запись 5 (блок данных 1), поле «Fabula»: …" for one of them.
    QString describe(const FieldDamage& damage) const;

    // The bytes of memo or blob field `field` of the record readNext() gave last, undecoded, as far as
    // the memo file holds them.
    QByteArray blobBytes(int field) const;
    // The text bytes of alpha field `field` of that record as stored, without the padding; empty for others.
    QByteArray alphaBytes(int field) const;

private:
    struct Block {
        qint64 offset;
        int number;
        int records;
    };

    void init(const ReadOptions& options);
    void openMemo(const QString& path);
    // The leader of a memo or blob field in the current record, and its reference into the memo file.
    struct Reference {
        const unsigned char* leader;
        int leaderSize;
        quint32 offset; // 0: the whole of it is in the leader
        quint32 length;
    };
    Reference reference(int field) const;
    BlobRead readBlob(int field) const;
    QVariant blobValue(int field);
    QString where(int field) const;

    QString fileName_;
    QFile file_;
    QFile memoFile_;
    QByteArray tableBytes_;
    QByteArray memoBytes_;
    const unsigned char* data_ = nullptr;
    qint64 size_ = 0;
    BlobFile blobs_;
    TableHeader header_;
    CodePageChoice codePage_;
    int fallbackCodePage_ = 0;
    bool cut_ = false;
    bool countDiffers_ = false;
    qint64 recordsInFile_ = 0;
    QList<Block> blocks_;
    int blockIndex_ = 0;
    int inBlock_ = 0;
    qint64 recordsRead_ = 0;
    const unsigned char* current_ = nullptr;
    QList<FieldDamage> damage_;
};

} // namespace paradox
