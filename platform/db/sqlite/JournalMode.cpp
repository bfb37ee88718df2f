/*
 * Decides how a table file keeps its saves and applies that to the file. forFolder() answers
 * without opening any table, and a mode forced for the whole process wins there over the folder's
 * own. choose() and put() work through a connection and return what the engine reports, which may
 * differ from the mode asked for. The functions after settle() look only at the files lying beside
 * the table.
 */
#include "JournalMode.h"

#include "FileSystem.h"
#include "NetworkFolder.h"
#include "Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <sqlite3.h>

namespace journalmode {

namespace {

constexpr int busyTimeoutMs = 5000;
std::atomic<int> everyFolder = -1; // a Mode, or none

// The mode the file is in, as the engine answers when asked or told.
Mode modeOf(sqlite::Connection& connection, const QString& pragma) {
    sqlite::Statement mode(connection, pragma);
    return mode.step() && mode.column(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0
               ? Mode::WriteAhead
               : Mode::Rollback;
}

} // namespace

Mode forFolder(const QString& folder) {
    // Rollback is 0, so the test is >= 0 and only -1 falls through to the folder's own mode.
    if (const int forced = everyFolder.load(); forced >= 0) return Mode(forced);
    return os::onNetworkFileSystem(folder) ? Mode::Rollback : Mode::WriteAhead;
}

void setForEveryFolder(std::optional<Mode> mode) {
    everyFolder = mode ? int(*mode) : -1;
}

Mode put(sqlite::Connection& connection, Mode mode) {
    if (modeOf(connection, QStringLiteral("PRAGMA journal_mode")) == mode) return mode;
    return modeOf(connection,
                  QStringLiteral("PRAGMA journal_mode = %1")
                      .arg(mode == Mode::WriteAhead ? QStringLiteral("WAL") : QStringLiteral("DELETE")));
}

Mode choose(const QString& path, Mode mode, int layout) {
    sqlite::Connection c(sqlite::uri(path, QStringLiteral("rw")));
    // Another copy may be in the middle of a save.
    sqlite3_busy_timeout(c.handle(), busyTimeoutMs);
    sqlite::Statement version(c, QStringLiteral("PRAGMA user_version"));
    if (!version.step() || version.columnInt(0) != layout)
        return modeOf(c, QStringLiteral("PRAGMA journal_mode"));
    // The row just read keeps the statement, and with it a read transaction, open; the engine does
    // not change the journal mode inside one.
    version.reset();
    return put(c, mode);
}

void settle(const QString& path) {
    {
        // The inner block closes the connection before the log and its index are removed.
        sqlite::Connection c(sqlite::uri(path, QStringLiteral("rw")));
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

QString openUri(const QString& path, bool writable) {
    if (writable) return sqlite::uri(path, QStringLiteral("rw"));
    const QString uri = sqlite::uri(path, QStringLiteral("ro"));
    const bool noIndex = !QFileInfo::exists(path + QStringLiteral("-shm"));
    // The URI already carries its mode, so the flag joins with "&":
    // "file:/m/a.db?mode=ro&immutable=1".
    return noIndex && !os::hasRight(QFileInfo(path).absolutePath(), os::Right::Write)
               ? uri + QStringLiteral("&immutable=1")
               : uri;
}

bool besideWithChanges(const QString& path) {
    for (const QString& changes : {path + QStringLiteral("-journal"), path + QStringLiteral("-wal")}) {
        const QFileInfo f(changes);
        // An empty journal or log holds nothing to apply and does not count.
        if (f.isFile() && f.size() > 0) return true;
    }
    return false;
}

QStringList companions(const QString& path) {
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

} // namespace journalmode
