/*
 * Builds SQL text from a table definition and runs none of it. createTable lists the stored fields
 * and then a virtual key column for each field that keyFields finds; createIndexes orders by those
 * key columns, except for value indexes, which use the stored fields. Column and index names come
 * from shared helpers, so code that compares an existing file with its definition can ask for the
 * very names used at creation.
 */
#include "TableSchema.h"

#include "Collation.h"

namespace tableschema {
namespace {

// AutoInc needs exactly INTEGER: SQLite makes a primary key the row id, and accepts AUTOINCREMENT,
// under that type name alone.
QString columnType(FieldType type) {
    return type == FieldType::AutoInc ? QStringLiteral("INTEGER") : QStringLiteral("TEXT");
}

// Empty for a record-number key: the row id already orders such a table, so no primary index is
// made.
QStringList primaryColumns(const TableDef& def) {
    QStringList primary;
    if (!def.autoIncKey())
        for (const QString& f : def.primaryKey)
            primary << keyColumn(f);
    return primary;
}

} // namespace

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The upgrade's check spells the same "_key_" prefix itself, so the two must change together.
QString keyColumn(const QString& field) {
    return quoted("_key_" + field);
}

bool ownIdentity(const TableDef& def) {
    return !def.autoIncKey() && !def.identityColumn.isEmpty();
}

QStringList keyFields(const TableDef& def) {
    // Blank key values take part in the order as empty texts; the stored values stay NULL.
    QStringList fields = def.autoIncKey() ? QStringList() : def.primaryKey;
    // A field shared by indexes gets one column: key A,B with an index on B,C gives A,B,C.
    for (const IndexDef& index : def.indexes)
        for (const QString& f : index.fields)
            if (!fields.contains(f)) fields << f;
    return fields;
}

QString primaryIndexName(const TableDef& def) {
    return primaryColumns(def).isEmpty() ? QString() : def.fileName + QStringLiteral(".primary");
}

QString indexName(const TableDef& def, const IndexDef& index) {
    return def.fileName + u'.' + index.name;
}

QString createTable(const TableDef& def, const QString& tableName) {
    QStringList columns;
    const bool rowidKey = def.autoIncKey();
    for (const FieldDef& f : def.storedFields()) {
        QString column = quoted(f.name) + u' ' + columnType(f.type);
        if (rowidKey && f.name == def.primaryKey.first())
            column += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        columns << column;
    }
    // A number that only grows: the engine never hands a deleted record's number to a new one.
    if (ownIdentity(def))
        columns.prepend(quoted(def.identityColumn) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
    for (const QString& f : keyFields(def)) {
        // Date keys keep SQLite's default byte order.
        const FieldDef* field = def.find(f);
        QString collate = field && field->type == FieldType::Date
                              ? QString()
                              : QStringLiteral(" COLLATE ") + collation::name;
        columns << QStringLiteral("%1 TEXT%2 GENERATED ALWAYS AS (coalesce(%3,'')) VIRTUAL")
                       .arg(keyColumn(f), collate, quoted(f));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(tableName), columns.join(QStringLiteral(", ")));
}

QStringList createIndexes(const TableDef& def) {
    QStringList statements;
    const QStringList primary = primaryColumns(def);
    if (!primary.isEmpty())
        statements << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                          .arg(quoted(primaryIndexName(def)), quoted(def.fileName), primary.join(u','));
    for (const IndexDef& index : def.indexes) {
        QStringList cols;
        for (const QString& f : index.fields)
            cols << keyColumn(f);
        // The primary key settles ties between equal index values; for a record-number key nothing
        // is added.
        cols << primary;
        statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(quoted(indexName(def, index)), quoted(def.fileName), cols.join(u','));
    }
    for (const IndexDef& index : def.valueIndexes) {
        QStringList cols;
        for (const QString& f : index.fields)
            cols << quoted(f);
        statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(quoted(indexName(def, index)), quoted(def.fileName), cols.join(u','));
    }
    return statements;
}

} // namespace tableschema
