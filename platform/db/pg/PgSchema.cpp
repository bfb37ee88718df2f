/*
 * Maps the program's table definitions onto PostgreSQL: names, columns, indexes, rights, and the
 * register that gives each table a number and a layout. Beside the stored fields a table has key
 * columns that carry its sort order; rowInsert() lays out an insert that fills them and bindRow()
 * supplies the parameters in that same order. create() builds everything in one transaction and
 * ends with grant(), which ungranted() and openToAll() check afterwards. registered() and
 * catalogue() read the register back through one helper that words a missing or forbidden register
 * for the user.
 */
#include "PgSchema.h"

#include "DbError.h"
#include "Engine.h"
#include "PgChangeNotice.h"
#include "PgConnectFailure.h"
#include "PgConnection.h"
#include "PgError.h"
#include "PgKeyFunction.h"
#include "PgSessions.h"
#include "PgTransaction.h"
#include "SortKey.h"
#include "TableFile.h"
#include "TableSchema.h"

#include <optional>

namespace pg::schema {

// Lower case matters because a quoted name is case-sensitive on the server; the register keeps its
// names in the same lower case.
QString table(const TableDef& def) {
    return tableschema::quoted(def.fileName.toLower());
}

QString column(const QString& field) {
    return tableschema::quoted(field.toLower());
}

QString keyColumn(const QString& field) {
    return tableschema::quoted(QStringLiteral("_key_") + field.toLower());
}

namespace {

// The bare name, unquoted: pg_get_serial_sequence takes its column argument literally, while its
// table argument is parsed as an identifier and so is given table()'s quoted form.
QString rowidName(const TableDef& def) {
    if (def.autoIncKey()) return def.primaryKey.first().toLower();
    return def.identityColumn.isEmpty() ? QStringLiteral("_id") : def.identityColumn.toLower();
}

} // namespace

QString rowidColumn(const TableDef& def) {
    return column(rowidName(def));
}

// True where the program computes the key's bytes and sends them; a date's key column is generated
// by the server instead. A field the definition does not know counts as the client's.
bool clientKey(const TableDef& def, const QString& field) {
    const FieldDef* f = def.find(field);
    return !f || f->type != FieldType::Date;
}

// Without a declared key, rows may tie on their order fields, so the rowid settles the order. A
// declared key that is not auto-numbered gets no rowid, which indexes() relies on for uniqueness.
bool orderEndsWithRowid(const TableDef& def) {
    return def.primaryKey.isEmpty() || def.autoIncKey();
}

// Placeholders are numbered by the growth of out.types: the fields first, then the client's key
// columns. With fields Code and Day (a date), both in the key, the result is $1 for code, $2 for
// day and $3 for _key_code. bindRow() must add its parameters in exactly this order.
RowInsert rowInsert(const TableDef& def, const QList<FieldDef>& fields) {
    QStringList columns, values;
    RowInsert out;
    const QString rowid = rowidColumn(def);
    for (const FieldDef& f : fields) {
        columns << column(f.name);
        out.types.push_back(f.type == FieldType::AutoInc ? Type::Int8 : Type::Text);
        const QString p = QStringLiteral("$%1").arg(out.types.size());
        // An explicit NULL does not set off an identity column's default, so the next number is
        // drawn from the sequence by hand. A number that is given is stored as it is and leaves
        // the sequence where it was.
        values << (column(f.name) == rowid
                       ? QStringLiteral("coalesce(%1, nextval(pg_get_serial_sequence('%2', '%3')))")
                             .arg(p, table(def), f.name.toLower())
                       : p);
    }
    // Date keys are left out because the server refuses a value for a generated column.
    for (const QString& f : tableschema::keyFields(def))
        if (clientKey(def, f)) {
            out.keyFields << f;
            columns << keyColumn(f);
            out.types.push_back(Type::Bytea);
            values << QStringLiteral("$%1").arg(out.types.size());
        }
    out.columns = columns.join(u',');
    out.values = values.join(u',');
    return out;
}

// The parameter types must stay those rowInsert() recorded: Int8 for AutoInc, Text for the rest. A
// null is sent as a typed NULL in both cases.
void bindValue(Params& params, FieldType type, const QVariant& value) {
    const QVariant stored = storedForm(type, value);
    if (type == FieldType::AutoInc)
        stored.isNull() ? params.null(Type::Int8) : params.integer(stored.toLongLong());
    else
        params.text(stored.isNull() ? QString() : stored.toString());
}

// Client key columns are NOT NULL, so a null value still needs bytes: it gets the key of a text
// without characters.
QByteArray key(const QVariant& stored) {
    return collation::sortKey(stored.isNull() ? QString() : stored.toString());
}

void bindRow(Params& params, const RowInsert& insert, const QList<FieldDef>& fields,
             const QVariantList& values) {
    // value(i) yields an invalid QVariant past the end of the list, so a short row is bound in
    // full rather than read out of range.
    for (int i = 0; i < fields.size(); ++i)
        bindValue(params, fields[i].type, values.value(i));
    for (const QString& f : insert.keyFields) {
        // A key field that is not among `fields` still gets a parameter, the key of a null, so the
        // count stays that of insert.types.
        QVariant stored;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name == f) stored = storedForm(fields[i].type, values.value(i));
        params.bytes(key(stored));
    }
}

namespace {

// Texts and dates (ISO text) compare and order as their bytes, as the table files' columns do (SQLite's
// BINARY), whatever the database's locale: a stored text's comparison or ORDER BY gives the same rows.
QString columnType(FieldType type) {
    return type == FieldType::AutoInc ? QStringLiteral("bigint") : QStringLiteral("text COLLATE \"C\"");
}

// Order runs over the key columns, not the fields themselves. For the field Name in a table
// without a primary key this gives _key_name, then the rowid column.
QStringList orderColumns(const TableDef& def, const QStringList& fields) {
    QStringList columns;
    for (const QString& f : fields)
        columns << keyColumn(f);
    if (orderEndsWithRowid(def)) columns << rowidColumn(def);
    return columns;
}

QStringList statements(const TableDef& def) {
    QStringList columns;
    // An auto-numbered key is its own rowid and gets PRIMARY KEY from fieldColumn(); adding a
    // column here would give the table two primary keys.
    if (!def.autoIncKey())
        columns << rowidColumn(def) + QStringLiteral(" bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    for (const FieldDef& f : def.storedFields())
        columns << fieldColumn(def, f);
    for (const QString& f : tableschema::keyFields(def))
        columns << keyColumnDefinition(def, f);
    QStringList out{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(table(def), columns.join(QStringLiteral(", ")))};
    for (const Index& index : indexes(def))
        out << createIndex(def, index);
    return out;
}

// The rights of the group of clerks on each table of the program.
const QStringList tableRights{QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                              QStringLiteral("DELETE")};

// The cast to name cuts a long name to the server's identifier length, as CREATE ROLE does with
// the one it is given, so both mean the same role.
bool roleExists(Connection& connection, const QString& role) {
    return connection
               .exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1::name"), Params().text(role))
               .rows() > 0;
}

} // namespace

// 'MEMBER' lets through the owning role, the roles that are members of it, and superusers, so the
// command need not run under the owner's own name.
void mustOwn(Connection& connection) {
    const Result owner = connection.exec(
        QStringLiteral("SELECT pg_has_role(current_user, datdba, 'MEMBER'), pg_get_userbyid(datdba) FROM "
                       "pg_database WHERE datname = current_database()"));
    if (owner.boolean(0, 0)) return;
    throw DbError(
        QStringLiteral("Роль «%1» не владеет базой «%2» на сервере базы данных %3: таблицы базы "
                       "создаёт, переносит, обновляет и восстанавливает её владелец, роль «%4»; "
                       "запустите команду от её имени")
            .arg(connection.role(), connection.database(), connection.serverName(), owner.text(0, 1)));
}

// Returns a warning for the caller to show, or an empty string when PUBLIC holds neither right.
// These are the two rights grant() revokes.
QString openToAll(Connection& connection) {
    const Result open = connection.exec(
        QStringLiteral("SELECT has_database_privilege('public', current_database(), 'CONNECT'), "
                       "has_database_privilege('public', current_database(), 'TEMPORARY')"));
    QStringList rights;
    if (open.boolean(0, 0)) rights << QStringLiteral("CONNECT");
    if (open.boolean(0, 1)) rights << QStringLiteral("TEMPORARY");
    if (rights.isEmpty()) return {};
    return QStringLiteral(
               "база «%1» открыта всем ролям сервера (права %2 у PUBLIC): любая роль может "
               "подключиться и закрыть таблицы программы для всех; закройте её командой %3 upgrade")
        .arg(connection.database(), rights.join(QStringLiteral(", ")), QLatin1String(tablefile::tool));
}

// The register and the tables must exist by now, and `defs` must not be empty, as its names are
// joined into the statements below. Granting a right already held changes nothing, so this can be
// repeated on an existing database.
void grant(Connection& connection, const QList<TableDef>& defs) {
    mustOwn(connection);
    const QString group = clerks(connection);
    const QString role = tableschema::quoted(group);
    if (!roleExists(connection, group)) {
        try {
            connection.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role));
        } catch (const ServerError& e) {
            // Owning a database does not bring the right to create roles, so a refusal here is an
            // ordinary case with advice of its own; other failures pass on unchanged.
            if (e.sqlState() != u"42501") throw;
            throw DbError(
                QStringLiteral("На сервере базы данных %1 нет группы «%2» пользователей программы, а "
                               "роль «%3» не может её создать: создайте её (CREATE ROLE \"%2\" "
                               "NOLOGIN) и повторите")
                    .arg(connection.serverName(), group, connection.role()));
        }
    }
    QStringList tables, sequences;
    for (const TableDef& def : defs) {
        tables << table(def);
        sequences << QStringLiteral("pg_get_serial_sequence('%1', '%2')").arg(table(def), rowidName(def));
    }
    // The server names the sequences of identity columns itself, so it is asked for them.
    // `sequences` holds the calls up to here and the names they returned afterwards; column 0 is
    // the schema, which is why reading starts at 1.
    const Result made = connection.exec(
        QStringLiteral("SELECT quote_ident(current_schema()), %1").arg(sequences.join(QStringLiteral(", "))));
    sequences.clear();
    for (int c = 1; c < made.columns(); ++c)
        sequences << made.text(0, c);
    // The group may change rows in the tables but only read the register, whose numbers and
    // layouts are kept by the owner.
    connection.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2; GRANT SELECT ON %3 TO %2; "
                                   "GRANT %6 ON %4 TO %2; GRANT USAGE ON SEQUENCE %5 TO %2")
                        .arg(made.text(0, 0), role, QLatin1String(registerTable),
                             tables.join(QStringLiteral(", ")), sequences.join(QStringLiteral(", ")),
                             tableRights.join(QStringLiteral(", "))));
    const QString database = tableschema::quoted(connection.database());
    // The group needs its own CONNECT because its members lose the one they had through PUBLIC.
    // TEMPORARY is not given back.
    connection.exec(QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC; GRANT CONNECT ON "
                                   "DATABASE %1 TO %2")
                        .arg(database, role));
}

// Returns what the group lacks, or an empty string. The group's existence is asked first because
// the has_..._privilege functions raise an error for an unknown role.
QString ungranted(Connection& connection, const TableDef& def) {
    const QString group = clerks(connection);
    if (!roleExists(connection, group))
        return QStringLiteral("на сервере нет группы «%1» пользователей программы: создайте её командой %2 "
                              "upgrade")
            .arg(group, QLatin1String(tablefile::tool));
    const QString sequence = QStringLiteral("pg_get_serial_sequence($2, $3)");
    // `held` and `rights` are parallel lists: a check added to one needs its name at the same
    // place in the other.
    QStringList held{
        QStringLiteral("has_database_privilege($1::name, current_database(), 'CONNECT')"),
        QStringLiteral("has_schema_privilege($1::name, current_schema(), 'USAGE')"),
        QStringLiteral("has_table_privilege($1::name, '%1', 'SELECT')").arg(QLatin1String(registerTable))};
    for (const QString& right : tableRights)
        held << QStringLiteral("has_table_privilege($1::name, $2, '%1')").arg(right);
    held << QStringLiteral("has_sequence_privilege($1::name, %1, 'USAGE')").arg(sequence);
    const Result found = connection.exec(
        QStringLiteral("SELECT quote_ident(current_schema()), %1, %2").arg(sequence, held.join(u',')),
        Params().text(group).text(table(def)).text(rowidName(def)));
    // Each right as GRANT names it, in the order of the columns above.
    QStringList rights{QStringLiteral("CONNECT ON DATABASE ") + tableschema::quoted(connection.database()),
                       QStringLiteral("USAGE ON SCHEMA ") + found.text(0, 0),
                       QStringLiteral("SELECT ON ") + QLatin1String(registerTable)};
    for (const QString& right : tableRights)
        rights << right + QStringLiteral(" ON ") + table(def);
    rights << QStringLiteral("USAGE ON SEQUENCE ") + found.text(0, 1);
    QStringList lacking;
    // Columns 0 and 1 are the schema and the sequence, so the checks start at 2. For k = 3, SELECT
    // on the table, the answer is in column 5.
    for (int k = 0; k < rights.size(); ++k)
        if (!found.boolean(0, 2 + k)) lacking << rights[k];
    if (lacking.isEmpty()) return {};
    return QStringLiteral("у группы «%1» пользователей программы нет прав %2: дайте их командой %3 upgrade")
        .arg(group, lacking.join(QStringLiteral(", ")), QLatin1String(tablefile::tool));
}

QString clerks(const Connection& connection) {
    return clerksOf(connection.database());
}

// Empty both for a member and when there is no such group, so a missing group is not blamed on the
// user. 'USAGE' asks whether the group's rights work at once, without SET ROLE, which bare
// membership does not ensure.
QString outsider(Connection& connection) {
    const QString group = clerks(connection);
    const Result found = connection.exec(
        QStringLiteral(
            "SELECT pg_has_role(current_user, oid, 'USAGE') FROM pg_roles WHERE rolname = $1::name"),
        Params().text(group));
    if (found.rows() == 0 || found.boolean(0, 0)) return {};
    return outsiderMessage(connection.role(), connection.database(), connection.serverName());
}

// BY DEFAULT, unlike the ALWAYS of a separate rowid column, lets an insert bring its own number,
// as rowInsert() does when it is given one.
QString fieldColumn(const TableDef& def, const FieldDef& field) {
    if (def.autoIncKey() && field.name == def.primaryKey.first())
        return column(field.name) + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    return column(field.name) + u' ' + columnType(field.type);
}

// Either form keeps NULL out of the key column: a client key by NOT NULL, a date by coalesce, so a
// row without a date has the key '' and sorts before the dated ones.
QString keyColumnDefinition(const TableDef& def, const QString& field) {
    if (clientKey(def, field)) return keyColumn(field) + QStringLiteral(" bytea NOT NULL");
    return QStringLiteral("%1 text COLLATE \"C\" GENERATED ALWAYS AS (coalesce(%2, '')) STORED")
        .arg(keyColumn(field), column(field));
}

QList<Index> indexes(const TableDef& def) {
    QList<Index> out;
    // Uniqueness rests on orderColumns() adding no rowid for such a key; with one in the index, no
    // two rows could clash. An auto-numbered key has its index from PRIMARY KEY already.
    if (!def.autoIncKey() && !def.primaryKey.isEmpty()) out << Index{orderColumns(def, def.primaryKey), true};
    for (const IndexDef& index : def.indexes)
        out << Index{orderColumns(def, def.orderFields(index.name)), false};
    // Value indexes take the stored columns as they are, with neither key columns nor a rowid, so
    // they serve comparisons of the fields themselves.
    for (const IndexDef& index : def.valueIndexes) {
        QStringList cols;
        for (const QString& f : index.fields)
            cols << column(f);
        out << Index{cols, false};
    }
    return out;
}

QString createIndex(const TableDef& def, const Index& index) {
    return QStringLiteral("CREATE %1INDEX ON %2 (%3)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), table(def), index.columns.join(u','));
}

// to_regclass gives NULL for an unknown name where a cast to regclass would fail. It follows the
// search path and finds relations of other kinds too, such as a view of that name.
QStringList existing(Connection& connection, const QList<TableDef>& defs) {
    QStringList found;
    for (const TableDef& def : defs)
        if (connection.exec(QStringLiteral("SELECT to_regclass($1) IS NOT NULL"), Params().text(table(def)))
                .boolean(0, 0))
            found << def.fileName;
    return found;
}

namespace {

// A statement reading the register, a server without it (or without the rights to it) told as such.
Result readRegister(Connection& connection, const QString& sql, const Params& params) {
    // Only an undefined table (42P01) and a denied right (42501) are reworded. The causes are
    // tried in order: the user is outside the group, the group lacks rights, the tables were not
    // made. pg_class can be read whatever the rights on a schema, so a register found there is
    // hidden rather than absent.
    try {
        return connection.exec(sql, params);
    } catch (const ServerError& e) {
        // A clerk outside the group may see no register at all (a schema not granted) or be denied it.
        if (e.sqlState() != u"42P01" && e.sqlState() != u"42501") throw;
        if (const QString why = outsider(connection); !why.isEmpty()) throw DbError(why);
        // A clerk of a group without its rights (tables made before they were granted to it) may see
        // no register either, though the database holds one.
        if (e.sqlState() == u"42501" ||
            connection
                    .exec(QStringLiteral("SELECT 1 FROM pg_class WHERE relname = $1"),
                          Params().text(QLatin1String(registerTable)))
                    .rows() > 0)
            throw DbError(
                QStringLiteral("У группы «%1» пользователей программы нет прав на таблицы "
                               "программы на сервере базы данных %2: попросите "
                               "администратора обновить базу командой %3 upgrade")
                    .arg(clerks(connection), connection.serverName(), QLatin1String(tablefile::tool)));
        throw DbError(
            QStringLiteral("На сервере базы данных %1 нет таблиц программы: создайте их командой %2 create")
                .arg(connection.serverName(), QLatin1String(tablefile::tool)));
    }
}

} // namespace

QString missingTable(Connection& connection, const TableDef& def) {
    return QStringLiteral("Не найдена таблица «%1» на сервере базы данных %2")
        .arg(def.fileName, connection.serverName());
}

Registered registered(Connection& connection, const TableDef& def) {
    const Result found = readRegister(
        connection,
        QStringLiteral("SELECT number, layout FROM %1 WHERE name = $1").arg(QLatin1String(registerTable)),
        Params().text(def.fileName.toLower()));
    if (found.rows() == 0) throw DbError(missingTable(connection, def));
    return {qint32(found.integer(0, 0)), int(found.integer(0, 1))};
}

// Reads the whole register with one query, keyed by lower-case table name. A registered table that
// the session cannot find gives a NULL column list and so an entry with no columns, which is how a
// caller can tell it from a table not registered. The columns come in no promised order.
std::map<QString, Catalogued> catalogue(Connection& connection) {
    // From the catalogue itself: the information schema's view of it costs the server a few milliseconds
    // a table.
    const Result rows = readRegister(
        connection,
        QStringLiteral(
            "SELECT r.name, r.number, r.layout, (SELECT string_agg(attname, ',') FROM pg_attribute "
            "WHERE attrelid = to_regclass(quote_ident(r.name)) AND attnum > 0 AND NOT attisdropped) "
            "FROM %1 r")
            .arg(QLatin1String(registerTable)),
        {});
    std::map<QString, Catalogued> tables;
    for (int r = 0; r < rows.rows(); ++r)
        tables[rows.text(r, 0)] = {{qint32(rows.integer(r, 1)), int(rows.integer(r, 2))},
                                   rows.text(r, 3).split(u',', Qt::SkipEmptyParts)};
    return tables;
}

// The tables come before the rights, as grant() looks up their sequences. Within a caller's
// transaction nothing is committed here: the tables last only if the caller commits.
void create(Connection& connection, const QList<TableDef>& defs) {
    // The whole list is checked before the first change, so the message can say that the server
    // was left as it was.
    const QStringList found = existing(connection, defs);
    if (!found.isEmpty())
        throw DbError(QStringLiteral("На сервере базы данных %1 уже есть таблицы (%2); он не изменён")
                          .arg(connection.serverName(), found.join(QStringLiteral(", "))));
    // Part of a transaction already open (a copy of a whole folder), or one of its own.
    std::optional<Transaction> transaction;
    if (!connection.inTransaction()) transaction.emplace(connection);
    connection.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name text PRIMARY KEY, number int4 NOT NULL "
                       "UNIQUE, layout int4 NOT NULL)")
            .arg(QLatin1String(registerTable)));
    keyfunction::install(connection);
    for (const TableDef& def : defs) {
        for (const QString& statement : statements(def))
            connection.exec(statement);
        // max() over an empty register still yields a row, so the first table gets 1; after 1, 2
        // and 5 comes 6, gaps staying unfilled. The number is the first key of the table's
        // advisory locks, so two tables must not share one, and UNIQUE sees to that.
        connection.exec(
            QStringLiteral("INSERT INTO %1 (name, number, layout) SELECT $1, coalesce(max(number), "
                           "0) + 1, $2 FROM %1")
                .arg(QLatin1String(registerTable)),
            Params().text(def.fileName.toLower()).integer(def.layout));
    }
    changenotice::install(connection, defs);
    grant(connection, defs);
    if (transaction) transaction->commit();
}

// Does not wait: false means another session holds a conflicting lock. The lock lasts until the
// transaction ends, so the caller must have one open, or it is gone as soon as the statement
// finishes. The cast is needed because the parameter travels as int8, while the two-key form takes
// int4.
bool lockForMaintenance(Connection& connection, qint32 number) {
    return connection
        .exec(QStringLiteral("SELECT pg_try_advisory_xact_lock($1::int4, 0)"), Params().integer(number))
        .boolean(0, 0);
}

// Words the refusal after a lock was not obtained. A maintenance run is named first; otherwise the
// table is told as open in a copy, with its holders. Both are drawn from one reading of the
// sessions, so they cannot disagree.
QString heldBy(Connection& connection, const TableDef& def) {
    const QList<CopyAtWork> copies = sessions::working(connection);
    const QString running =
        copiesatwork::maintenanceRunning(QStringLiteral("на сервере ") + connection.serverName(), copies);
    if (!running.isEmpty()) return running;
    return tablefile::openInACopy(def.fileName) + copiesatwork::whoHolds(copies, true);
}

} // namespace pg::schema
