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
    // when the table's primary index already holds the record's key; other failures throw DbError. A text
    // holding the character of code 0, which a field refuses and the server cannot store, is stored with
    // a space in its place on either engine, and the record is named in changed().
    bool add(const QVariantList& values);
    // Each record whose text was changed so, as told to the administrator ("запись «12»: в поле Fabula
    // символ с кодом 0 заменён пробелом").
    const QStringList& changed() const { return changed_; }
    // The autoincrement field's next value is at least `next` from now on.
    void keepNextAutoIncrement(qint64 next);
    void commit();

private:
    TableDef def_;
    std::unique_ptr<BulkEngine> engine_;
    QStringList changed_;
    qint64 added_ = 0;
};
