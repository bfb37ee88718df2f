/*
 * Spools finished pages to disk as length-and-checksum records and reads them back one at a time.
 * Adding appends at end_ and notes the offset; reading goes through a small most-recent-first
 * cache, then to the record itself, which is checked before it is decoded. Saving copies the
 * records unchanged between a header and an index, and loading checks such a file, then serves
 * pages straight from it. Adding, reading and saving all move the one position of file_, so each
 * seeks first where it matters.
 */
#include "PageStore.h"

#include "FileSystem.h"
#include "PageCodec.h"
#include "ReportFileError.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

namespace report {

namespace {

// "VEDOMIR PAGES" with a line end, a DOS end-of-file and a line end: a text tool that mangles the file
// shows up at once.
const QByteArray magic("VEDOMIR PAGES\r\n\x1a\n", 16);
// Version 2 keeps a rich text's memo where version 1 kept its HTML (RichText.h); both are read.
constexpr quint32 formatVersion = 2;
// Adds up to 32 bytes, which is also where the first record of a saved file starts.
constexpr qint64 headerSize = 16 + 4 + 4 + 8; // magic, version, page count, index offset
constexpr qint64 recordHeader = 8;            // length, crc

QString tr(const char* text) {
    return QCoreApplication::translate("report", text);
}

// Why the spool could not be written, in words for the clerk: a full disk (or a full quota) is told
// apart; the system's own words for the rest are in English, and name no remedy.
QString spoolWriteError(const QFile& spool) {
    const QString folder = QDir::toNativeSeparators(QFileInfo(spool.fileName()).absolutePath());
    if (os::outOfRoom(spool))
        return tr("Не удаётся записать страницы отчёта во временный файл: на диске с папкой «%1» не осталось "
                  "места. Освободите место на этом диске и постройте отчёт снова.")
            .arg(folder);
    return tr("Не удаётся записать страницы отчёта во временный файл в папке «%1»: диск не принимает запись. "
              "Проверьте диск и права на эту папку и постройте отчёт снова.")
        .arg(folder);
}

// The text carries one %1 for the path. Callers that append the system's own words replace their
// percent signs with spaces, or a "%1" among them would be filled in with the path too.
[[noreturn]] void fail(const QString& text, const QString& path) {
    throw ReportFileError(text.arg(QDir::toNativeSeparators(path)));
}

} // namespace

// QTemporaryFile opens for reading and writing and deletes its file when destroyed, so the spool
// lasts as long as the store.
PageStore::PageStore() {
    auto spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vedomir-pages-XXXXXX"));
    if (!spool->open()) throw ReportFileError(tr("Не удаётся создать временный файл страниц отчёта."));
    file_ = std::move(spool);
}

PageStore::PageStore(std::unique_ptr<QFile> file)
    : file_(std::move(file)) {}

PageStore::~PageStore() = default;

// The cache is keyed by page index and must go together with the offsets: otherwise page 0 of the
// next pages would be answered with the old page 0.
void PageStore::clear() {
    offsets_.clear();
    cache_.clear();
    end_ = 0;
    marks_ = {};
    file_->resize(0);
}

// A page of 100 encoded bytes takes 108 in the spool, so the page after one at offset 0 starts at
// 108. The flush brings out write errors still hidden by buffering. Offsets and end_ change only
// after it succeeds: after a failed write the next page is written over the broken record.
void PageStore::addPage(Page&& page) {
    const QByteArray bytes = encodePage(page);
    char head[recordHeader];
    qToBigEndian(quint32(bytes.size()), head);
    qToBigEndian(crc32(bytes.constData(), bytes.size()), head + 4);
    // Reading a page moves the file's position; between two pages added it stays at the end.
    if ((file_->pos() != end_ && !file_->seek(end_)) || file_->write(head, recordHeader) != recordHeader ||
        file_->write(bytes) != bytes.size() || !file_->flush())
        throw ReportFileError(spoolWriteError(*file_));
    // Must come before the page is moved into the cache below.
    marks_ |= report::markExtent(page);
    offsets_.push_back(end_);
    end_ += recordHeader + bytes.size();
    cache_.insert(cache_.begin(), {int(offsets_.size() - 1), std::make_shared<const Page>(std::move(page))});
    if (cache_.size() > cacheSize) cache_.pop_back();
}

// The index must be in range; page() and load() see to that. Changes the file position although
// const.
QByteArray PageStore::readRecord(int index) const {
    char head[recordHeader];
    if (!file_->seek(offsets_[size_t(index)]) || file_->read(head, recordHeader) != recordHeader)
        throw ReportFileError(tr("Файл подготовленных страниц повреждён."));
    const quint32 size = qFromBigEndian<quint32>(head);
    const quint32 crc = qFromBigEndian<quint32>(head + 4);
    // Records lie end to end, so the distance to the next one fixes the length: with offsets 0 and
    // 108 it must be 100. Comparing before reading keeps a damaged length from asking for a huge
    // read.
    const qint64 limit = (size_t(index) + 1 < offsets_.size() ? offsets_[size_t(index) + 1] : end_) -
                         offsets_[size_t(index)] - recordHeader;
    if (qint64(size) != limit) throw ReportFileError(tr("Файл подготовленных страниц повреждён."));
    QByteArray bytes = file_->read(size);
    if (bytes.size() != qsizetype(size) || crc32(bytes.constData(), bytes.size()) != crc)
        throw ReportFileError(tr("Файл подготовленных страниц повреждён."));
    return bytes;
}

// Gives null for an index out of range and throws ReportFileError for a damaged record. The shared
// pointer keeps the page alive for its holder after the cache drops it.
PagePtr PageStore::page(int index) const {
    if (index < 0 || index >= pageCount()) return nullptr;
    for (size_t i = 0; i < cache_.size(); ++i) {
        if (cache_[i].first != index) continue;
        // A copy, since the erase below would invalidate a reference into the vector.
        auto hit = cache_[i];
        cache_.erase(cache_.begin() + qsizetype(i));
        cache_.insert(cache_.begin(), hit);
        return hit.second;
    }
    auto page = std::make_shared<const Page>(decodePage(readRecord(index)));
    cache_.insert(cache_.begin(), {index, page});
    if (cache_.size() > cacheSize) cache_.pop_back();
    return page;
}

void PageStore::save(const QString& path) const {
    // Written beside under a hidden name, synced, then renamed over the earlier file: a cut at any moment
    // leaves that file whole or the new one. A hidden file left by a cut is overwritten by the next save.
    const QFileInfo info(path);
    const QString partial = info.absoluteDir().filePath(u'.' + info.fileName() + QStringLiteral(".partial"));
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(tr("Не удаётся записать файл «%1»: ") + out.errorString().replace(u'%', u' '), path);
    // Offsets count from 0 in a spool but from 32 in a loaded file; taking off the first one makes
    // both alike. A spool offset of 108 is saved as 140, while a loaded 140 stays 140.
    const qint64 base = offsets_.empty() ? 0 : offsets_.front();
    const qint64 body = end_ - base;
    QByteArray head;
    {
        // QDataStream writes big-endian by default, the same order as the record heads and the
        // checksums.
        QDataStream h(&head, QIODevice::WriteOnly);
        h.writeRawData(magic.constData(), int(magic.size()));
        h << formatVersion << quint32(offsets_.size()) << qint64(headerSize + body);
    }
    bool ok = out.write(head) == head.size() && file_->seek(base);
    // Copies at most 1 MiB at a time to keep memory small. An empty chunk means the source failed
    // or ended early, and stops the loop.
    for (qint64 left = body; ok && left > 0;) {
        const QByteArray chunk = file_->read(std::min<qint64>(left, 1 << 20));
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        left -= chunk.size();
    }
    QByteArray index;
    {
        QDataStream ix(&index, QIODevice::WriteOnly);
        for (qint64 o : offsets_)
            ix << qint64(o - base + headerSize);
    }
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian(crc32(index.constData(), index.size()), crc.data());
    ok = ok && out.write(index) == index.size() && out.write(crc) == 4 && out.flush();
    QString why = ok ? QString() : out.errorString();
    out.close();
    // Each step runs only while no error is noted, so the file is renamed only after it has been
    // written and synced, and the first error is the one told.
    if (why.isEmpty()) why = os::syncFile(partial);
    if (why.isEmpty()) why = os::renameDurably(partial, path);
    if (!why.isEmpty()) {
        QFile::remove(partial);
        fail(tr("Не удаётся записать файл «%1»: ") + why.replace(u'%', u' '), path);
    }
}

// Checks the header, then the index, then the chain of records, and last each page's contents. The
// opened file becomes the store's own and stays open for reading pages on demand.
std::unique_ptr<PageStore> PageStore::load(const QString& path) {
    if (!QFileInfo::exists(path)) fail(tr("Файл «%1» не существует."), path);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        fail(tr("Не удаётся открыть файл «%1»: ") + file->errorString().replace(u'%', u' '), path);
    const qint64 size = file->size();
    const QByteArray head = file->read(headerSize);
    if (head.size() < magic.size() || !head.startsWith(magic))
        fail(tr("Файл «%1» не является файлом подготовленных страниц."), path);
    QDataStream h(head.mid(magic.size()));
    quint32 version = 0, count = 0;
    qint64 indexAt = 0;
    h >> version >> count >> indexAt;
    // A file cut off inside the header, after the magic, is caught here.
    if (h.status() != QDataStream::Ok) fail(tr("Файл «%1» повреждён."), path);
    if (version < 1 || version > formatVersion)
        fail(tr("Файл «%1» записан другой версией программы и не может быть прочитан."), path);
    // The index must fill the rest of the file exactly: three pages need 3 * 8 + 4 = 28 bytes. The
    // count is widened before multiplying so that a large one cannot wrap round.
    if (indexAt < headerSize || indexAt > size || (size - indexAt) != qint64(count) * 8 + 4)
        fail(tr("Файл «%1» повреждён."), path);
    if (!file->seek(indexAt)) fail(tr("Файл «%1» повреждён."), path);
    const QByteArray index = file->read(qint64(count) * 8);
    const QByteArray crc = file->read(4);
    if (index.size() != qsizetype(count) * 8 || crc.size() != 4 ||
        crc32(index.constData(), index.size()) != qFromBigEndian<quint32>(crc.constData()))
        fail(tr("Файл «%1» повреждён."), path);

    std::unique_ptr<PageStore> store(new PageStore(std::move(file)));
    QDataStream ix(index);
    // A record at 32 with 100 bytes of content puts the next at 140. With no pages the index must
    // start at 32 itself.
    qint64 expected = headerSize;
    for (quint32 i = 0; i < count; ++i) {
        qint64 o = 0;
        ix >> o;
        if (o != expected) fail(tr("Файл «%1» повреждён."), path);
        store->offsets_.push_back(o);
        // Each record's length leads to the next one; the last one must end where the index starts.
        char rh[recordHeader];
        if (!store->file_->seek(o) || store->file_->read(rh, recordHeader) != recordHeader)
            fail(tr("Файл «%1» повреждён."), path);
        expected = o + recordHeader + qFromBigEndian<quint32>(rh);
        if (expected > indexAt) fail(tr("Файл «%1» повреждён."), path);
    }
    if (expected != indexAt) fail(tr("Файл «%1» повреждён."), path);
    // Needed before the loop below, as readRecord measures the last record against end_.
    store->end_ = indexAt;
    try {
        // The mark extent is not in the file, so it is gathered again here while every page is
        // decoded. Going past page() leaves the cache empty.
        for (int i = 0; i < int(count); ++i)
            store->marks_ |= report::markExtent(decodePage(store->readRecord(i)));
    } catch (const ReportFileError&) {
        fail(tr("Файл «%1» повреждён."), path);
    }
    return store;
}

} // namespace report
