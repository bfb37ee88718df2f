#pragma once
// A read-only dataset over the result of a parameterised SQL text, run as stored. The SQL reaches each
// table file of the folder under its file name.

#include "Dataset.h"

#include <QPair>
#include <QStringList>
#include <memory>

class Database;
class QueryEngine;
class QueryReader;

class Query : public Dataset {
    Q_OBJECT
public:
    Query(const QString& name, Database& database, QObject* parent = nullptr);
    ~Query() override;

    void setSql(const QStringList& lines);
    const QStringList& sql() const { return sql_; }
    QString sqlText() const { return sql_.join(u'\n'); }
    // Result fields declared in advance; without them the fields come from the result.
    void setFieldDefsDeclared(const QList<FieldDef>& defs) { declared_ = defs; }
    // The table files the text reads; they are made reachable when the query is prepared.
    void setTables(const QList<TableDef>& tables) { tables_ = tables; }

    bool readOnly() const override { return true; }
    void prepare();
    bool prepared() const { return stmt_ != nullptr; }
    QStringList paramNames() const;
    // Fails for a name the text does not have. Dates are bound as dates, texts as texts.
    void setParam(const QString& name, const QVariant& value);
    // Close, prepare, set every parameter by name, open. The statement runs once, to its end, on a thread
    // of its own; the query opens with the first row read, and a row further on waits until it is read.
    void run(const QList<QPair<QString, QVariant>>& params);
    // The engine's plan for the stored text (EXPLAIN QUERY PLAN put before it), one line a step: whether
    // the conditions are answered from an index or by reading the whole table.
    QStringList plan();
    // Rows of the open result, once it is read to its end; 0 when closed.
    qint64 recordCount() const;
    // The same without waiting: -1 while the rest of the result is being read.
    qint64 recordCountIfRead() const;

protected:
    void engineOpen() override;
    void engineClose() override;
    bool readFirst(Record& out) override;
    bool readLast(Record& out) override;
    bool readNext(const Record& from, Record& out) override;
    bool readPrior(const Record& from, Record& out) override;
    bool readAgain(const Record& record, Record& out) override;
    qint64 storeNew(const Record&) override { return 0; }
    void storeChanged(const Record&) override {}
    void erase(const Record&) override {}

private:
    bool readRow(qint64 index, Record& out);

    Database& database_;
    QStringList sql_;
    QList<FieldDef> declared_;
    QList<FieldDef> resultDefs_;
    QList<TableDef> tables_;
    std::unique_ptr<QueryEngine> stmt_;
    QList<QPair<int, QVariant>> bound_;   // the parameters' values by number, for the reader
    std::unique_ptr<QueryReader> reader_; // of the open result; a record's row id is its row number
};
