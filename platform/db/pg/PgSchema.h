#pragma once
// The tables of a database on the server, made from the same definitions as the table files. Names are
// the file's and the fields' in lower case ("j3.db", "nom"), as the stored query texts reach them once
// translated. Every text field an index orders by has a bytea key column beside it, written by the client
// from collation::sortKey (blank as empty text), whose plain byte order is the key collation; dates are
// ordered as their ISO text. The register vedomir_tables holds each table's number (the first key of its
// advisory locks, the same for every copy) and layout version.

#include "PgParams.h"
#include "TableDef.h"

#include <QStringList>
#include <QVariant>
#include <map>

namespace pg {

class Connection;

namespace schema {

inline constexpr const char* registerTable = "vedomir_tables";

QString table(const TableDef& def);       // the quoted table name
QString column(const QString& field);     // the quoted column of a field
QString keyColumn(const QString& field);  // the quoted key column of a field
QString rowidColumn(const TableDef& def); // the record's own number: the numbered key or the identity
// Whether the field's key column is bytes written by the client (a text) or made by the server (a date).
bool clientKey(const TableDef& def, const QString& field);
// Whether the order of an index ends with the row id: when its fields are not the primary key's or more.
bool orderEndsWithRowid(const TableDef& def);

// The columns and values of an INSERT of the fields: each field's parameter, then the client's key columns
// (their parameters last); the numbered key takes the next number where its value is NULL.
struct RowInsert {
    QString columns, values;
    std::vector<Type> types;
    QStringList keyFields;
};
RowInsert rowInsert(const TableDef& def, const QList<FieldDef>& fields);
// The parameters of one such row, the values in the fields' order as a dataset holds them.
void bindRow(Params& params, const RowInsert& insert, const QList<FieldDef>& fields,
             const QVariantList& values);
// Adds the value of a field as the server stores it.
void bindValue(Params& params, FieldType type, const QVariant& value);
// The client's key of a text as the key column holds it (blank as empty text).
QByteArray key(const QVariant& stored);

// The group role of the database's clerks: the database's name followed by "_clerks". The tables are
// granted to it; the administrator gives it to each clerk's own login role.
QString clerks(const Connection& connection);
// Why the connection's role cannot work with the tables: the message naming the role, the group and the
// server when the role is not in the group of clerks (nor the server's superuser); empty when it is.
QString outsider(Connection& connection);
// Grants the group of clerks (made when the server has none) every right the program needs: the schema,
// every table of the definitions with its sequence, and the register (read only: tables are made and
// changed by the administrator's tool). Throws DbError naming the server when the group cannot be made.
// The database itself is closed to every other role of the server: CONNECT and TEMPORARY taken from PUBLIC,
// CONNECT given to the group (so that no role outside it can connect and take the tables' open lock or a
// record's lock). Only the database's owner may do this: any other role is refused before anything is
// changed (mustOwn). A restore of a backup gives its tables the same way.
void grant(Connection& connection, const QList<TableDef>& defs);
// Throws DbError naming the role, the database and its owner when the connection's role does not own the
// database (nor is the server's superuser): create, copy, upgrade and restore are the owner's to run.
void mustOwn(Connection& connection);
// The message when any role of the server may connect to the database or make temporary tables in it
// (PUBLIC's default rights, or given back), advising the upgrade; empty when the database is closed.
QString openToAll(Connection& connection);
// The rights of those the group of clerks lacks on the table, the schema or the register: the message
// naming them (or the group, when the server has none) and advising the upgrade; empty when it holds all.
QString ungranted(Connection& connection, const TableDef& def);
// The column of a stored field and the key column of an index field, as CREATE TABLE and ALTER TABLE ADD
// COLUMN take them.
QString fieldColumn(const TableDef& def, const FieldDef& field);
QString keyColumnDefinition(const TableDef& def, const QString& field);
// The indexes of a table besides its primary key constraint: their quoted columns in order.
struct Index {
    QStringList columns;
    bool unique = false;
};
QList<Index> indexes(const TableDef& def);
QString createIndex(const TableDef& def, const Index& index);

// A table's entry in the register: the number of its locks and its layout. Throws DbError naming the
// server when the server holds no tables of the program, or not this one.
struct Registered {
    qint32 number = 0;
    int layout = 0;
};
Registered registered(Connection& connection, const TableDef& def);
// The message of a table the register does not hold.
QString missingTable(Connection& connection, const TableDef& def);
// Every table of the register with its columns, by the register's name (the file's in lower case), in one
// statement; the same failures as registered().
struct Catalogued {
    Registered registered;
    QStringList columns;
};
std::map<QString, Catalogued> catalogue(Connection& connection);

// The maintenance lock of a table for the transaction open on the connection (an upgrade's, a restore's):
// false while a copy has the table open or another maintenance run holds it.
bool lockForMaintenance(Connection& connection, qint32 number);
// Why the maintenance lock of the table was refused: the maintenance run that works on the database, to
// be waited for, or the copies that have it open.
QString heldBy(Connection& connection, const TableDef& def);

// The tables of the definitions in one transaction (or in the one open on the connection), refused (nothing
// made) when the server already holds any of them, and granted to the group of clerks (made when the
// server has none). Throws DbError naming the server.
void create(Connection& connection, const QList<TableDef>& defs);
// The names of those tables the server already holds.
QStringList existing(Connection& connection, const QList<TableDef>& defs);

} // namespace schema
} // namespace pg
