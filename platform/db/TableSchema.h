#pragma once
// The SQL that makes a table file of a definition: the table with a key column for every field that an
// index orders by, its primary index and its named indexes. The creation of a new file and the upgrade of
// an old one both build from here, so a file of the current layout looks the same however it was made.

#include "TableDef.h"

namespace tableschema {

inline constexpr int applicationId = 0x56454430; // "VED0": a table file of ours

// A double-quoted SQL identifier of a name.
QString quoted(const QString& name);
// The generated column that a field's index orders by (blank as an empty text, in the key collation).
QString keyColumn(const QString& field);
// Whether the table holds a record-number column of its own (the definition's identity column).
bool ownIdentity(const TableDef& def);
// Fields that have a key column, in the order of their columns.
QStringList keyFields(const TableDef& def);

QString primaryIndexName(const TableDef& def); // empty when the table orders by its record number
QString indexName(const TableDef& def, const IndexDef& index);

// CREATE TABLE for the definition under `tableName` (the file name but while it is being rebuilt).
QString createTable(const TableDef& def, const QString& tableName);
// CREATE INDEX statements of the primary, the named and the value indexes, on the table named as its file.
QStringList createIndexes(const TableDef& def);

} // namespace tableschema
