/*
 * Attaches the SQLite files of one folder, one per table, to a single in-memory connection and
 * hands out tables, queries and bulk loads that work through it. A table goes through attach
 * first: it checks rights, layout and fields, takes the shared file lock, and records the schema
 * name (t0, t1 and so on) that later SQL uses. A query goes from prepareQuery through bind to run,
 * which sends its rows to a ResultSpool. Transactions belong to the whole connection, so a bulk
 * load and the table writes made during it share one. Inner SQLite failures leave as
 * EngineFailure, or as DbError where the text names a table.
 */
#include "SqliteEngine.h"

#include "Collation.h"
#include "CopyRegister.h"
#include "DateFormat.h"
#include "DbError.h"
#include "Durability.h"
#include "FileLocks.h"
#include "ResultSpool.h"
#include "Sqlite.h"
#include "SqliteTable.h"
#include "TableFile.h"
#include "TableSchema.h"
#include "Upgrade.h"
#include "Waiting.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

// Turns the check functions' convention, an empty string for no problem, into an exception, so
// that checks can be listed one after another and the first problem found ends the call.
void refuse(const QString& problem) {
    if (!problem.isEmpty()) throw DbError(problem);
}

// The code is an extended one, with the primary code in its low byte. Unique and primary key
// violations are compared in full, because other constraint failures share their primary code:
// 2067 (unique) and 1299 (not null) both reduce to 19.
EngineFailure failure(const sqlite::Failure& f) {
    using Kind = EngineFailure::Kind;
    if (f.code == SQLITE_CONSTRAINT_UNIQUE || f.code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return {Kind::KeyViolation, f.message};
    // Only the low byte counts here, so that every variant of busy is caught: 517 (a stale
    // snapshot) & 0xFF = 5, which is SQLITE_BUSY.
    if ((f.code & 0xFF) == SQLITE_BUSY) return {Kind::Busy, f.message};
    return {Kind::Other, f.message};
}

// One prepared query. The statement is compiled in the constructor, so column and parameter names
// can be asked for before run, and each run ends with a reset that lets it be bound and run again.
class SqliteQuery : public QueryEngine {
public:
    SqliteQuery(sqlite::Connection& c, const QString& sql)
        : stmt_(c, sql) {}
    int columnCount() const override { return stmt_.columnCount(); }
    QString columnName(int column) const override { return stmt_.columnName(column); }
    QStringList parameterNames() const override {
        QStringList names;
        // SQLite numbers parameters from 1, and the name comes with its prefix, which mid(1) cuts
        // off: ":D" becomes "D". The list position is therefore the bind index less one.
        for (int i = 1; i <= stmt_.parameterCount(); ++i)
            names << stmt_.parameterName(i).mid(1);
        return names;
    }
    void bind(int index, const QVariant& value) override { stmt_.bind(index, value); }
    // Reads the result to its end into the spool. `types` pairs with the result columns by
    // position, and its size sets how many cells each row gets. An integer is passed on as a
    // number only where the type is AutoInc and the stored value really is an integer, since
    // SQLite types each value and not the column; the rest goes as text.
    void run(ResultSpool& rows, const QList<FieldDef>& types) override {
        try {
            while (stmt_.step()) {
                rows.beginRow(int(types.size()));
                for (int i = 0; i < types.size(); ++i) {
                    if (stmt_.columnIsNull(i)) {
                        rows.addNull();
                    } else if (types[i].type == FieldType::AutoInc && stmt_.columnIsInteger(i)) {
                        rows.addInteger(stmt_.columnInt(i));
                    } else {
                        // The view points into the statement's own memory and lasts until the next
                        // step, so it is handed over within this pass.
                        const QByteArrayView text = stmt_.columnUtf8(i);
                        rows.addText(text.data(), text.size());
                    }
                }
                rows.endRow();
            }
            stmt_.reset();
        } catch (const sqlite::Failure& f) {
            stmt_.reset();
            throw failure(f);
        } catch (...) {
            // A failure of the spool also has to reset the statement, or the unfinished read would
            // stay open on the table files.
            stmt_.reset();
            throw;
        }
    }

private:
    mutable sqlite::Statement stmt_;
};

// Loads many rows into one table through a single prepared INSERT, inside a transaction that the
// constructor begins. Without a successful commit the destructor rolls the rows back. SQLite
// transactions do not nest, so BEGIN fails while another one is open on the connection.
class SqliteBulkLoad : public BulkEngine {
public:
    SqliteBulkLoad(SqliteEngine& engine, const TableDef& def)
        : c_(engine.connection())
        , def_(def) {
        // Attached before BEGIN, so that the checks and the ATTACH itself run outside the load's
        // transaction; the schema name is also needed for the INSERT text.
        schema_ = engine.attach(def_);
        QStringList columns, params;
        const QList<FieldDef> fields = def_.storedFields();
        for (int i = 0; i < fields.size(); ++i) {
            columns << tableschema::quoted(fields[i].name);
            // Parameter numbers follow the order of storedFields, so add must be given its values
            // in that same order.
            params << QStringLiteral("?%1").arg(i + 1);
        }
        try {
            c_.exec(QStringLiteral("BEGIN"));
            open_ = true;
            insert_ =
                std::make_unique<sqlite::Statement>(c_, QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                                                            .arg(schema_, tableschema::quoted(def_.fileName),
                                                                 columns.join(u','), params.join(u',')));
        } catch (const sqlite::Failure& f) {
            throw failure(f);
        }
    }
    // The statement goes before the rollback. A failing ROLLBACK is swallowed, because an
    // exception must not leave a destructor.
    ~SqliteBulkLoad() override {
        insert_.reset();
        if (open_) {
            try {
                c_.exec(QStringLiteral("ROLLBACK"));
            } catch (const sqlite::Failure&) {
            }
        }
    }
    // Returns false when a constraint turns the row down, which by SQLite's default undoes that
    // one INSERT and leaves the transaction and the earlier rows in place. Other failures of the
    // step are thrown. Dates are bound as ISO text.
    bool add(const QVariantList& values) override {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            insert_->bind(i + 1,
                          v.typeId() == QMetaType::QDate ? QVariant(dateformat::isoText(v.toDate())) : v);
        }
        try {
            insert_->step();
            insert_->reset();
            return true;
        } catch (const sqlite::Failure& f) {
            insert_->reset();
            if ((f.code & 0xFF) == SQLITE_CONSTRAINT) return false;
            throw failure(f);
        }
    }
    // Sets the counter SQLite keeps for AUTOINCREMENT, which holds the last number used, hence
    // next - 1. With next = 101 a stored 40 becomes 100, while a stored 150 stays, as max never
    // lets the counter go back to numbers already given out.
    void keepNextAutoIncrement(qint64 next) override {
        if (!def_.autoIncKey() || next <= 1) return;
        try {
            const QString seq = schema_ + QStringLiteral(".sqlite_sequence");
            sqlite::Statement update(
                c_, QStringLiteral("UPDATE %1 SET seq = max(seq, ?1) WHERE name = ?2").arg(seq));
            update.bind(1, next - 1);
            update.bind(2, def_.fileName);
            update.step();
            // SQLite adds the table's counter row at the first insert, so an empty table may have
            // none. An UPDATE that leaves the value as it was still counts as one change, so no
            // second row is added for a table that has one.
            if (c_.changes() == 0) {
                sqlite::Statement add(c_,
                                      QStringLiteral("INSERT INTO %1 (name, seq) VALUES (?2, ?1)").arg(seq));
                add.bind(1, next - 1);
                add.bind(2, def_.fileName);
                add.step();
            }
        } catch (const sqlite::Failure& f) {
            throw failure(f);
        }
    }
    // Drops the INSERT first, so no add may follow. open_ is cleared only after COMMIT succeeds;
    // if it fails, the destructor still rolls back.
    void commit() override {
        insert_.reset();
        try {
            c_.exec(QStringLiteral("COMMIT"));
            open_ = false;
        } catch (const sqlite::Failure& f) {
            throw failure(f);
        }
    }

private:
    sqlite::Connection& c_;
    TableDef def_;
    QString schema_;
    std::unique_ptr<sqlite::Statement> insert_;
    bool open_ = false;
};

} // namespace

// Gives SqliteTable the same sorting of failures that the classes above use.
EngineFailure sqliteFailure(const sqlite::Failure& f) {
    return failure(f);
}

SqliteEngine::SqliteEngine(const QString& folder, bool readOnly)
    : folder_(folder)
    , readOnly_(readOnly) {
    const QString shown = QDir::toNativeSeparators(folder_);
    using tablefile::Right;
    refuse(tablefile::missingRight(folder_, true, Right::Read));
    // Every save writes its journal beside the table: a folder without the right to write would let the
    // program start and then refuse every record.
    if (!readOnly_) refuse(tablefile::missingRight(folder_, true, Right::Write));
    if (upgrade::unfinished(folder_)) {
        // While an upgrade or a restore works the folder holds its copies too: it is to be waited for,
        // not run again.
        const QString running = maintenanceRunning();
        throw DbError(running.isEmpty() ? tablefile::upgradeUnfinished(shown) : running);
    }
    // Asked once for the folder; attach then applies this mode to each file it opens for writing.
    journal_ = journalmode::forFolder(folder_);
    connection_ = std::make_unique<sqlite::Connection>(QStringLiteral(":memory:"));
    // SQLite keeps collations per connection, so this comes before any statement that could name
    // one is prepared.
    collation::registerOn(connection_->handle());
    waiting::install(connection_->handle());
}

// Tables, queries and bulk loads hold statements that refer to this connection, so they must be
// gone before the engine is.
SqliteEngine::~SqliteEngine() {
    // The storage engine's locks must go before the lock files close: closing another descriptor of a
    // file drops every POSIX lock this process holds on it; the statements go before the connection.
    for (auto& [name, table] : attached_)
        table.dataVersion.reset();
    connection_.reset();
    attached_.clear();
}

// The table must have been attached, otherwise at() throws std::out_of_range. The locks are null
// for a file this user may not write, which attach lets through only on a read-only engine.
FileLocks& SqliteEngine::locks(const QString& fileName) {
    const Attached& table = attached_.at(fileName.toLower());
    if (!table.locks)
        throw DbError(QStringLiteral("Таблица «%1» открыта только для чтения").arg(table.def.fileName));
    return *table.locks;
}

// A repeated call returns the recorded schema without checking again. The file is recorded only
// after all checks pass, so one that failed is examined afresh next time.
QString SqliteEngine::attach(const TableDef& def) {
    const QString key = def.fileName.toLower();
    if (auto it = attached_.find(key); it != attached_.end()) return it->second.schema;

    const QString path = tablefile::find(folder_, def.fileName);
    const QString shown = QDir::toNativeSeparators(QDir(folder_).filePath(def.fileName));
    // When the very first table is missing and the folder holds no tables at all, the folder
    // itself is the likely mistake, so the message is about it and not about one file.
    if (path.isEmpty() && attached_.empty() && !tablefile::holdsTables(folder_))
        throw DbError(tablefile::noBase(folder_, true));
    if (path.isEmpty())
        throw DbError(QStringLiteral("Не найден файл таблицы «%1» в папке «%2»")
                          .arg(def.fileName, QDir::toNativeSeparators(folder_)));
    using tablefile::Right;
    refuse(tablefile::missingRight(path, false, Right::Read));
    const bool writable = tablefile::missingRight(path, false, Right::Write).isEmpty();
    if (!readOnly_ && !writable) refuse(tablefile::missingRight(path, false, Right::Write));
    const tablefile::Kind kind = tablefile::inspect(path, def.fileName);
    if (kind != tablefile::Kind::Ours) throw DbError(tablefile::problem(kind, shown));

    // Shared like any open table, so that no upgrade rebuilds the file under this copy. The locks need the
    // file open for writing: a file this user may not write (a backup on read-only media) is only read,
    // without them.
    std::unique_ptr<FileLocks> locks;
    if (writable) {
        locks = std::make_unique<FileLocks>(path);
        if (!locks->shareTable()) {
            const QString running = maintenanceRunning();
            throw DbError(running.isEmpty() ? tablefile::inMaintenance(shown) : running);
        }
    }

    // Entries are added only on success and stay until the engine is destroyed, so the size gives
    // an unused name: t0 for the first file, t1 for the second.
    const QString schema = QStringLiteral("t%1").arg(attached_.size());
    auto engineProblem = [&](const sqlite::Failure& f) {
        switch (f.code & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return DbError(tablefile::malformed(shown));
        case SQLITE_BUSY:
            return DbError(tablefile::busy(shown));
        }
        return DbError(QStringLiteral("Не удалось открыть таблицу «%1»: %2").arg(shown, f.message));
    };
    try {
        // Before the file is attached: a file leaves the log only while no connection holds it. A folder
        // only read keeps the mode its files have.
        if (!readOnly_) journalmode::choose(path, journal_, def.layout);
        sqlite::Statement attachStmt(*connection_, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema));
        attachStmt.bind(1, journalmode::openUri(path, !readOnly_ || writable));
        attachStmt.step();
    } catch (const sqlite::Failure& f) {
        throw engineProblem(f);
    }
    // Used after a failed check. Its own failure is swallowed so that the caller sees the first
    // error.
    auto detach = [&] {
        try {
            connection_->exec(QStringLiteral("DETACH DATABASE %1").arg(schema));
        } catch (const sqlite::Failure&) {
        }
    };
    try {
        sqlite::Statement id(*connection_, QStringLiteral("PRAGMA %1.application_id").arg(schema));
        if (!id.step() || id.columnInt(0) != tableschema::applicationId)
            throw DbError(tablefile::problem(tablefile::Kind::OtherDatabase, shown));
        // The layout number is kept in user_version and must match exactly: with def.layout 5, a
        // file at 4 is reported as older and one at 6 as newer.
        sqlite::Statement version(*connection_, QStringLiteral("PRAGMA %1.user_version").arg(schema));
        const int found = version.step() ? int(version.columnInt(0)) : 0;
        if (found < def.layout) throw DbError(tablefile::olderLayout(shown, found, def.layout));
        if (found > def.layout) throw DbError(tablefile::newerLayout(shown, found, def.layout));
        QStringList columns;
        sqlite::Statement info(
            *connection_,
            QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(schema, tableschema::quoted(def.fileName)));
        while (info.step())
            columns << info.column(1).toString().toLower();
        if (columns.isEmpty()) throw DbError(tablefile::notThisTable(shown, def.fileName));
        for (const FieldDef& f : def.storedFields())
            if (!columns.contains(f.name.toLower())) throw DbError(tablefile::missingField(shown, f.name));
        // Last, once the file's journal mode is settled: each attached file has a setting of its own.
        sqlite::makeDurable(*connection_, QFileInfo(path).absolutePath(), schema);
    } catch (const sqlite::Failure& f) {
        detach();
        throw engineProblem(f);
    } catch (...) {
        detach();
        throw;
    }
    Attached& attached = attached_[key];
    attached.def = def;
    attached.schema = schema;
    attached.locks = std::move(locks);
    return schema;
}

QString SqliteEngine::maintenanceRunning() const {
    return copiesatwork::maintenanceRunning(
        QStringLiteral("в папке «%1»").arg(QDir::toNativeSeparators(folder_)),
        copyregister::working(folder_));
}

// attach runs before the table is constructed, so its statements can name the schema and
// lockRecord finds the entry in attached_.
std::unique_ptr<TableEngine> SqliteEngine::openTable(const TableDef& def) {
    return std::make_unique<SqliteTable>(*this, def, attach(def));
}

// Compiles the text at once, so a syntax error or an unknown name is thrown here and not from run.
// The tables it names must have been attached before, through reach for example.
std::unique_ptr<QueryEngine> SqliteEngine::prepareQuery(const QString& sql) {
    try {
        return std::make_unique<SqliteQuery>(*connection_, sql);
    } catch (const sqlite::Failure& f) {
        throw failure(f);
    }
}

QStringList SqliteEngine::plan(const QString& sql) {
    QStringList steps;
    try {
        sqlite::Statement explain(*connection_, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        // Column 3 of EXPLAIN QUERY PLAN is the readable description of a step; the query itself
        // is not run.
        while (explain.step())
            steps << explain.column(3).toString();
    } catch (const sqlite::Failure& f) {
        throw failure(f);
    }
    return steps;
}

std::unique_ptr<BulkEngine> SqliteEngine::bulkLoad(const TableDef& def) {
    return std::make_unique<SqliteBulkLoad>(*this, def);
}

// The counter holds the last number used: 41 gives 42, and no row yet gives 1. Nothing is
// reserved, so another copy may take the number first.
qint64 SqliteEngine::nextNumber(const TableDef& def) {
    const QString schema = attach(def);
    try {
        sqlite::Statement seq(
            *connection_, QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name = ?1").arg(schema));
        seq.bind(1, def.fileName);
        return seq.step() ? seq.columnInt(0) + 1 : 1;
    } catch (const sqlite::Failure& f) {
        throw DbError(QStringLiteral("Ошибка чтения таблицы «%1»: %2").arg(def.fileName, f.message));
    }
}

// SQLite switches autocommit off from BEGIN to COMMIT or ROLLBACK, so 0 means that a transaction
// is open, whoever began it.
bool SqliteEngine::inTransaction() const {
    return sqlite3_get_autocommit(connection_->handle()) == 0;
}

// Returns a number that moves on when the table may have changed, so a caller can compare it with
// the one it kept. The statement is prepared once per table and reset after each use, so that no
// read stays open.
std::optional<qint64> SqliteEngine::changeMark(const TableDef& def) {
    attach(def);
    Attached& a = attached_.at(def.fileName.toLower());
    try {
        if (!a.dataVersion)
            a.dataVersion = std::make_unique<sqlite::Statement>(
                *connection_, QStringLiteral("PRAGMA %1.data_version").arg(a.schema));
        // The data version is the file's own, read at the start of a read (so the log's newest commit
        // counts in WAL mode); this connection's writes leave it as it was. Those are told by the count of
        // rows it has changed in any file: a save elsewhere moves every mark on, and costs the kept lists
        // no more than a read of each at their next look-up.
        a.dataVersion->step();
        const qint64 version = a.dataVersion->columnInt(0);
        a.dataVersion->reset();
        const qint64 own = sqlite3_total_changes64(connection_->handle());
        // Both remembered values start at -1, which no count of changes equals, so the first call
        // returns 1. Calls with nothing changed in between return the same mark.
        if (version != a.version || own != a.ownChanges) {
            a.version = version;
            a.ownChanges = own;
            ++a.mark;
        }
        return a.mark;
    } catch (const sqlite::Failure& f) {
        if (a.dataVersion) a.dataVersion->reset();
        throw failure(f);
    }
}
