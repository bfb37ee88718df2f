#pragma once
// A folder's tables read and changed behind the program's back, whichever engine holds them: the table
// files through the stock engine, the server's tables through a connection of their own. The tests' way
// to damage a table, look into it, or see that nothing at all changed.

#include "CopyRegister.h"
#include "PgConnection.h"
#include "RawSqlite.h"
#include "ServerConf.h"
#include "SqlText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

namespace raw {

inline std::optional<QString> server(const QString& folder) {
    return pg::readServerConf(folder);
}

// The rows of a statement on the server, their columns joined by '|'.
inline QStringList serverRows(const QString& conninfo, const QString& sql) {
    pg::Connection c(conninfo);
    const pg::Result r = c.exec(sql);
    QStringList rows;
    for (int i = 0; i < r.rows(); ++i) {
        QStringList values;
        for (int k = 0; k < r.columns(); ++k)
            values << r.text(i, k);
        rows << values.join(u'|');
    }
    return rows;
}

// The first column of every row of a statement in the table files' dialect, run on the table file
// `table` or on the server (translated as the stored query texts are).
inline QStringList column(const QString& folder, const QString& table, const QString& sql) {
    if (const auto conninfo = server(folder)) return serverRows(*conninfo, pg::fromSqlite(sql).text);
    return rawColumn(QDir(folder).filePath(table), sql);
}

// The columns of each index of the table, in order, lower case and joined by ',' (the table files' and
// the server's indexes name the same columns), sorted.
inline QStringList indexColumns(const QString& folder, const QString& table) {
    QStringList found;
    if (const auto conninfo = server(folder))
        found = serverRows(
            *conninfo, QStringLiteral("SELECT (SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM "
                                      "unnest(i.indkey::int2[]) WITH ORDINALITY k(n, o) JOIN pg_attribute a "
                                      "ON a.attrelid = i.indrelid AND a.attnum = k.n) FROM pg_index i WHERE "
                                      "i.indrelid = '%1'::regclass AND NOT i.indisprimary")
                           .arg(pg::fromSqlite(u'"' + table + u'"').text));
    else
        found = rawColumn(
            QDir(folder).filePath(table),
            QStringLiteral("SELECT (SELECT group_concat(name) FROM (SELECT name FROM "
                           "pragma_index_info(l.name) ORDER BY seqno)) FROM pragma_index_list('%1') l")
                .arg(table));
    for (QString& f : found)
        f = f.toLower();
    found.sort();
    return found;
}

// Drops the index of the table whose first column is `first` (case aside).
inline void dropIndex(const QString& folder, const QString& table, const QString& first) {
    const auto conninfo = server(folder);
    const QStringList names =
        conninfo ? serverRows(
                       *conninfo,
                       QStringLiteral("SELECT i.indexrelid::regclass::text FROM pg_index i JOIN pg_attribute "
                                      "a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] WHERE "
                                      "i.indrelid = '%1'::regclass AND a.attname = lower('%2')")
                           .arg(pg::fromSqlite(u'"' + table + u'"').text, first))
                 : rawColumn(
                       QDir(folder).filePath(table),
                       QStringLiteral("SELECT '\"' || l.name || '\"' FROM pragma_index_list('%1') l WHERE "
                                      "(SELECT lower(name) FROM pragma_index_info(l.name) WHERE seqno = 0) = "
                                      "lower('%2')")
                           .arg(table, first));
    QVERIFY2(names.size() == 1, qPrintable(names.join(u',')));
    if (conninfo)
        pg::Connection(*conninfo).exec(QStringLiteral("DROP INDEX ") + names.first());
    else
        rawColumn(QDir(folder).filePath(table), QStringLiteral("DROP INDEX ") + names.first());
}

// Everything the folder's tables hold, in a form two of which are equal only when nothing changed: every
// file under the folder with a digest of its bytes (the register of copies aside); on a server, besides
// server.conf, every table's columns, indexes and rows, and the register of the tables.
inline QStringList snapshot(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The register of the copies at work is no part of the base: who opened it, not what it holds.
        if (it.fileName() == QLatin1String(copyregister::fileName)) continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out << QDir(folder).relativeFilePath(path) + u' ' +
                   QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
    }
    if (const auto conninfo = server(folder)) {
        out << serverRows(*conninfo, QStringLiteral("SELECT table_name, column_name, data_type, is_nullable, "
                                                    "generation_expression FROM information_schema.columns "
                                                    "WHERE table_schema = current_schema() ORDER BY 1, 2"));
        out << serverRows(*conninfo, QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = "
                                                    "current_schema() ORDER BY 1"));
        for (const QString& table : serverRows(
                 *conninfo, QStringLiteral("SELECT quote_ident(table_name) FROM information_schema.tables "
                                           "WHERE table_schema = current_schema() ORDER BY 1")))
            for (const QString& row :
                 serverRows(*conninfo, QStringLiteral("SELECT t::text FROM %1 t").arg(table)))
                out << table + QStringLiteral(": ") + row;
    }
    out.sort();
    return out;
}

} // namespace raw
