/*
 * Brings the table files of a folder to their definitions, keeping copies from which the whole
 * change can be undone. `run` locks the files, compares them with the definitions through
 * `inspect`, copies those that must change, and has `rebuild` change them, one transaction per
 * file. A transaction covers one file only, so the copy folder ties the files together: as long as
 * it exists under its final name the upgrade is not over, and `restoreCopies` can bring the old
 * contents back. The order of locks, copies, rename, rebuilds and removal is what makes this work.
 * A folder with a server configuration is handed to `pg::upgrade` instead.
 */
#include "Upgrade.h"

#include "Collation.h"
#include "DbError.h"
#include "FileLocks.h"
#include "FileSystem.h"
#include "PgUpgrade.h"
#include "ServerConf.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "TableSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace upgrade {
namespace {

using tableschema::quoted;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Differs from the final name so that `unfinished` does not take a half-made set of copies for a
// complete one.
QString partialFolder() {
    return QLatin1String(copyFolder) + QStringLiteral(".partial");
}

// A byte-for-byte copy that is on the disk when this returns.
void copyDurably(const QString& from, const QString& to) {
    // Plain bytes are copied, so nobody may be writing to the table meanwhile; `run` gets here
    // only after `lockAll`.
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(
            QStringLiteral("Не удалось сделать копию таблицы «%1» в «%2»").arg(shown(from), shown(to)));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // More data was expected here, so an empty chunk means a failed read; left unchecked, it
        // would keep the loop going forever.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            throw DbError(
                QStringLiteral("Не удалось сделать копию таблицы «%1» в «%2»").arg(shown(from), shown(to)));
    }
    // Closing writes out what is still buffered, so the error state tells the whole story only
    // afterwards.
    out.close();
    if (out.error() != QFileDevice::NoError || !os::syncFile(to).isEmpty())
        throw DbError(
            QStringLiteral("Не удалось сделать копию таблицы «%1» в «%2»").arg(shown(from), shown(to)));
}

// Puts back every table file the copy folder holds and removes it. A kill in the middle leaves the rest
// in the copy folder, which the next run puts back.
void restoreCopies(const QString& folder) {
    QDir copies(QDir(folder).filePath(QLatin1String(copyFolder)));
    for (const QString& name : copies.entryList(QDir::Files)) {
        const QString target = QDir(folder).filePath(name);
        // The journal of a rebuild cut short belongs to the changed file, never to the copy.
        QFile::remove(target + QStringLiteral("-journal"));
        // A kill after the journal is gone but before this step loses nothing: the copy is still
        // in its folder, and the next run puts it over the half-changed file.
        if (!os::replaceFile(copies.filePath(name), target).isEmpty())
            throw DbError(QStringLiteral("Не удалось вернуть таблицу «%1» из копии «%2»")
                              .arg(shown(target), shown(copies.filePath(name))));
    }
    // The names put back must reach the disk before the copy folder goes, or a power cut could
    // leave neither the old table nor its copy.
    os::syncFolder(folder);
    copies.removeRecursively();
    os::syncFolder(folder);
}

struct FileState {
    // Points into the caller's list of tables, which must outlive this state.
    const TableDef* def = nullptr;
    QString path;
    int from = 0;
    bool current = false;
};

struct Column {
    QString name;
    int hidden;
};

// `table_xinfo`, unlike `table_info`, also lists generated columns and marks them in result column
// 6, which `rebuild` needs to leave them out. A table that does not exist gives an empty list, not
// an error; `inspect` relies on that to notice a wrong file.
QList<Column> columnsOf(sqlite::Connection& c, const QString& table) {
    QList<Column> columns;
    sqlite::Statement info(c, QStringLiteral("PRAGMA table_xinfo(%1)").arg(quoted(table)));
    while (info.step())
        columns << Column{info.column(1).toString(), int(info.columnInt(6))};
    return columns;
}

// Ignores letter case as SQLite itself does for column names, so a field spelled differently is
// not taken for a missing one.
bool hasColumn(const QList<Column>& columns, const QString& name) {
    for (const Column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList indexesOf(sqlite::Connection& c, const QString& table) {
    QStringList names;
    sqlite::Statement list(c, QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)));
    while (list.step())
        names << list.column(1).toString();
    return names;
}

// What the file holds against its definition: its layout, and whether it already matches.
FileState inspect(const TableDef& def, const QString& path) {
    const QString where = shown(path);
    const tablefile::Kind kind = tablefile::inspect(path, def.fileName);
    if (kind != tablefile::Kind::Ours) throw DbError(tablefile::problem(kind, where));
    FileState state{&def, path, 0, false};
    try {
        sqlite::Connection c(sqlite::uri(path, QStringLiteral("rw")));
        sqlite::Statement id(c, QStringLiteral("PRAGMA application_id"));
        // Asked again through the engine, because the look at the bytes also answers `Ours` for a
        // file it could not open.
        if (!id.step() || id.columnInt(0) != tableschema::applicationId)
            throw DbError(tablefile::problem(tablefile::Kind::OtherDatabase, where));
        sqlite::Statement version(c, QStringLiteral("PRAGMA user_version"));
        state.from = version.step() ? int(version.columnInt(0)) : 0;
        if (state.from > def.layout) throw DbError(tablefile::newerLayout(where, state.from, def.layout));
        const QList<Column> columns = columnsOf(c, def.fileName);
        if (columns.isEmpty()) throw DbError(tablefile::notThisTable(where, def.fileName));
        // From here on only missing parts are looked for. A file at layout 3 of 3 that lacks one
        // index is still rebuilt, while an extra column alone does not make it out of date.
        bool matches = state.from == def.layout;
        for (const FieldDef& f : def.storedFields())
            matches = matches && hasColumn(columns, f.name);
        for (const QString& f : tableschema::keyFields(def))
            matches = matches && hasColumn(columns, "_key_" + f);
        if (tableschema::ownIdentity(def)) matches = matches && hasColumn(columns, def.identityColumn);
        const QStringList indexes = indexesOf(c, def.fileName);
        if (!tableschema::primaryIndexName(def).isEmpty())
            matches = matches && indexes.contains(tableschema::primaryIndexName(def));
        for (const IndexDef& index : def.indexes + def.valueIndexes)
            matches = matches && indexes.contains(tableschema::indexName(def, index));
        state.current = matches;
    } catch (const sqlite::Failure& f) {
        // The low byte of an extended result code is the primary one: 267 & 0xFF is 11, which is
        // SQLITE_CORRUPT.
        if ((f.code & 0xFF) == SQLITE_CORRUPT || (f.code & 0xFF) == SQLITE_NOTADB)
            throw DbError(tablefile::malformed(where));
        throw DbError(QStringLiteral("Не удалось прочитать таблицу «%1»: %2").arg(where, f.message));
    }
    return state;
}

// Rebuilds one table file from its definition in one transaction of its own.
void rebuild(const FileState& file, const QList<LayoutStep>& steps) {
    const TableDef& def = *file.def;
    const QString name = quoted(def.fileName);
    const QString building = def.fileName + QStringLiteral(".upgrade");
    sqlite::Connection c(sqlite::uri(file.path, QStringLiteral("rw")));
    // SQLite knows collations per connection, so they must be registered before any statement here
    // that sorts or compares by them.
    collation::registerOn(c.handle());
    // Takes the write lock at once instead of at the first change. It stands outside the try
    // because a BEGIN that failed leaves nothing to roll back.
    c.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // For a file at layout 2 and a definition at 4, steps 3 and 4 run, in the order of the
        // list, and step 2 does not. A file already at its layout but lacking an index runs none.
        for (const LayoutStep& step : steps)
            if (step.version > file.from && step.version <= def.layout)
                for (const QString& statement : step.sql.value(def.fileName))
                    c.exec(statement);

        // Read after the steps, so that fields they renamed or dropped are seen as they are now.
        const QList<Column> old = columnsOf(c, def.fileName);
        // The lists pair up by position: the nth old column fills the nth new one. A field that
        // the old table lacks appears in neither and takes the new table's default.
        QStringList from, to;
        for (const Column& column : old) {
            if (column.hidden != 0) continue; // the old key columns are made afresh
            // The record number is the row id, carried over below.
            if (tableschema::ownIdentity(def) &&
                column.name.compare(def.identityColumn, Qt::CaseInsensitive) == 0)
                continue;
            const FieldDef* f = def.find(column.name);
            if (!f) throw DbError(tablefile::unknownField(shown(file.path), column.name));
            from << quoted(column.name);
            to << quoted(f->name);
        }
        // A record-number key is the row id itself; otherwise the row ids are carried over, as the
        // program's record identity.
        if (!def.autoIncKey()) {
            from.prepend(QStringLiteral("rowid"));
            to.prepend(QStringLiteral("rowid"));
        }
        // Stays -1 when there is no counter. It has to be read before DROP TABLE, which also
        // deletes the table's row in `sqlite_sequence`.
        qint64 sequence = -1;
        {
            // `sqlite_sequence` exists only once an AUTOINCREMENT table has been made, and a query
            // on a missing table fails, hence the check first. The block ends both statements
            // before the drop, which SQLite refuses while a read is still open.
            sqlite::Statement hasSequence(
                c, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'sqlite_sequence'"));
            if (hasSequence.step()) {
                sqlite::Statement seq(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
                seq.bind(1, def.fileName);
                if (seq.step()) sequence = seq.columnInt(0);
            }
        }
        c.exec(tableschema::createTable(def, building));
        c.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(quoted(building), to.join(u','), from.join(u','), name));
        // Index names are unique within a file, so the old indexes must go with their table before
        // the new ones can be made under the same names.
        c.exec(QStringLiteral("DROP TABLE %1").arg(name));
        c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(building), name));
        // If the counter stood at 120 and the highest record left is 97, the copying sets it to 97
        // and this raises it to 120 again. The next record gets 121, not the number of a deleted
        // one.
        if (sequence >= 0 && def.autoIncKey()) {
            sqlite::Statement keep(
                c, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"));
            keep.bind(1, sequence);
            keep.bind(2, def.fileName);
            keep.step();
        }
        for (const QString& statement : tableschema::createIndexes(def))
            c.exec(statement);
        // Both numbers live in the file header and are covered by the transaction, so the new
        // layout number cannot appear without the new table.
        c.exec(QStringLiteral("PRAGMA application_id = %1").arg(tableschema::applicationId));
        c.exec(QStringLiteral("PRAGMA user_version = %1").arg(def.layout));
        c.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // SQLite may already have rolled back by itself, for example on a full disk, and then
        // ROLLBACK fails. That failure is dropped so that the caller gets the first error.
        try {
            c.exec(QStringLiteral("ROLLBACK"));
        } catch (const sqlite::Failure&) {
        }
        throw;
    }
}

struct Locked {
    std::vector<std::unique_ptr<FileLocks>> locks;
    QList<QString> paths; // in the order of the definitions
};

// `paths[i]` belongs to `tables[i]`, which `run` counts on. If a table is missing or in use, the
// throw also destroys the lock objects gathered so far.
Locked lockAll(const QString& folder, const QList<TableDef>& tables) {
    Locked held;
    for (const TableDef& def : tables) {
        const QString path = tablefile::find(folder, def.fileName);
        if (path.isEmpty())
            throw DbError(
                QStringLiteral("Не найден файл таблицы «%1» в папке «%2»").arg(def.fileName, shown(folder)));
        using tablefile::Right;
        for (Right right : {Right::Read, Right::Write})
            if (QString problem = tablefile::missingRight(path, false, right); !problem.isEmpty())
                throw DbError(problem);
        auto locks = std::make_unique<FileLocks>(path);
        if (!locks->lockExclusive()) throw DbError(tablefile::openInACopy(shown(path)));
        held.locks.push_back(std::move(locks));
        held.paths << path;
    }
    return held;
}

} // namespace

bool unfinished(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(QLatin1String(copyFolder))).isDir();
}

Result run(const QString& folder, const QList<TableDef>& tables, const QList<LayoutStep>& steps,
           const std::function<void(const QString&)>& afterTable) {
    if (!QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("Папка базы данных «%1» не найдена").arg(shown(folder)));
    // A folder served by a database server leaves here, before the rights, locks and copies that
    // concern table files.
    if (const auto conf = pg::readServerConf(folder)) return pg::upgrade(*conf, tables, steps, afterTable);
    using tablefile::Right;
    for (Right right : {Right::Read, Right::Write})
        if (QString problem = tablefile::missingRight(folder, true, right); !problem.isEmpty())
            throw DbError(problem);
    Result result;
    if (unfinished(folder)) {
        // These locks last for this block only. The restore puts other files in place, so the
        // tables are looked up and locked afresh below.
        Locked held = lockAll(folder, tables);
        restoreCopies(folder);
        result.restored = true;
    }
    QDir(QDir(folder).filePath(partialFolder())).removeRecursively(); // a copy cut short: nothing changed

    Locked held = lockAll(folder, tables);
    QList<FileState> files;
    for (int i = 0; i < tables.size(); ++i) {
        files << inspect(tables[i], held.paths[i]);
        // `rebuilt` is filled in ahead from the comparison; it holds for the caller because the
        // result is returned only when the rebuilds have succeeded.
        result.tables << TableResult{tables[i].fileName, files.last().from, tables[i].layout,
                                     !files.last().current};
    }
    QList<FileState> changing;
    for (const FileState& f : files)
        if (!f.current) changing << f;
    if (changing.isEmpty()) return result;

    // The copies first, all of them complete on the disk, then the folder that says they are.
    const QString partial = QDir(folder).filePath(partialFolder());
    const QString copies = QDir(folder).filePath(QLatin1String(copyFolder));
    if (!QDir().mkpath(partial))
        throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(partial)));
    try {
        for (const FileState& f : changing)
            copyDurably(f.path, QDir(partial).filePath(QFileInfo(f.path).fileName()));
        os::syncFolder(partial);
        // Until this rename no table has changed, so a failure costs only the partial folder.
        if (!os::replaceFile(partial, copies).isEmpty())
            throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(copies)));
        // The final name must be on the disk before the first rebuild, or a power cut could leave
        // changed tables with no sign that they need restoring.
        os::syncFolder(folder);
    } catch (...) {
        QDir(partial).removeRecursively();
        throw;
    }

    try {
        // Files are committed one by one: when the third fails, the first two are already new, so
        // the handlers below put all of them back. An exception from `afterTable` undoes the
        // upgrade in the same way.
        for (const FileState& f : changing) {
            try {
                rebuild(f, steps);
            } catch (const sqlite::Failure& e) {
                throw DbError(QStringLiteral("Таблица «%1» не обновлена: %2").arg(shown(f.path), e.message));
            }
            if (afterTable) afterTable(f.def->fileName);
        }
    } catch (const DbError& e) {
        // If the restore throws too, its error goes out instead of this one, and the copies not
        // yet put back wait for the next run.
        restoreCopies(folder);
        throw DbError(e.message() + QStringLiteral("; папка оставлена как была"));
    } catch (...) {
        restoreCopies(folder);
        throw;
    }
    // A kill during this removal leaves some copies behind. The next run puts those tables back to
    // their old layout and then rebuilds them again.
    QDir(copies).removeRecursively();
    os::syncFolder(folder);
    return result;
}

} // namespace upgrade
