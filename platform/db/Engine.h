#pragma once
// What the datasets ask of the engine that holds the tables. Table, Query and BulkLoad keep every rule of
// the operations and every message; an engine only reads, writes and locks. Each call is one statement,
// prepared once, so a move is one step of the engine whatever the size of the table, and a screen of
// records or a group of them read ahead is one statement too.

#include "Dataset.h"
#include "TableDef.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ResultSpool;

// A failure of the engine, told apart only as much as the messages above the seam need.
struct EngineFailure {
    enum class Kind {
        Busy,         // another copy holds what was needed longer than the wait allows
        KeyViolation, // the primary index already holds the key
        Locked,       // the record's lock, lost with the link to the server, was taken by another copy
        Other,
    };
    Kind kind = Kind::Other;
    QString detail; // the engine's own words, in Russian where they name a thing
};

// A field's value as the engines store it: dates as ISO text, numbers as numbers, the rest as text.
QVariant storedForm(FieldType type, const QVariant& value);

// One open table. Records carry values as a dataset holds them (QString, QDate, qint64, or null) and their
// key on the current index, in the engine's own form: a move from a record reads only its key and row id.
class TableEngine {
public:
    virtual ~TableEngine() = default;

    // Moves on the index from now on; its statements are prepared the first time.
    virtual void useIndex(const QString& index) = 0;
    // Up to `count` records after (or before) `from` in the current order; from the first (or the last)
    // record when `from` is null.
    virtual std::vector<Record> rows(const Record* from, int count, bool forward) = 0;
    virtual bool row(qint64 rowid, Record& out) = 0;
    // The first record whose first index field is at or after the text in the key collation (on a table
    // ordered by its row id: at or after the number the text holds).
    virtual bool nearest(const QString& text, Record& out) = 0;
    // The first record in the current order whose field equals the value.
    virtual bool locate(int field, const QVariant& value, Record& out) = 0;
    virtual qint64 count() = 0;
    // Whether a row id is the record's own number, never given to another record.
    virtual bool numbered() const = 0;

    // The record locks between copies; they die with the copy that holds them.
    virtual bool lockRecord(qint64 rowid) = 0;
    virtual void unlockRecord(qint64 rowid) = 0;

    // A write with its re-read is one transaction (or part of one already open, as a bulk load's).
    virtual void beginWrite() = 0;
    virtual void commitWrite() = 0;
    // Commits, then frees the record's lock: never before the commit, or another copy could lock the record
    // and read it as it stood before this write. An engine may do both in one step.
    virtual void commitAndUnlock(qint64 rowid) {
        commitWrite();
        unlockRecord(rowid);
    }
    virtual void rollbackWrite() noexcept = 0;
    virtual qint64 insert(const Record& record) = 0; // returns the new row id
    virtual bool update(const Record& record) = 0;   // false when no row has the record's id
    virtual void erase(qint64 rowid) = 0;
};

// One prepared query text; parameters numbered from 1.
class QueryEngine {
public:
    virtual ~QueryEngine() = default;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The name of each parameter, without its prefix ("D" for ":D").
    virtual QStringList parameterNames() const = 0;
    virtual void bind(int index, const QVariant& value) = 0;
    // Runs the text to its end into the spool, every value but the numbers of `types` as text.
    virtual void run(ResultSpool& rows, const QList<FieldDef>& types) = 0;
};

// Filling one new table in one transaction; rolled back unless committed.
class BulkEngine {
public:
    virtual ~BulkEngine() = default;
    virtual bool add(const QVariantList& values) = 0; // false when the key is already there
    virtual void keepNextAutoIncrement(qint64 next) = 0;
    virtual void commit() = 0;
};

// The engine of one database folder: its tables are opened, queried and filled through it.
class Engine {
public:
    virtual ~Engine() = default;
    // Checks that the table is there, of the definition's layout, and not held for maintenance; throws
    // DbError naming it otherwise.
    virtual std::unique_ptr<TableEngine> openTable(const TableDef& def) = 0;
    // Makes the tables a query text names reachable under their file names.
    virtual void reach(const TableDef& def) = 0;
    virtual std::unique_ptr<QueryEngine> prepareQuery(const QString& sql) = 0;
    // The engine's plan for a query text, one line a step.
    virtual QStringList plan(const QString& sql) = 0;
    virtual std::unique_ptr<BulkEngine> bulkLoad(const TableDef& def) = 0;
    // The number a table numbered by its key gives its next record: past every number it has given.
    virtual qint64 nextNumber(const TableDef& def) = 0;
    // Whether a transaction is open on the engine's connection (a bulk load, a copy, a snapshot): a
    // query run meanwhile must read inside it.
    virtual bool inTransaction() const = 0;
    // A mark of the table's changes as this copy has been told of them: it moves on whenever any copy,
    // this one included, has changed the table (on the server: the changes whose notice has come, which
    // is every change committed before this copy's last answer), asked without a round trip once the
    // session listens for them. None when the engine cannot tell of every change: the table is then read
    // at each look-up.
    virtual std::optional<qint64> changeMark(const TableDef& def) = 0;
};
