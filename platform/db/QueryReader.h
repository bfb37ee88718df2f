#pragma once
// A query's result read to its end by a thread of its own, on a connection of its own to the same tables,
// into a spool (inside a transaction of the database's own connection: there and at once): the dataset shows
// the first rows as soon as they are read, a register draws its first page while the rest comes in, and no
// statement of the clerk's own connection stays open while they look at the result.

#include "ResultSpool.h"
#include "TableDef.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <thread>

class Database;

class QueryReader {
public:
    struct Text {
        QString sql;
        QList<TableDef> tables;             // made reachable before the text is prepared
        QList<QPair<int, QVariant>> values; // each parameter's value by its number
        QList<FieldDef> types;              // the result's fields
    };

    // Starts reading; the rows come into rows() from now on.
    QueryReader(Database& database, Text text);
    // Tells the reading to stop at its next row and waits for it.
    ~QueryReader();
    QueryReader(const QueryReader&) = delete;
    QueryReader& operator=(const QueryReader&) = delete;

    const ResultSpool& rows() const { return rows_; }

private:
    void read();
    void readOn(Database& database);
    // What went wrong in `read`, as the clerk is told it; empty when nothing did.
    template <class F> static QString failureOf(F&& read);

    Database& database_;
    Text text_;
    ResultSpool rows_;
    std::thread thread_;
};
