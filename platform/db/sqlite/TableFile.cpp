/*
 * Tells from a file's size and first bytes what kind of file it is, and words the messages shown
 * when a table cannot be used. A caller finds the path with `find`, hands it to `inspect`, and
 * turns a kind other than `Ours` into text with `problem`; the other message functions cover
 * states that the bytes alone do not show, such as a lock or an older layout. `inspect` goes from
 * the surest sign to the weakest: the SQLite signature, the shape of a Paradox header, then the
 * text of the table's own definition. Nothing here writes to a file or keeps state between calls.
 */
#include "TableFile.h"

#include "FileSystem.h"
#include "TableSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tablefile {
namespace {

constexpr int headerSize = 100;
// The schema of a file sits on its first page; a page is at most 64 KiB.
constexpr qint64 firstPageMax = 65536;

// `bytes` may be at most 4, since more would push the top ones out of the 32-bit result, and the
// caller must make sure that `at + bytes` lies within `b`. The cast to quint8 keeps a byte such as
// 0xFF from being widened as a negative number. The bytes 10 00 give 0x1000, that is 4096.
quint32 bigEndian(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Judges by shape alone, so it is asked only after the SQLite signature has been ruled out. The
// numbers are little-endian, unlike those of SQLite: the bytes 00 08 at offset 2 give 0x0800, or
// 2048, which is a multiple of 0x400 and passes.
bool looksLikeParadox(const QByteArray& b) {
    if (b.size() < 6) return false;
    const int recordSize = quint8(b[0]) | (quint8(b[1]) << 8);
    const int header = quint8(b[2]) | (quint8(b[3]) << 8);
    const int type = quint8(b[4]);
    return recordSize > 0 && header > 0 && header % 0x400 == 0 && (type == 0 || type == 2);
}

// `journal`: a rollback journal lies beside the file. Then a save is under way or was cut off, and the
// file may be shorter than its new header says until the engine finishes it or rolls it back.
Kind inspectSqlite(const QByteArray& head, qint64 size, bool journal, const QString& tableName) {
    // Guards the fixed offsets read below, the last of which ends at byte 96.
    if (size < headerSize) return Kind::CutShort;
    qint64 pageSize = bigEndian(head, 16, 2);
    // 65536 does not fit into two bytes, so the format stores it as 1.
    if (pageSize == 1) pageSize = 65536;
    // A power of two shares no bit with the number just below it: 4096 & 4095 is 0, while 1000 &
    // 999 is 992. The lower bound also keeps a zero from reaching the division below.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return Kind::HeaderDamaged;
    // The page count in the header holds when the file was last written by a version that keeps it.
    const bool countValid = bigEndian(head, 24, 4) == bigEndian(head, 92, 4);
    // Kept in 64 bits so that the product with the page size cannot overflow.
    const qint64 pages = bigEndian(head, 28, 4);
    // With pages of 4096 bytes, a file of 10000 bytes leaves a remainder of 1808 and counts as cut
    // short. One of 16384 bytes divides evenly, yet is still short when a valid count says 5
    // pages, or 20480 bytes. A file longer than its count passes.
    if (!journal && (size % pageSize != 0 || (countValid && size < pages * pageSize))) return Kind::CutShort;
    if (qint32(bigEndian(head, 68, 4)) == tableschema::applicationId) return Kind::Ours;
    // Without the program's id, the file still counts as its table, with a damaged header, if the
    // schema text on the first page creates a table of this name.
    const QByteArray created = "CREATE TABLE " + tableschema::quoted(tableName).toUtf8();
    return head.contains(created) ? Kind::HeaderDamaged : Kind::OtherDatabase;
}

QString damaged(const QString& shown, const QString& what) {
    // One call with both arguments fills the markers in a single pass, so a percent sign in the
    // path is not taken for a marker.
    return QStringLiteral("Файл таблицы «%1» повреждён: %2; восстановите таблицу из резервной копии")
        .arg(shown, what);
}

QString notOurs(const QString& shown, const QString& what) {
    QString text = QStringLiteral("Файл «%1» не является таблицей программы").arg(shown);
    return what.isEmpty() ? text : text + QStringLiteral(": ") + what;
}

QString runTool(const QString& command) {
    return QStringLiteral("«%1 %2»").arg(QLatin1String(tool), command);
}

} // namespace

// Compares the names itself instead of asking the file system, so the answer does not depend on
// whether that one minds letter case. When several names differ only in case, the first one listed
// wins.
QString find(const QString& folder, const QString& fileName) {
    QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

Kind inspect(const QString& path, const QString& tableName) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Kind::Ours; // the engine tells why it cannot be read
    const qint64 size = f.size();
    if (size == 0) return Kind::Empty;
    const QByteArray head = f.read(firstPageMax);
    // The explicit length takes in the zero byte that ends the signature; a plain literal would
    // stop before it.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        // An empty journal holds nothing to roll back, so it does not excuse a file that is too
        // short.
        const QFileInfo journal(path + QStringLiteral("-journal"));
        return inspectSqlite(head, size, journal.isFile() && journal.size() > 0, tableName);
    }
    if (looksLikeParadox(head)) return Kind::Paradox;
    // A header overwritten with anything leaves the table's own definition on the first page.
    const QByteArray created = "CREATE TABLE " + tableschema::quoted(tableName).toUtf8();
    return head.contains(created) ? Kind::HeaderDamaged : Kind::Foreign;
}

QString problem(Kind kind, const QString& shown) {
    switch (kind) {
    case Kind::Empty:
        return damaged(shown, QStringLiteral("он пуст"));
    case Kind::CutShort:
        return damaged(shown, QStringLiteral("он обрезан"));
    case Kind::HeaderDamaged:
        return damaged(shown, QStringLiteral("испорчен его заголовок"));
    case Kind::OtherDatabase:
        return notOurs(shown, QStringLiteral("это база данных другой программы"));
    case Kind::Paradox:
        return notOurs(shown, QStringLiteral("это таблица Paradox прежней программы; перенесите старые "
                                             "таблицы командой %1")
                                  .arg(runTool(QStringLiteral("import"))));
    // Both leave the switch for the bare sentence, which gives no reason after a colon.
    case Kind::Foreign:
    case Kind::Ours:
        break;
    }
    return notOurs(shown, {});
}

QString malformed(const QString& shown) {
    return damaged(shown, QStringLiteral("нарушено его внутреннее строение"));
}

QString notThisTable(const QString& shown, const QString& tableName) {
    return QStringLiteral("Файл «%1» не является таблицей «%2»: в нём другие данные").arg(shown, tableName);
}

QString olderLayout(const QString& shown, int found, int current) {
    return QStringLiteral("Таблица «%1» в формате прежней версии программы (версия формата %2, нужна %3): "
                          "обновите базу командой %4")
        .arg(shown)
        .arg(found)
        .arg(current)
        .arg(runTool(QStringLiteral("upgrade")));
}

QString newerLayout(const QString& shown, int found, int current) {
    return QStringLiteral("Таблица «%1» записана более новой версией программы (версия формата %2, эта "
                          "программа знает до %3): работайте с базой новой версией программы")
        .arg(shown)
        .arg(found)
        .arg(current);
}

QString missingField(const QString& shown, const QString& field) {
    return QStringLiteral("В таблице «%1» нет поля «%2»: обновите базу командой %3")
        .arg(shown, field, runTool(QStringLiteral("upgrade")));
}

QString busy(const QString& shown) {
    return QStringLiteral("Таблица «%1» занята другим пользователем: его запись ещё не закончена; "
                          "повторите позже")
        .arg(shown);
}

QString inMaintenance(const QString& shown) {
    return QStringLiteral("Таблица «%1» закрыта другим пользователем на обслуживание базы: повторите, когда "
                          "оно закончится")
        .arg(shown);
}

QString openInACopy(const QString& shown) {
    return QStringLiteral("Таблицу «%1» открыла другая копия программы: закройте все копии и повторите")
        .arg(shown);
}

QString unknownField(const QString& shown, const QString& field) {
    return QStringLiteral(
               "В таблице «%1» есть поле «%2», которого программа не знает: обновление остановлено")
        .arg(shown, field);
}

QString upgradeUnfinished(const QString& folder) {
    return QStringLiteral("Обновление базы в папке «%1» не закончено: запустите %2 ещё раз")
        .arg(folder, runTool(QStringLiteral("upgrade")));
}

} // namespace tablefile

namespace tablefile {

QString missingRight(const QString& path, bool isFolder, Right right) {
    // A read-only file system counts as no right to write.
    const os::Right asked = right == Right::Write ? os::Right::Write
                            : isFolder            ? os::Right::Enter
                                                  : os::Right::Read;
    // The question about writing is the same for a folder and a file; only the one about reading
    // differs, since a folder has to be entered before the tables in it can be opened.
    if (os::hasRight(path, asked)) return {};
    const QString shown = QDir::toNativeSeparators(path);
    if (isFolder)
        return right == Right::Write
                   ? QStringLiteral("Нет права на запись в папку базы данных «%1»: без него программа не "
                                    "может сохранять записи")
                         .arg(shown)
                   : QStringLiteral("Нет права на чтение папки базы данных «%1»").arg(shown);
    return right == Right::Write ? QStringLiteral("Нет права на запись в файл таблицы «%1»").arg(shown)
                                 : QStringLiteral("Нет права на чтение файла таблицы «%1»").arg(shown);
}

} // namespace tablefile
