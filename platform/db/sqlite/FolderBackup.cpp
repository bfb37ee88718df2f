/*
 * Copies table files to another folder in two passes. The first inspects each source table, shares
 * its lock where the file may be written, and copies it through SQLite's backup calls under a
 * temporary name; the second renames the finished copies. A list of the files made so far is kept
 * through both passes, so that after an error they can be deleted before the exception goes on to
 * the caller.
 */
#include "FolderBackup.h"

#include "Collation.h"
#include "DbError.h"
#include "FileLocks.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "TableSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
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

// Both passes build this name anew, so it must depend on the file name alone: "Orders" gives
// ".Orders.partial".
QString temporaryName(const QString& fileName) {
    return u'.' + fileName + QStringLiteral(".partial");
}

// Copies one table file, all its pages under one read lock of the source, so the copy is the table as it
// stood between two saves; returns its record count.
qint64 copyTable(const QString& from, const QString& to, const TableDef& def) {
    sqlite::Connection source(sqlite::uri(from, QStringLiteral("ro")));
    sqlite3_busy_timeout(source.handle(), busyTimeoutMs);
    sqlite::Connection target(sqlite::uri(to, QStringLiteral("rwc")));
    collation::registerOn(target.handle());
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup) sqlite::fail(target.handle(), sqlite3_errcode(target.handle()));
    int rc;
    int waited = 0;
    // A step of -1 copies all remaining pages in one go, which is what keeps the copy to a single
    // state of the table. Busy and locked are the results worth another try, after a pause of 50
    // ms and at most 1200 times; any other result ends the loop.
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (waited >= patienceMs) break;
        QThread::msleep(50);
        waited += 50;
    }
    // Finished before the result is looked at, so the backup is released on failure too; rc still
    // holds the outcome of the last step.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) sqlite::fail(target.handle(), rc);
    // Counted in the copy and not in the source, where records may have been added since.
    sqlite::Statement count(target,
                            QStringLiteral("SELECT count(*) FROM %1").arg(tableschema::quoted(def.fileName)));
    return count.step() ? count.columnInt(0) : 0;
}

} // namespace

QList<Copied> run(const QString& folder, const QString& destination, const QList<TableDef>& tables) {
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("Папка базы данных «%1» не найдена").arg(shown(folder)));
    // Canonical paths resolve links and "..", so the same folder under another spelling is caught.
    // A destination that does not exist yet gives an empty path, which cannot equal that of the
    // existing folder.
    if (QFileInfo(folder).canonicalFilePath() == QFileInfo(destination).canonicalFilePath())
        throw DbError(
            QStringLiteral("Копию нельзя положить в саму папку базы данных «%1»").arg(shown(folder)));
    // Must be asked before mkpath, after which the folder exists in either case; the clean-up
    // needs to know.
    const bool newFolder = !QFileInfo::exists(destination);
    if (!QDir().mkpath(destination))
        throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(destination)));
    // All tables are looked for before the first is copied, so the message can name every one in
    // the way.
    QStringList present;
    for (const TableDef& def : tables)
        if (!tablefile::find(destination, def.fileName).isEmpty()) present << def.fileName;
    if (!present.isEmpty())
        throw DbError(QStringLiteral("В папке «%1» уже есть таблицы (%2); копия не сделана")
                          .arg(shown(destination), present.join(QStringLiteral(", "))));

    QDir dest(destination);
    QList<Copied> copied;
    QStringList made;
    try {
        for (const TableDef& def : tables) {
            const QString path = tablefile::find(folder, def.fileName);
            const QString where = shown(QDir(folder).filePath(def.fileName));
            if (path.isEmpty())
                throw DbError(QStringLiteral("Не найден файл таблицы «%1» в папке «%2»")
                                  .arg(def.fileName, shown(folder)));
            const tablefile::Kind kind = tablefile::inspect(path, def.fileName);
            if (kind != tablefile::Kind::Ours) throw DbError(tablefile::problem(kind, where));
            // Shared like an open table, so that no upgrade rebuilds the file under the copy.
            std::unique_ptr<FileLocks> locks;
            // A source this user may not write is copied without the lock. The lock lasts for one
            // turn of the loop, so each table is held only while it is being copied.
            if (tablefile::missingRight(path, false, tablefile::Right::Write).isEmpty()) {
                locks = std::make_unique<FileLocks>(path);
                if (!locks->shareTable()) throw DbError(tablefile::inMaintenance(where));
            }
            const QString temporary = dest.filePath(temporaryName(def.fileName));
            // A run that was cut off may have left this file; the copy starts without it.
            QFile::remove(temporary);
            // Listed before the copying starts, so that a half-written file is deleted as well.
            made << temporary;
            try {
                copied << Copied{def.fileName, copyTable(path, temporary, def)};
            } catch (const sqlite::Failure& f) {
                throw DbError(
                    QStringLiteral("Не удалось скопировать таблицу «%1»: %2").arg(where, f.message));
            }
        }
        // Reached only when every copy is complete. If the third rename fails, the list holds two
        // final names and the remaining temporary ones, and the clean-up deletes them all.
        for (const TableDef& def : tables) {
            const QString temporary = dest.filePath(temporaryName(def.fileName));
            if (std::rename(QFile::encodeName(temporary).constData(),
                            QFile::encodeName(dest.filePath(def.fileName)).constData()) != 0)
                throw DbError(QStringLiteral("Не удалось записать копию таблицы «%1»")
                                  .arg(shown(dest.filePath(def.fileName))));
            made.removeOne(temporary);
            made << dest.filePath(def.fileName);
        }
    } catch (...) {
        for (const QString& f : made) {
            QFile::remove(f);
            QFile::remove(f + QStringLiteral("-journal"));
        }
        // rmdir removes only an empty folder, so one in which something else has been put
        // meanwhile stays.
        if (newFolder) QDir().rmdir(destination);
        throw;
    }
    return copied;
}

} // namespace folderbackup
