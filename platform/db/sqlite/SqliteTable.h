#pragma once
// One table file opened for a dataset: each move is one prepared statement on the index's key columns
// and the row id (a keyset, prepared once per index), each write one statement.

#include "Engine.h"

#include <map>

class SqliteEngine;
namespace sqlite {
class Statement;
}

class SqliteTable : public TableEngine {
public:
    SqliteTable(SqliteEngine& engine, const TableDef& def, const QString& schema);
    ~SqliteTable() override;

    void useIndex(const QString& index) override;
    std::vector<Record> rows(const Record* from, int count, bool forward) override;
    bool row(qint64 rowid, Record& out) override;
    bool nearest(const QString& text, Record& out) override;
    bool locate(int field, const QVariant& value, Record& out) override;
    qint64 count() override;
    bool numbered() const override { return numbered_; }
    bool lockRecord(qint64 rowid) override;
    void unlockRecord(qint64 rowid) override;
    void beginWrite() override;
    void commitWrite() override;
    void rollbackWrite() noexcept override;
    qint64 insert(const Record& record) override;
    bool update(const Record& record) override;
    void erase(qint64 rowid) override;

private:
    struct Statements;
    void readColumns(const sqlite::Statement& stmt, Record& out) const;
    std::vector<Record> fetchRows(sqlite::Statement& stmt, int count);
    bool fetch(sqlite::Statement& stmt, Record& out);
    QString selectColumns() const;

    SqliteEngine& engine_;
    TableDef def_;
    QString schemaTable_;    // schema-qualified table name
    QStringList keyColumns_; // of the current index, without the row id
    bool numbered_ = false;
    bool ownWrite_ = false;                                  // this table began the connection's transaction
    Statements* stmts_ = nullptr;                            // of the current index
    std::map<QString, std::unique_ptr<Statements>> cursors_; // by index name in lower case
};
