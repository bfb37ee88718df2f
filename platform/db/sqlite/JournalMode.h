#pragma once
// How each table file keeps its saves: the engine's write-ahead log where the folder is on this computer's
// disk (a reader then never holds a save up, nor a save a reader), the rollback journal where it is on a
// network file system (the log needs memory shared between the copies, which a share cannot give). This
// is the one place that says which mode a folder gets; the durability that goes with each mode
// (`synchronous` FULL with the log, EXTRA with the rollback journal) is Durability.h's, set from the mode
// a file is in once it is chosen here.

#include <QString>
#include <QStringList>
#include <optional>

namespace sqlite {
class Connection;
}

namespace journalmode {

enum class Mode { Rollback, WriteAhead };

Mode forFolder(const QString& folder);
// Gives every folder that this process opens or makes from now on the mode, wherever the folder lies; none:
// each folder its own again. For the tests, which keep the rollback journal's ways covered on a local disk.
void setForEveryFolder(std::optional<Mode> mode);

// Puts the file that `connection` has open as its main database into the mode; returns the mode it is
// in now (a file system without the log's shared memory keeps the rollback journal). The mode is kept in
// the file, so every connection that opens it afterwards works in it. Throws sqlite::Failure.
Mode put(sqlite::Connection& connection, Mode mode);
// The same through a connection of its own, for a table file about to be attached (a file leaves the log
// only while no other connection holds it), when it is a table of the layout given: a start-up refused at
// a file leaves that file alone. Returns the mode the file is in now.
Mode choose(const QString& path, Mode mode, int layout);

// Folds the log of a table file back into the file and removes it, so that the file's bytes alone are the
// whole table (its mode stays as it is): for the tools that copy or replace files, while no copy of the
// program has the file open. Throws sqlite::Failure.
void settle(const QString& path);

// The URI a table file is opened with: for reading and writing where `writable` (also by a tool that only
// reads: the last connection to leave a file's log folds it back and removes it, which one that may only
// read cannot), else read only; a file in a folder without the log's index where this user may not write
// (a backup on read-only media) is read as a file nobody changes: no copy works in it, and the engine
// could not make the index there.
QString openUri(const QString& path, bool writable);

// Whether a rollback journal or a log with changes in it lies beside the file: a save or a checkpoint is
// under way or was cut off.
bool besideWithChanges(const QString& path);

// The engine's files that belong to a table file and lie beside it: its rollback journal, its log and the
// log's shared index.
QStringList companions(const QString& path);

} // namespace journalmode
