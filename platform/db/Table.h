#pragma once
// A dataset over one table of the database. Its cursor is the current record's key on the current index
// plus its row id; every move is one indexed statement of the engine, so a table of any size is never
// loaded to be navigated.

#include "Dataset.h"
#include "KeptRows.h"

#include <memory>
#include <vector>

class Database;
struct EngineFailure;
class TableEngine;

class Table : public Dataset {
    Q_OBJECT
public:
    Table(const QString& name, Database& database, const TableDef& def, QObject* parent = nullptr);
    ~Table() override;

    const TableDef& definition() const { return def_; }
    Database& database() const { return database_; }
    // "" is the primary index; switching settles the pending edit and keeps the current record.
    QString indexName() const { return index_; }
    void setIndexName(const QString& name);
    // Nearest-key search on the first field of the current index.
    void findNearest(const QString& text);
    bool locate(const QString& fieldName, const QVariant& value) override;
    // Settles the pending edit and makes the record of that row id current; false when it is gone.
    bool moveTo(qint64 rowid);
    qint64 recordCount();
    // Up to `count` records after (or before) `from` in the current order, for views that show a screen
    // of rows; from the first (or last) record when `from` is null. One statement reads them all.
    std::vector<Record> readRows(const Record* from, int count, bool forward);
    // A table walked forward record by record reads this many records at a time, each group with one
    // statement, and steps through them: a step costs no statement of its own (nor the taking and freeing
    // of the file's read lock, nor a round trip to the server), and what it shows is never older than its
    // group. As the walk goes on each group is twice the one before, up to largestGroup records (or the
    // first group, when that is larger): a long walk over a link of some milliseconds waits for few round
    // trips, while a short one reads little more than it shows. 1: each step reads its record.
    void setReadAhead(int records);
    static constexpr int largestGroup = 4096;

protected:
    void engineOpen() override;
    void engineClose() override;
    bool readFirst(Record& out) override;
    bool readLast(Record& out) override;
    bool readNext(const Record& from, Record& out) override;
    bool readPrior(const Record& from, Record& out) override;
    bool readAgain(const Record& record, Record& out) override;
    void lockRecord(const Record& record) override;
    void unlockRecord(const Record& record) override;
    qint64 storeNew(const Record& record) override;
    void storeChanged(const Record& record) override;
    void erase(const Record& record) override;
    void beginWrite() override;
    void commitWrite() override;
    void commitAndUnlock(const Record& record) override;
    void rollbackWrite() noexcept override;
    QString deletedText(const Record& record) const override;

private:
    bool sameRecord(const Record& shown, const Record& stored) const;
    // The record as the messages name it by its key: "«40 от 01.12.2026»", or "с пустым ключом".
    QString recordName(const Record& record) const;
    // Another copy holds the record so named.
    QString lockedText(const QString& record) const;
    [[noreturn]] void readFailed(const EngineFailure& f) const;
    [[noreturn]] void storeFailed(const EngineFailure& f, const QString& record) const;
    TableEngine& engine() const;
    // The engine's rows, read anew: the walk's group read ahead is given up.
    std::vector<Record> rows(const Record* from, int count, bool forward);
    bool oneRow(const Record* from, bool forward, Record& out);
    // The rows of a kept list, current as of the engine's change mark; none for any other table, or where
    // the engine cannot tell of every change.
    const std::vector<Record>* keptRows();

    Database& database_;
    TableDef def_;
    QString index_;
    std::unique_ptr<TableEngine> engine_; // while open
    int readAhead_ = 1;
    int group_ = 1;             // the records the walk's next group reads
    std::vector<Record> ahead_; // the group read ahead, served from aheadAt_ on while the walk follows on
    size_t aheadAt_ = 0;
    qint64 aheadFrom_ = 0; // the record served last
    KeptRows kept_;
};
