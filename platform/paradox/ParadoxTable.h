#pragma once
// One table file opened for reading, with its memo file when it has one. Opening checks the header and the
// whole chain of data blocks; readNext() then gives the records in the order of the chain. A file that ends
// before its header's last block (copied off a failing disk, or short by the unused tail of its last
// block) gives the records that lie wholly inside it, and says so.
//
// Values come as QVariant, a null QVariant for a blank field; the types per field are listed in
// ValueDecoder.h. Memo fields give the text decoded as QString, except memos that are RTF, which stay as
// their bytes in a QByteArray, because RTF is stored as it is. Formatted memos, binary, graphic and OLE
// blobs give QByteArray. Any damage throws ParadoxError with the file, the block or record, and the field.

#include "BlobFile.h"
#include "ParadoxHeader.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QVariant>

#include <memory>

namespace paradox {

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
    qint64 recordsInFile() const { return recordsInFile_; }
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

    // The bytes of memo or blob field `field` of the record readNext() gave last, undecoded.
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
    QVariant blobValue(int field) const;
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
    qint64 recordsInFile_ = 0;
    QList<Block> blocks_;
    int blockIndex_ = 0;
    int inBlock_ = 0;
    qint64 recordsRead_ = 0;
    const unsigned char* current_ = nullptr;
};

} // namespace paradox
