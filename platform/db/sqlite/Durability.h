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

#include <QString>

namespace sqlite {

class Connection;

// The `synchronous` value under which a commit is durable on the journal mode (as PRAGMA journal_mode
// names it: "delete", "wal", ...).
QString durableSynchronous(const QString& journalMode);

// Sets the schema's `synchronous` from its journal mode as it stands: after every ATTACH, after any
// change of the journal mode, and on the connection that makes a table file.
void makeDurable(Connection& connection, const QString& schema = QStringLiteral("main"));

} // namespace sqlite
