/*
 * Checks the tables of a folder and gives a report for each, going on to the next table when one
 * is bad. If server settings are read from the folder, the server's check does the whole work.
 * Otherwise each file is found, inspected, locked when writable and opened; then come its
 * integrity, layout version and columns, and only if these show no problem its indexes, key and
 * record count. Engine and program errors met while checking a table become lines of its report,
 * while a missing folder is thrown to the caller.
 */
#include "FolderCheck.h"

#include "Collation.h"
#include "DbError.h"
#include "FileLocks.h"
#include "PgCheck.h"
#include "ServerConf.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "TableSchema.h"

#include <QDir>
#include <memory>
#include <sqlite3.h>

namespace foldercheck {
namespace {

using tableschema::quoted;

constexpr int busyTimeoutMs = 5000;
// The most errors the integrity check is asked to list, and so the bound on a report's details.
constexpr int detailLines = 10;

QStringList firstColumn(sqlite::Connection& c, const QString& sql, const QString& argument = {}) {
    QStringList values;
    sqlite::Statement s(c, sql);
    // A null argument means the query has no parameter; an empty but non-null one is still bound.
    if (!argument.isNull()) s.bind(1, argument);
    while (s.step())
        values << s.column(0).toString();
    return values;
}

// The key columns an index must order by, in order.
QStringList expectedColumns(const TableDef& def, const IndexDef* index) {
    // A null index asks for the primary index. For an index on City in a table keyed by Id the
    // result is _key_City, _key_Id; with an auto-increment key it is _key_City alone.
    QStringList columns;
    if (index)
        for (const QString& f : index->fields)
            columns << "_key_" + f;
    if (!def.autoIncKey())
        for (const QString& f : def.primaryKey)
            columns << "_key_" + f;
    return columns;
}

void checkIndex(sqlite::Connection& c, const TableDef& def, const QString& name, const QStringList& columns,
                bool unique, TableReport& report) {
    sqlite::Statement list(c, QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?1) WHERE name = ?2"));
    list.bind(1, def.fileName);
    list.bind(2, name);
    if (!list.step()) {
        report.problems << QStringLiteral("нет индекса «%1»").arg(name);
        return;
    }
    const bool isUnique = list.columnInt(0) != 0;
    // Sorted by seqno, so the comparison of the lists also tests the order: an index on B, A does
    // not pass for one on A, B.
    sqlite::Statement info(c, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
    info.bind(1, name);
    QStringList found;
    while (info.step())
        found << info.column(0).toString();
    if (found != columns || isUnique != unique)
        report.problems << QStringLiteral("индекс «%1» построен не так, как описан").arg(name);
}

void checkKey(sqlite::Connection& c, const TableDef& def, TableReport& report) {
    // Without key fields there would be no columns to select and group by.
    if (def.primaryKey.isEmpty() || def.autoIncKey()) return;
    QStringList columns;
    for (const QString& f : def.primaryKey)
        columns << tableschema::keyColumn(f);
    const QString sql = QStringLiteral("SELECT %1, count(*) FROM %2 GROUP BY %1 HAVING count(*) > 1")
                            .arg(columns.join(u','), quoted(def.fileName));
    sqlite::Statement dup(c, sql);
    // Counts key values, not records: one key in three records and another in two make 2. Only the
    // first row found serves as the example.
    int repeated = 0;
    QString example;
    while (dup.step()) {
        if (++repeated == 1) {
            QStringList key;
            for (int i = 0; i < columns.size(); ++i)
                key << dup.column(i).toString();
            example = key.join(QStringLiteral(", "));
        }
    }
    if (repeated > 0)
        report.problems << QStringLiteral("ключ %1 повторяется: %2 значений, например «%3»")
                               .arg(def.primaryKey.join(u'+'))
                               .arg(repeated)
                               .arg(example);
}

// `writable`: a save cut off by a crash may be rolled back, as the next copy of the program would.
void checkTable(const QString& path, bool writable, const TableDef& def, const QString& shown,
                TableReport& report) {
    sqlite::Connection c(sqlite::uri(path, writable ? QStringLiteral("rw") : QStringLiteral("ro")));
    collation::registerOn(c.handle());
    sqlite3_busy_timeout(c.handle(), busyTimeoutMs);
    sqlite::Statement id(c, QStringLiteral("PRAGMA application_id"));
    // Asked first, so that another program's database is reported as such and is not examined
    // further.
    if (!id.step() || id.columnInt(0) != tableschema::applicationId) {
        report.problems << tablefile::problem(tablefile::Kind::OtherDatabase, shown);
        return;
    }
    const QStringList integrity =
        firstColumn(c, QStringLiteral("PRAGMA integrity_check(%1)").arg(detailLines));
    // SQLite answers a sound file with the single row "ok"; anything else is the list of errors.
    // The check stops there, as answers read from a damaged file would prove nothing.
    if (integrity != QStringList{QStringLiteral("ok")}) {
        report.problems << tablefile::malformed(shown);
        report.details = integrity;
        return;
    }
    // Should no row come, value(0) gives an empty string and the version counts as 0.
    const int version = firstColumn(c, QStringLiteral("PRAGMA user_version")).value(0).toInt();
    if (version < def.layout) report.problems << tablefile::olderLayout(shown, version, def.layout);
    if (version > def.layout) report.problems << tablefile::newerLayout(shown, version, def.layout);
    // table_xinfo lists generated and hidden columns too, which table_info leaves out. For a table
    // that does not exist it returns no rows instead of failing, hence the test for an empty list.
    const QStringList columns =
        firstColumn(c, QStringLiteral("SELECT name FROM pragma_table_xinfo(?1)"), def.fileName);
    if (columns.isEmpty()) {
        report.problems << tablefile::notThisTable(shown, def.fileName);
        return;
    }
    for (const FieldDef& f : def.storedFields())
        if (!columns.contains(f.name, Qt::CaseInsensitive))
            report.problems << QStringLiteral("нет поля «%1»").arg(f.name);
    for (const QString& f : tableschema::keyFields(def))
        if (!columns.contains("_key_" + f, Qt::CaseInsensitive))
            report.problems << QStringLiteral("нет ключевого столбца поля «%1»").arg(f);
    // The queries below name these columns and would fail on a missing one. A different layout
    // version stops here too, and the record count stays at -1.
    if (!report.problems.isEmpty()) return;
    // An empty name means there is no primary index to look for. The primary index must be unique,
    // and those described in def.indexes must not be.
    if (!tableschema::primaryIndexName(def).isEmpty())
        checkIndex(c, def, tableschema::primaryIndexName(def), expectedColumns(def, nullptr), true, report);
    for (const IndexDef& index : def.indexes)
        checkIndex(c, def, tableschema::indexName(def, index), expectedColumns(def, &index), false, report);
    checkKey(c, def, report);
    // Index and key problems do not prevent the count; they are already in the report.
    report.records = firstColumn(c, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(def.fileName)))
                         .value(0)
                         .toLongLong();
}

} // namespace

QList<TableReport> run(const QString& folder, const QList<TableDef>& tables) {
    if (const auto conf = pg::readServerConf(folder)) return pg::check(*conf, tables);
    if (!QFileInfo(folder).isDir())
        throw DbError(
            QStringLiteral("Папка базы данных «%1» не найдена").arg(QDir::toNativeSeparators(folder)));
    QList<TableReport> reports;
    for (const TableDef& def : tables) {
        // The -1 stays when the check ends before the records are counted, which tells such a
        // table from an empty one with 0.
        TableReport report{def.fileName, -1, {}, {}};
        const QString path = tablefile::find(folder, def.fileName);
        const QString shown = QDir::toNativeSeparators(QDir(folder).filePath(def.fileName));
        if (path.isEmpty()) {
            report.problems << QStringLiteral("нет файла таблицы");
        } else if (tablefile::Kind kind = tablefile::inspect(path, def.fileName);
                   kind != tablefile::Kind::Ours) {
            report.problems << tablefile::problem(kind, shown);
        } else {
            try {
                // Shared like an open table, so that no upgrade rebuilds the file under the check.
                std::unique_ptr<FileLocks> locks;
                // A file this user may not write is opened read-only and checked without the
                // shared lock.
                const bool writable = tablefile::missingRight(path, false, tablefile::Right::Write).isEmpty();
                if (writable) {
                    locks = std::make_unique<FileLocks>(path);
                    if (!locks->shareTable()) throw DbError(tablefile::inMaintenance(shown));
                }
                checkTable(path, writable, def, shown, report);
            } catch (const sqlite::Failure& f) {
                // The low byte is the primary result code, the rest an extension:
                // SQLITE_BUSY_RECOVERY is 261, and 261 & 0xFF is 5, SQLITE_BUSY. Compared whole,
                // such codes would miss their message.
                if ((f.code & 0xFF) == SQLITE_CORRUPT || (f.code & 0xFF) == SQLITE_NOTADB)
                    report.problems << tablefile::malformed(shown);
                else if ((f.code & 0xFF) == SQLITE_BUSY)
                    report.problems << tablefile::busy(shown);
                else
                    report.problems << f.message;
            } catch (const DbError& e) {
                // A table held for maintenance ends up here as well, so it costs only its own
                // check and the loop goes on.
                report.problems << e.message();
            }
        }
        reports << report;
    }
    return reports;
}

} // namespace foldercheck
