#include "ParadoxHeader.h"

#include "ParadoxError.h"
#include "TableCodePage.h"

#include <QByteArray>
#include <QList>

namespace paradox {
namespace {

constexpr int kBaseHeader = 0x58;     // fixed part every version has
constexpr int kExtendedHeader = 0x78; // 4.0 and later data files add the code page and more
constexpr quint32 kNoOldPassword = 0xFF00FF00u;

quint16 u16(const unsigned char* p) {
    return quint16(p[0] | (p[1] << 8));
}
quint32 u32(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

int versionOf(int id) {
    switch (id) {
    case 3:
        return 30;
    case 4:
        return 35;
    case 5:
    case 6:
        return 40;
    case 7:
    case 8:
    case 9:
        return 45;
    case 10:
    case 11:
        return 50;
    case 12:
        return 70;
    default:
        return 0;
    }
}

// Bytes the field takes in the record, or 0 when the header's size is impossible for the type.
int widthOf(FieldType type, int size) {
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Bytes:
        return size >= 1 ? size : 0;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Time:
        return size == 4 ? 4 : 0;
    case FieldType::Short:
        return size == 2 ? 2 : 0;
    case FieldType::Money:
    case FieldType::Number:
    case FieldType::Timestamp:
        return size == 8 ? 8 : 0;
    case FieldType::Logical:
        return size == 1 ? 1 : 0;
    case FieldType::Bcd:
        return size <= 32 ? 17 : 0;
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return size >= 10 ? size : 0;
    }
    return 0;
}

bool knownType(int code) {
    switch (code) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x09:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x10:
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
        return true;
    default:
        return false;
    }
}

} // namespace

QChar typeLetter(FieldType type) {
    switch (type) {
    case FieldType::Alpha:
        return QLatin1Char('A');
    case FieldType::Date:
        return QLatin1Char('D');
    case FieldType::Short:
        return QLatin1Char('S');
    case FieldType::Long:
        return QLatin1Char('I');
    case FieldType::Money:
        return QLatin1Char('$');
    case FieldType::Number:
        return QLatin1Char('N');
    case FieldType::Logical:
        return QLatin1Char('L');
    case FieldType::Memo:
        return QLatin1Char('M');
    case FieldType::Blob:
        return QLatin1Char('B');
    case FieldType::FormattedMemo:
        return QLatin1Char('F');
    case FieldType::Ole:
        return QLatin1Char('O');
    case FieldType::Graphic:
        return QLatin1Char('G');
    case FieldType::Time:
        return QLatin1Char('T');
    case FieldType::Timestamp:
        return QLatin1Char('@');
    case FieldType::AutoInc:
        return QLatin1Char('+');
    case FieldType::Bcd:
        return QLatin1Char('#');
    case FieldType::Bytes:
        return QLatin1Char('Y');
    }
    return QLatin1Char('?');
}

bool isBlobType(FieldType type) {
    return type == FieldType::Memo || type == FieldType::Blob || type == FieldType::FormattedMemo ||
           type == FieldType::Ole || type == FieldType::Graphic;
}

int TableHeader::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TableHeader parseHeader(const unsigned char* d, qint64 size, const QString& fileName, int requestedCodePage,
                        int fallbackCodePage, CodePageChoice* textCodePage) {
    if (size < kBaseHeader)
        fail(fileName, QStringLiteral("файл обрывается в заголовке: в нём %1 байт").arg(size));

    TableHeader h;
    h.recordSize = u16(d + 0x00);
    h.headerSize = u16(d + 0x02);
    h.fileType = d[0x04];
    const int blockCode = d[0x05];
    h.recordCount = u32(d + 0x06);
    h.usedBlocks = u16(d + 0x0A);
    h.fileBlocks = u16(d + 0x0C);
    h.firstBlock = u16(d + 0x0E);
    h.lastBlock = u16(d + 0x10);
    const int fieldCount = u16(d + 0x21);
    h.primaryKeyFields = u16(d + 0x23);
    const quint32 password1 = u32(d + 0x25);
    h.sortOrder = d[0x29];
    const int versionId = d[0x39];
    h.autoIncrement = u32(d + 0x49);

    if (h.fileType != 0 && h.fileType != 2)
        fail(fileName, QStringLiteral("это не таблица, а файл индекса (тип файла %1)").arg(h.fileType));
    h.version = versionOf(versionId);
    if (h.version == 0)
        fail(fileName, QStringLiteral("неизвестная версия формата (код %1 в заголовке)").arg(versionId));

    const bool extended = versionId >= 5;
    const int fixedPart = extended ? kExtendedHeader : kBaseHeader;
    if (size < fixedPart)
        fail(fileName, QStringLiteral("файл обрывается в заголовке: в нём %1 байт").arg(size));
    if (h.headerSize < fixedPart)
        fail(fileName, QStringLiteral("размер заголовка %1 байт меньше обязательных %2")
                           .arg(h.headerSize)
                           .arg(fixedPart));
    if (h.headerSize > size)
        fail(fileName, QStringLiteral("файл обрывается: заголовок занимает %1 байт, а в файле %2 байт")
                           .arg(h.headerSize)
                           .arg(size));

    quint32 password = password1;
    if (extended) {
        if (password1 == kNoOldPassword) password = u32(d + 0x5C);
        h.codePage = u16(d + 0x6A);
    }
    h.encrypted = password != 0;
    if (h.encrypted)
        fail(fileName, QStringLiteral("таблица защищена паролем и зашифрована; снимите пароль в прежней "
                                      "программе и повторите"));

    if (blockCode != 1 && blockCode != 2 && blockCode != 3 && blockCode != 4 && blockCode != 8 &&
        blockCode != 16 && blockCode != 32)
        fail(fileName, QStringLiteral("неверный размер блока данных (код %1 в заголовке)").arg(blockCode));
    h.blockSize = blockCode * 1024;
    if (h.recordSize < 1 || h.recordSize + 6 > h.blockSize)
        fail(fileName, QStringLiteral("размер записи %1 байт не помещается в блок данных %2 байт")
                           .arg(h.recordSize)
                           .arg(h.blockSize));
    if (fieldCount < 1 || fieldCount > 255)
        fail(fileName, QStringLiteral("неверное число полей в заголовке: %1").arg(fieldCount));

    // Field types and sizes, then the table name and the field names.
    int pos = fixedPart;
    const int headerEnd = h.headerSize;
    if (pos + 2 * fieldCount > headerEnd)
        fail(fileName, QStringLiteral("описания %1 полей выходят за конец заголовка").arg(fieldCount));
    int offset = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const int code = d[pos + 2 * i];
        const int fsize = d[pos + 2 * i + 1];
        if (!knownType(code))
            fail(fileName, QStringLiteral("поле %1 неизвестного типа (код %2)").arg(i + 1).arg(code));
        FieldInfo f;
        f.type = FieldType(code);
        f.size = fsize;
        f.width = widthOf(f.type, fsize);
        if (f.width == 0)
            fail(fileName, QStringLiteral("поле %1 типа %2 с невозможным размером %3")
                               .arg(i + 1)
                               .arg(typeLetter(f.type))
                               .arg(fsize));
        f.offset = offset;
        offset += f.width;
        h.fields.append(f);
    }
    if (offset > h.recordSize)
        fail(fileName, QStringLiteral("поля занимают %1 байт и выходят за размер записи %2 байт")
                           .arg(offset)
                           .arg(h.recordSize));
    if (offset < h.recordSize)
        fail(fileName,
             QStringLiteral("поля занимают %1 байт, а размер записи %2 байт").arg(offset).arg(h.recordSize));
    pos += 2 * fieldCount;

    const int tableNameSize = h.version >= 70 ? 261 : 79;
    pos += 4 + 4 * fieldCount; // pointers the engine keeps only in memory
    if (pos + tableNameSize > headerEnd)
        fail(fileName, QStringLiteral("имя таблицы выходит за конец заголовка"));
    const QByteArray rawTableName(reinterpret_cast<const char*>(d + pos),
                                  qstrnlen(reinterpret_cast<const char*>(d + pos), tableNameSize));
    pos += tableNameSize;

    QList<QByteArray> rawNames;
    for (int i = 0; i < fieldCount; ++i) {
        const int start = pos;
        while (pos < headerEnd && d[pos] != 0)
            ++pos;
        if (pos >= headerEnd)
            fail(fileName, QStringLiteral("имя поля %1 выходит за конец заголовка").arg(i + 1));
        rawNames.append(QByteArray(reinterpret_cast<const char*>(d + start), pos - start));
        ++pos;
    }

    // The sort order name follows the field numbers; older files may stop before it.
    pos += 2 * fieldCount;
    if (pos < headerEnd) {
        int end = pos;
        while (end < headerEnd && end - pos < 32 && d[end] >= 0x20 && d[end] < 0x7F)
            ++end;
        if (end < headerEnd && d[end] == 0)
            h.sortOrderName = QString::fromLatin1(reinterpret_cast<const char*>(d + pos), end - pos);
    }

    const CodePageChoice choice =
        chooseCodePage(h.codePage, h.sortOrderName, requestedCodePage, fallbackCodePage);
    const int codePage = choice.codePage;
    if (!codepage::known(codePage))
        fail(fileName, QStringLiteral("кодовая страница %1 не поддерживается").arg(codePage));
    if (textCodePage) *textCodePage = choice;
    h.tableName = codepage::decode(rawTableName.constData(), rawTableName.size(), codePage);
    for (int i = 0; i < fieldCount; ++i)
        h.fields[i].name = codepage::decode(rawNames[i].constData(), rawNames[i].size(), codePage);
    return h;
}

} // namespace paradox
