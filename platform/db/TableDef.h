#pragma once
// What a table file holds: its fields in declared order, its primary index and its named indexes.

#include <QList>
#include <QString>
#include <QStringList>

enum class FieldType { String, Date, Memo, AutoInc };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters for strings, the part held in the record for memos
    QString editMask;
};

struct IndexDef {
    QString name;
    QStringList fields;
};

struct TableDef {
    QString fileName;
    QList<FieldDef> fields;     // what the dataset declares, in order
    QList<FieldDef> undeclared; // kept in the file, never read or written by the dataset
    // Fields of the primary index; empty for a table without one. A single autoincrement field is the
    // record's own number and orders the table by itself.
    QStringList primaryKey;
    QList<IndexDef> indexes;
    // Indexes on the stored values themselves, as the control queries compare them (Control<=:D,
    // Isp=:I): the engine answers those conditions from them; no dataset orders by them.
    QList<IndexDef> valueIndexes;
    // The layout version the table file carries (see Upgrade.h): a file of another version is not opened.
    int layout = 1;
    // The column of each record's own number, which is never given to another record, so that record locks
    // and re-reads find the record shown and no other. A table whose key is one autoincrement field is
    // numbered by that key; every other table file is made with this column, and the upgrade adds it
    // to a file without it. Such a file is still opened: it is numbered by the engine's row id alone, which
    // a deleted last record hands on to the next insert, so a re-read there also compares the key.
    QString identityColumn = QStringLiteral("_id");
    // A short reference list: each copy keeps its rows and answers look-ups from them while the engine
    // tells of no change to the table by any copy (KeptRows).
    bool kept = false;

    const FieldDef* find(const QString& name) const;
    bool autoIncKey() const;
    // The fields the table is ordered by on an index ("" the primary), in order, without the row id that
    // ends every order: a named index's own fields, then the primary key's (none for a table numbered by
    // its key).
    QStringList orderFields(const QString& index) const;
    // False for a table ordered by its row id alone (a numbered key, or no primary index).
    bool ordered(const QString& index) const { return !index.isEmpty() || !primaryKey.isEmpty(); }
    QList<FieldDef> storedFields() const { return fields + undeclared; }
};
