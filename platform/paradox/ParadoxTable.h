#pragma once
// One table file opened for reading, with its memo file when it has one. Opening checks the header and the
// whole chain of data blocks; readNext() then gives the records in the order of the chain.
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

// Whether memo bytes are RTF: they begin, after any white space, with {\rtf.
bool isRtf(const QByteArray& memo);

class ParadoxTable {
public:
    // Opens `path`; its memo file is the file beside it with the extension .MB in any letter case.
    explicit ParadoxTable(const QString& path, const ReadOptions& options = {});
    // A table held in memory; an empty `memo` means the table has no memo file.
    ParadoxTable(QByteArray table, QByteArray memo, const QString& fileName, const ReadOptions& options = {});
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    const TableHeader& header() const { return m_header; }
    const QList<FieldInfo>& fields() const { return m_header.fields; }
    qint64 recordCount() const { return m_header.recordCount; }
    int codePage() const { return m_codePage; }
    const QString& fileName() const { return m_fileName; }
    QString memoFileName() const { return m_blobs.fileName(); }

    // Reads the next record into `values` (one entry per field); false after the last record.
    bool readNext(QVariantList& values);
    void rewind();
    qint64 recordsRead() const { return m_recordsRead; }

    // The bytes of memo or blob field `field` of the record readNext() gave last, undecoded.
    QByteArray blobBytes(int field) const;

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

    QString m_fileName;
    QFile m_file;
    QFile m_memoFile;
    QByteArray m_tableBytes;
    QByteArray m_memoBytes;
    const unsigned char* m_data = nullptr;
    qint64 m_size = 0;
    BlobFile m_blobs;
    TableHeader m_header;
    int m_codePage = 0;
    QList<Block> m_blocks;
    int m_blockIndex = 0;
    int m_inBlock = 0;
    qint64 m_recordsRead = 0;
    const unsigned char* m_current = nullptr;
};

} // namespace paradox
