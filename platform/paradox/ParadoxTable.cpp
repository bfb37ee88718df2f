#include "ParadoxTable.h"

#include "FileNames.h"
#include "ParadoxError.h"
#include "Rtf.h"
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
    : fileName_(QFileInfo(path).fileName())
    , file_(path) {
    data_ = mapFile(file_, tableBytes_, size_, fileName_);
    const QFileInfo info(path);
    const QString memoPath =
        findFileNoCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".mb"));
    if (!memoPath.isEmpty()) openMemo(memoPath);
    init(options);
}

ParadoxTable::ParadoxTable(QByteArray table, QByteArray memo, const QString& fileName,
                           const ReadOptions& options)
    : fileName_(fileName)
    , tableBytes_(std::move(table))
    , memoBytes_(std::move(memo)) {
    data_ = reinterpret_cast<const unsigned char*>(tableBytes_.constData());
    size_ = tableBytes_.size();
    if (!memoBytes_.isEmpty())
        blobs_ = BlobFile(reinterpret_cast<const unsigned char*>(memoBytes_.constData()), memoBytes_.size(),
                          QFileInfo(fileName).completeBaseName() + QStringLiteral(".MB"));
    init(options);
}

ParadoxTable::~ParadoxTable() = default;

void ParadoxTable::openMemo(const QString& path) {
    memoFile_.setFileName(path);
    qint64 size = 0;
    const QString name = QFileInfo(path).fileName();
    const unsigned char* data = mapFile(memoFile_, memoBytes_, size, name);
    blobs_ = BlobFile(data, size, name);
}

void ParadoxTable::init(const ReadOptions& options) {
    if (options.codePage != 0 && !codepage::known(options.codePage))
        throw ParadoxError(QStringLiteral("Кодовая страница %1 не поддерживается.").arg(options.codePage));
    fallbackCodePage_ = options.fallbackCodePage;
    header_ = parseHeader(data_, size_, fileName_, options.codePage, options.fallbackCodePage, &codePage_);
    cut_ = header_.headerSize + qint64(header_.fileBlocks) * header_.blockSize > size_;

    // Walk the chain once: every block inside the file, none twice, record counts that add up. A block
    // the file ends before ends the chain, since its link to the next one is lost with it.
    const int blocks = header_.fileBlocks;
    const int recordSize = header_.recordSize;
    std::vector<bool> seen(size_t(blocks) + 1, false);
    qint64 total = 0;
    bool chainLost = false;
    int previous = 0;
    for (int n = header_.firstBlock; n != 0;) {
        if (n > blocks) {
            if (previous == 0)
                fail(fileName_, QStringLiteral("первый блок данных %1 за пределами файла (в файле %2 блоков)")
                                    .arg(n)
                                    .arg(blocks));
            fail(fileName_,
                 QStringLiteral("блок данных %1 ссылается на блок %2 за пределами файла (в файле %3 "
                                "блоков)")
                     .arg(previous)
                     .arg(n)
                     .arg(blocks));
        }
        if (seen[size_t(n)])
            fail(fileName_,
                 QStringLiteral("цепочка блоков данных замыкается в петлю: блок %1 ссылается на блок "
                                "%2, уже пройденный")
                     .arg(previous)
                     .arg(n));
        seen[size_t(n)] = true;
        const qint64 offset = header_.headerSize + qint64(n - 1) * header_.blockSize;
        if (offset + kBlockHeader > size_) {
            chainLost = true;
            break;
        }
        const unsigned char* b = data_ + offset;
        const int lastRecord = qint16(u16(b + 4));
        int records = 0;
        if (lastRecord >= 0) {
            records = lastRecord / recordSize + 1;
            if (lastRecord % recordSize != 0 ||
                kBlockHeader + qint64(records) * recordSize > header_.blockSize)
                fail(fileName_,
                     QStringLiteral("в блоке данных %1 неверная длина данных (%2 байт при записи в %3 "
                                    "байт и блоке в %4 байт)")
                         .arg(n)
                         .arg(lastRecord + recordSize)
                         .arg(recordSize)
                         .arg(header_.blockSize));
        }
        total += records;
        const int inFile = int(qMin<qint64>(records, (size_ - offset - kBlockHeader) / recordSize));
        recordsInFile_ += inFile;
        blocks_.append({offset, n, inFile});
        previous = n;
        n = u16(b);
    }
    // A wrong count costs nothing: the blocks say which records there are.
    countDiffers_ = chainLost ? total > header_.recordCount : total != header_.recordCount;
}

void ParadoxTable::setCodePage(int codePage) {
    if (!codepage::known(codePage))
        throw ParadoxError(QStringLiteral("Кодовая страница %1 не поддерживается.").arg(codePage));
    // Field names are text too.
    header_ = parseHeader(data_, size_, fileName_, codePage, fallbackCodePage_, &codePage_);
}

void ParadoxTable::rewind() {
    blockIndex_ = 0;
    inBlock_ = 0;
    recordsRead_ = 0;
    current_ = nullptr;
    damage_.clear();
}

bool ParadoxTable::readNext(QVariantList& values) {
    while (blockIndex_ < blocks_.size() && inBlock_ >= blocks_[blockIndex_].records) {
        ++blockIndex_;
        inBlock_ = 0;
    }
    if (blockIndex_ >= blocks_.size()) return false;
    const Block& block = blocks_[blockIndex_];
    current_ = data_ + block.offset + kBlockHeader + qint64(inBlock_) * header_.recordSize;
    ++inBlock_;
    ++recordsRead_;
    damage_.clear();

    const auto& fields = header_.fields;
    values.resize(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        values[i] =
            isBlobType(f.type) ? blobValue(i) : decodeFixedField(f, current_ + f.offset, codePage_.codePage);
    }
    return true;
}

QString ParadoxTable::where(int field) const {
    return QStringLiteral("запись %1 (блок данных %2), поле «%3»")
        .arg(recordsRead_)
        .arg(blockIndex_ < blocks_.size() ? blocks_[blockIndex_].number : 0)
        .arg(header_.fields[field].name);
}

QString ParadoxTable::describe(const FieldDamage& damage) const {
    const QString kept = damage.kept == 0
                             ? QStringLiteral("поле пусто")
                             : QStringLiteral("прочитано %1 байт из %2").arg(damage.kept).arg(damage.length);
    return QStringLiteral("Файл «%1»: %2: %3; %4.")
        .arg(damage.fileName, where(damage.field), damage.what, kept);
}

ParadoxTable::Reference ParadoxTable::reference(int field) const {
    const FieldInfo& f = header_.fields[field];
    const unsigned char* p = current_ + f.offset;
    const int leader = f.width - 10;
    return {p, leader, u32(p + leader), u32(p + leader + 4)};
}

BlobRead ParadoxTable::readBlob(int field) const {
    const auto [p, leader, offset, length] = reference(field);
    if (length == 0) return {};
    if (offset == 0) {
        BlobRead read{QByteArray(reinterpret_cast<const char*>(p), qsizetype(qMin<quint32>(length, leader))),
                      QString()};
        if (length > quint32(leader))
            read.damage =
                QStringLiteral("длина %1 байт больше части в записи (%2 байт), а ссылки в файл мемо нет")
                    .arg(length)
                    .arg(leader);
        return read;
    }
    if (!blobs_.isOpen())
        return {QByteArray(), QStringLiteral("мемо хранится в файле «%1.MB», а его нет рядом с таблицей")
                                  .arg(QFileInfo(fileName_).completeBaseName())};
    return blobs_.read(offset, length);
}

QByteArray ParadoxTable::blobBytes(int field) const {
    if (current_ == nullptr || field < 0 || field >= header_.fields.size()) return {};
    if (!isBlobType(header_.fields[field].type)) return {};
    return readBlob(field).bytes;
}

QByteArray ParadoxTable::alphaBytes(int field) const {
    if (current_ == nullptr || field < 0 || field >= header_.fields.size()) return {};
    const FieldInfo& f = header_.fields[field];
    if (f.type != FieldType::Alpha) return {};
    const char* p = reinterpret_cast<const char*>(current_ + f.offset);
    return QByteArray(p, qstrnlen(p, f.width));
}

QVariant ParadoxTable::blobValue(int field) {
    BlobRead read = readBlob(field);
    if (!read.damage.isEmpty()) {
        const Reference ref = reference(field);
        damage_.append({field, ref.offset == 0 || !blobs_.isOpen() ? fileName_ : blobs_.fileName(),
                        read.bytes.size(), qint64(ref.length), read.damage});
    }
    QByteArray& bytes = read.bytes;
    if (bytes.isEmpty()) return {};
    if (header_.fields[field].type != FieldType::Memo) return bytes;
    if (rtf::isRtf(bytes)) return bytes;
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0')
        --end;
    if (end == 0) return {};
    return codepage::decode(bytes.constData(), end, codePage_.codePage);
}

} // namespace paradox
