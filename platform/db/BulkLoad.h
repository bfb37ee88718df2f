#pragma once
// Filling a new table in one transaction, the way a base is brought across from old tables: a
// prepared insert per record instead of a post, and nothing kept unless the whole load is committed.

#include "TableDef.h"

#include <QVariant>
#include <memory>

class BulkEngine;
class Database;

class BulkLoad {
public:
    // Begins the load of the table `def` (every stored field, declared and undeclared, in the order
    // of def.storedFields()).
    BulkLoad(Database& database, const TableDef& def);
    ~BulkLoad(); // rolls back unless committed
    BulkLoad(const BulkLoad&) = delete;
    BulkLoad& operator=(const BulkLoad&) = delete;

    // Adds one record with values as a dataset holds them (QString, QDate, qint64, or null). Returns false
    // when the table's primary index already holds the record's key; other failures throw DbError.
    bool add(const QVariantList& values);
    // The autoincrement field's next value is at least `next` from now on.
    void keepNextAutoIncrement(qint64 next);
    void commit();

private:
    TableDef def_;
    std::unique_ptr<BulkEngine> engine_;
};
