#pragma once
// The promise of the table files: a save the clerk was told is stored survives a power cut. It rests on
// the engine's `synchronous` setting, which each table file has for itself (one per attached schema), and
// whose durable value depends on the file's journal mode:
//   rollback journal (DELETE): EXTRA. FULL syncs the journal and the file but not the folder after the
//     journal's removal, which ends the commit; a cut that loses that removal brings the journal back
//     "hot", and the next open rolls back the save already confirmed. EXTRA syncs the folder then.
//   write-ahead log (WAL): FULL, which syncs the log at every commit (NORMAL does not: a cut may lose the
//     last commits).
// Its cost: one folder sync more per save on the rollback journal (bench_save).
// A folder whose file system refuses to sync its entries (some network file systems) gets FULL: there
// the engine would fail every save at the sync it cannot make, and the promise is the share's to keep.

#include <QString>

namespace sqlite {

class Connection;

// The `synchronous` value under which a commit is durable on the journal mode (as PRAGMA journal_mode
// names it: "delete", "wal", ...), in a folder that can (`folderSyncs`) or cannot sync its entries.
QString durableSynchronous(const QString& journalMode, bool folderSyncs = true);

// Sets the schema's `synchronous` from its journal mode as it stands and from whether the table file's
// `folder` syncs: after every ATTACH, after any change of the journal mode, and on the connection that
// makes or rebuilds a table file.
void makeDurable(Connection& connection, const QString& folder,
                 const QString& schema = QStringLiteral("main"));

} // namespace sqlite
