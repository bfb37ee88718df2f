#include "FolderBackup.h"

#include "Collation.h"
#include "DbError.h"
#include "Durability.h"
#include "FileLocks.h"
#include "JournalMode.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "TableSchema.h"
#include "WholeFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <memory>
#include <sqlite3.h>

namespace folderbackup {
namespace {

constexpr int busyTimeoutMs = 5000;
// How long a copy waits, step after step, for a save of another copy to end before it gives up.
constexpr int patienceMs = 60000;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Copies one table file, all its pages under one read lock of the source, so the copy is the table as it
// stood between two saves; returns its record count. `writable`: the source is opened for writing too, so
// that the last connection to leave a file's log folds it back and removes it, as every copy does (one
// that may only read leaves the log and its index beside the file).
qint64 copyTable(const QString& from, bool writable, const QString& to, const TableDef& def) {
    sqlite::Connection source(journalmode::openUri(from, writable));
    sqlite3_busy_timeout(source.handle(), busyTimeoutMs);
    sqlite::Connection target(sqlite::uri(to, QStringLiteral("rwc")));
    collation::registerOn(target.handle());
    sqlite::makeDurable(target, QFileInfo(to).absolutePath());
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup) sqlite::fail(target.handle(), sqlite3_errcode(target.handle()));
    int rc;
    int waited = 0;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (waited >= patienceMs) break;
        QThread::msleep(50);
        waited += 50;
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) sqlite::fail(target.handle(), rc);
    // The copy is one file alone, wherever it goes: the folder that opens it chooses its mode again.
    target.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    sqlite::Statement count(target,
                            QStringLiteral("SELECT count(*) FROM %1").arg(tableschema::quoted(def.fileName)));
    return count.step() ? count.columnInt(0) : 0;
}

} // namespace

QList<Copied> run(const QString& folder, const QString& destination, const QList<TableDef>& tables) {
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("Папка базы данных «%1» не найдена").arg(shown(folder)));
    if (QFileInfo(folder).canonicalFilePath() == QFileInfo(destination).canonicalFilePath())
        throw DbError(
            QStringLiteral("Копию нельзя положить в саму папку базы данных «%1»").arg(shown(folder)));
    if (QFileInfo::exists(destination) && !QFileInfo(destination).isDir())
        throw DbError(QStringLiteral("«%1» — не папка").arg(shown(destination)));
    wholefolder::finishMove(destination); // a copy cut off while its files went in is completed first
    QStringList present;
    for (const TableDef& def : tables)
        if (QFileInfo(destination).isDir() && !tablefile::find(destination, def.fileName).isEmpty())
            present << def.fileName;
    if (!present.isEmpty())
        throw DbError(QStringLiteral("В папке «%1» уже есть таблицы (%2); копия не сделана")
                          .arg(shown(destination), present.join(QStringLiteral(", "))));

    // Every copy complete in a folder of its own first; then that folder takes the destination's place.
    const auto built = wholefolder::beside(destination, QStringLiteral("backup"));
    const QDir dest(built->path());
    QList<Copied> copied;
    for (const TableDef& def : tables) {
        const QString path = tablefile::find(folder, def.fileName);
        const QString where = shown(QDir(folder).filePath(def.fileName));
        if (path.isEmpty())
            throw DbError(
                QStringLiteral("Не найден файл таблицы «%1» в папке «%2»").arg(def.fileName, shown(folder)));
        const tablefile::Kind kind = tablefile::inspect(path, def.fileName);
        if (kind != tablefile::Kind::Ours) throw DbError(tablefile::problem(kind, where));
        // Shared like an open table, so that no upgrade rebuilds the file under the copy.
        std::unique_ptr<FileLocks> locks;
        const bool writable = tablefile::missingRight(path, false, tablefile::Right::Write).isEmpty();
        if (writable) {
            locks = std::make_unique<FileLocks>(path);
            if (!locks->shareTable()) throw DbError(tablefile::inMaintenance(where));
        }
        try {
            copied << Copied{def.fileName, copyTable(path, writable, dest.filePath(def.fileName), def)};
        } catch (const sqlite::Failure& f) {
            throw DbError(QStringLiteral("Не удалось скопировать таблицу «%1»: %2").arg(where, f.message));
        }
    }
    wholefolder::moveIntoPlace(built->path(), destination);
    if (!QFileInfo::exists(built->path())) built->setAutoRemove(false);
    return copied;
}

} // namespace folderbackup
