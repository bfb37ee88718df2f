#pragma once
// The header of a table file: sizes, block chain ends, record count, the fields with their types, and the
// hints for its text (code page, sort order). parseHeader() checks every figure against the file size.

#include "TableCodePage.h"

#include <QList>
#include <QString>

namespace paradox {

enum class FieldType : unsigned char {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Money = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

// The letter the format's own tools print for a type: A D S I $ N L M B F O G T @ + # Y.
QChar typeLetter(FieldType type);
// Memo and blob fields: a leader in the record, the rest in the memo file.
bool isBlobType(FieldType type);

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Alpha;
    int size = 0;   // as the header gives it: characters, bytes, or for BCD the decimal places
    int width = 0;  // bytes the field takes in the record
    int offset = 0; // from the start of the record
};

struct TableHeader {
    int version = 0;  // 30, 35, 40, 45, 50 or 70
    int fileType = 0; // 0 keyed table, 2 table without a key
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0; // bytes
    qint64 recordCount = 0;
    int usedBlocks = 0;
    int fileBlocks = 0; // the file may end before the last of them: see ParadoxTable::isCut()
    int firstBlock = 0;
    int lastBlock = 0;
    int primaryKeyFields = 0;
    int codePage = 0;         // 0 when the header keeps none
    int sortOrder = 0;        // the sort order byte
    QString sortOrderName;    // "ascii", "ANSIINTL", "cyrr", …; empty when the header keeps none
    qint64 autoIncrement = 0; // the last value an autoincrement field was given
    bool encrypted = false;
    QString tableName;
    QList<FieldInfo> fields;

    int fieldIndex(const QString& name) const; // without regard to case; -1 when absent
};

// Reads and checks the header of a table file of `size` bytes. Field names are decoded with the code page
// chooseCodePage() picks from `requestedCodePage` and `fallbackCodePage`, which is returned in
// `textCodePage`. Throws ParadoxError naming `fileName` on any damage.
TableHeader parseHeader(const unsigned char* data, qint64 size, const QString& fileName,
                        int requestedCodePage, int fallbackCodePage, CodePageChoice* textCodePage);

} // namespace paradox
