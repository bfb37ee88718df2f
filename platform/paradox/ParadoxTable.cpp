#include "ParadoxTable.h"

#include "FileNames.h"
#include "ParadoxError.h"
#include "TableCodePage.h"
#include "ValueDecoder.h"

#include <QFileInfo>

namespace paradox {
namespace {

constexpr int kBlockHeader = 6; // next block, previous block, offset of the last record

quint16 u16(const unsigned char* p) {
    return quint16(p[0] | (p[1] << 8));
}
quint32 u32(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Maps a file, or reads it when it cannot be mapped; the bytes stay valid while `file` is open.
const unsigned char* mapFile(QFile& file, QByteArray& copy, qint64& size, const QString& shownName) {
    if (!file.open(QIODevice::ReadOnly))
        throw ParadoxError(
            QStringLiteral("Файл «%1» не открывается: %2.").arg(shownName, file.errorString()));
    size = file.size();
    if (size > 0) {
        if (const uchar* mapped = file.map(0, size)) return mapped;
    }
    copy = file.readAll();
    size = copy.size();
    return reinterpret_cast<const unsigned char*>(copy.constData());
}

} // namespace

ParadoxTable::ParadoxTable(const QString& path, const ReadOptions& options)
    : m_fileName(QFileInfo(path).fileName())
    , m_file(path) {
    m_data = mapFile(m_file, m_tableBytes, m_size, m_fileName);
    const QFileInfo info(path);
    const QString memoPath =
        findFileNoCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".mb"));
    if (!memoPath.isEmpty()) openMemo(memoPath);
    init(options);
}

ParadoxTable::ParadoxTable(QByteArray table, QByteArray memo, const QString& fileName,
                           const ReadOptions& options)
    : m_fileName(fileName)
    , m_tableBytes(std::move(table))
    , m_memoBytes(std::move(memo)) {
    m_data = reinterpret_cast<const unsigned char*>(m_tableBytes.constData());
    m_size = m_tableBytes.size();
    if (!m_memoBytes.isEmpty())
        m_blobs =
            BlobFile(reinterpret_cast<const unsigned char*>(m_memoBytes.constData()), m_memoBytes.size(),
                     QFileInfo(fileName).completeBaseName() + QStringLiteral(".MB"));
    init(options);
}

ParadoxTable::~ParadoxTable() = default;

void ParadoxTable::openMemo(const QString& path) {
    m_memoFile.setFileName(path);
    qint64 size = 0;
    const QString name = QFileInfo(path).fileName();
    const unsigned char* data = mapFile(m_memoFile, m_memoBytes, size, name);
    m_blobs = BlobFile(data, size, name);
}

void ParadoxTable::init(const ReadOptions& options) {
    if (options.codePage != 0 && !codepage::known(options.codePage))
        throw ParadoxError(QStringLiteral("Кодовая страница %1 не поддерживается.").arg(options.codePage));
    m_header =
        parseHeader(m_data, m_size, m_fileName, options.codePage, options.fallbackCodePage, &m_codePage);

    // Walk the chain once: every block inside the file, none twice, record counts that add up.
    const int blocks = m_header.fileBlocks;
    const int recordSize = m_header.recordSize;
    std::vector<bool> seen(size_t(blocks) + 1, false);
    qint64 total = 0;
    int previous = 0;
    for (int n = m_header.firstBlock; n != 0;) {
        if (n > blocks) {
            if (previous == 0)
                fail(m_fileName,
                     QStringLiteral("первый блок данных %1 за пределами файла (в файле %2 блоков)")
                         .arg(n)
                         .arg(blocks));
            fail(m_fileName,
                 QStringLiteral("блок данных %1 ссылается на блок %2 за пределами файла (в файле %3 "
                                "блоков)")
                     .arg(previous)
                     .arg(n)
                     .arg(blocks));
        }
        if (seen[size_t(n)])
            fail(m_fileName,
                 QStringLiteral("цепочка блоков данных замыкается в петлю: блок %1 ссылается на блок "
                                "%2, уже пройденный")
                     .arg(previous)
                     .arg(n));
        seen[size_t(n)] = true;
        const qint64 offset = m_header.headerSize + qint64(n - 1) * m_header.blockSize;
        const unsigned char* b = m_data + offset;
        const int lastRecord = qint16(u16(b + 4));
        int records = 0;
        if (lastRecord >= 0) {
            records = lastRecord / recordSize + 1;
            if (lastRecord % recordSize != 0 ||
                kBlockHeader + qint64(records) * recordSize > m_header.blockSize)
                fail(m_fileName,
                     QStringLiteral("в блоке данных %1 неверная длина данных (%2 байт при записи в %3 "
                                    "байт и блоке в %4 байт)")
                         .arg(n)
                         .arg(lastRecord + recordSize)
                         .arg(recordSize)
                         .arg(m_header.blockSize));
        }
        total += records;
        m_blocks.append({offset, n, records});
        previous = n;
        n = u16(b);
    }
    if (total != m_header.recordCount)
        fail(m_fileName, QStringLiteral("в заголовке %1 записей, а в блоках данных %2")
                             .arg(m_header.recordCount)
                             .arg(total));
}

void ParadoxTable::rewind() {
    m_blockIndex = 0;
    m_inBlock = 0;
    m_recordsRead = 0;
    m_current = nullptr;
}

bool ParadoxTable::readNext(QVariantList& values) {
    while (m_blockIndex < m_blocks.size() && m_inBlock >= m_blocks[m_blockIndex].records) {
        ++m_blockIndex;
        m_inBlock = 0;
    }
    if (m_blockIndex >= m_blocks.size()) return false;
    const Block& block = m_blocks[m_blockIndex];
    m_current = m_data + block.offset + kBlockHeader + qint64(m_inBlock) * m_header.recordSize;
    ++m_inBlock;
    ++m_recordsRead;

    const auto& fields = m_header.fields;
    values.resize(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        values[i] = isBlobType(f.type) ? blobValue(i) : decodeFixedField(f, m_current + f.offset, m_codePage);
    }
    return true;
}

QString ParadoxTable::where(int field) const {
    return QStringLiteral("запись %1 (блок данных %2), поле «%3»")
        .arg(m_recordsRead)
        .arg(m_blockIndex < m_blocks.size() ? m_blocks[m_blockIndex].number : 0)
        .arg(m_header.fields[field].name);
}

QByteArray ParadoxTable::blobBytes(int field) const {
    if (m_current == nullptr || field < 0 || field >= m_header.fields.size()) return {};
    const FieldInfo& f = m_header.fields[field];
    if (!isBlobType(f.type)) return {};
    const unsigned char* p = m_current + f.offset;
    const int leader = f.width - 10;
    const quint32 offset = u32(p + leader);
    const quint32 length = u32(p + leader + 4);
    if (length == 0) return {};
    if (offset == 0) {
        if (length > quint32(leader))
            fail(m_fileName,
                 QStringLiteral("%1: длина %2 байт больше части в записи (%3 байт), а ссылки в файл "
                                "мемо нет")
                     .arg(where(field))
                     .arg(length)
                     .arg(leader));
        return QByteArray(reinterpret_cast<const char*>(p), qsizetype(length));
    }
    if (!m_blobs.isOpen())
        fail(m_fileName, QStringLiteral("%1 хранится в файле мемо «%2.MB», а его нет рядом с таблицей")
                             .arg(where(field), QFileInfo(m_fileName).completeBaseName()));
    return m_blobs.read(offset, length, where(field));
}

bool isRtf(const QByteArray& memo) {
    qsizetype i = 0;
    while (i < memo.size() && (memo[i] == ' ' || memo[i] == '\t' || memo[i] == '\r' || memo[i] == '\n'))
        ++i;
    return memo.mid(i, 5) == "{\\rtf";
}

QVariant ParadoxTable::blobValue(int field) const {
    QByteArray bytes = blobBytes(field);
    if (bytes.isEmpty()) return {};
    if (m_header.fields[field].type != FieldType::Memo) return bytes;
    if (isRtf(bytes)) return bytes;
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0')
        --end;
    if (end == 0) return {};
    return codepage::decode(bytes.constData(), end, m_codePage);
}

} // namespace paradox
