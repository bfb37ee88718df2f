#pragma once
// One table on the server opened for a dataset: each move is one prepared keyset statement on the
// index's key columns (and the row id where they do not order the table alone), one round trip; each
// write one prepared statement.

#include "Engine.h"
#include "PgSchema.h"
#include "PgStatement.h"

#include <map>
#include <optional>
#include <set>

namespace pg {

class PgEngine;

class PgTable : public TableEngine {
public:
    PgTable(PgEngine& engine, const TableDef& def, qint32 number);
    ~PgTable() override;

    // At the table's opening: the table's shared lock (kept while the copy works) and its first record,
    // kept for the dataset's first read, in one round trip. False when the lock is refused (the table is
    // held for maintenance).
    bool lockAndReadFirst();

    void useIndex(const QString& index) override;
    std::vector<Record> rows(const Record* from, int count, bool forward) override;
    bool row(qint64 rowid, Record& out) override;
    bool nearest(const QString& text, Record& out) override;
    bool locate(int field, const QVariant& value, Record& out) override;
    qint64 count() override;
    bool numbered() const override { return true; }
    bool lockRecord(qint64 rowid) override;
    void unlockRecord(qint64 rowid) override;
    void beginWrite() override;
    void commitWrite() override;
    void commitAndUnlock(qint64 rowid) override;
    void rollbackWrite() noexcept override;
    qint64 insert(const Record& record) override;
    bool update(const Record& record) override;
    void erase(qint64 rowid) override;

private:
    struct Move;
    struct Moves;
    struct Step {
        QString sql;
        Params params;
    };
    // Runs the move's statement, in one batch with what goes before it: the BEGIN of the table's own write
    // that it is the first statement of, its own preparation on its first run, and `lead` when given. The
    // answers of every step sent, the statement's last.
    std::vector<Result> runBatch(Move& move, const Params& params, const Step* lead);
    Result run(Move& move, const Params& params);
    // The row a write's statement gave back (its RETURNING), kept as the write's re-read.
    void keepWritten(const Result& result);
    // Before each operation: after a lost link made anew, the statements prepared again and the records
    // this table had locked locked again (one another copy holds now, or took and changed meanwhile, is
    // refused at its save).
    void live();
    // Tries the record's lock; with it, the version of the stored row (its xmin; empty: no such row).
    std::pair<bool, QString> lockWithVersion(qint64 rowid);
    // Throws the engine's Locked failure when the record's lock was lost to another copy.
    void checkHeld(qint64 rowid) const;
    bool fetch(Result result, Record& out);
    void readRow(const Result& result, int row, Record& out) const;
    Params keyParams(const Record& from) const;
    QString selectColumns() const;
    QString orderBy(bool descending) const;

    PgEngine& engine_;
    TableDef def_;
    qint32 number_;
    QString table_, rowid_;
    QStringList keyFields_;  // of the current index
    QStringList keyColumns_; // of the current index, with the row id where it ends the order
    QStringList clientKeys_; // the fields of the table whose key column the client writes
    bool ownWrite_ = false;
    bool beginPending_ = false;     // the own write's BEGIN not sent yet: it goes with the first statement
    std::optional<Record> written_; // the record as the open write stored it
    std::optional<std::vector<Record>> opened_; // the first record read at the opening, until read
    QString index_;
    int generation_ = 0;
    std::map<qint64, QString> locked_; // the records locked, with the version each had then
    std::set<qint64> lockLost_;
    Moves* moves_ = nullptr;
    std::map<QString, std::unique_ptr<Moves>> cursors_; // by index name in lower case
    schema::RowInsert row_;
};

} // namespace pg
