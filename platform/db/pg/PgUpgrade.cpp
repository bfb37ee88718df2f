#include "PgUpgrade.h"

#include "DbError.h"
#include "Engine.h"
#include "PgChangeNotice.h"
#include "PgConnection.h"
#include "PgError.h"
#include "PgKeyFunction.h"
#include "PgSchema.h"
#include "PgSessions.h"
#include "PgStatement.h"
#include "PgTransaction.h"
#include "SqlText.h"
#include "TableFile.h"
#include "TableSchema.h"
#include "Waiting.h"

namespace pg {
namespace {

using tableschema::quoted;

struct TableState {
    const TableDef* def = nullptr;
    int from = 0;
    bool current = false;
};

// The table's columns, quoted as the schema names them.
QStringList columnsOf(Connection& c, const TableDef& def) {
    const Result r = c.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                           "table_schema = current_schema() AND table_name = $1 ORDER BY "
                                           "ordinal_position"),
                            Params().text(def.fileName.toLower()));
    QStringList names;
    for (int row = 0; row < r.rows(); ++row)
        names << quoted(r.text(row, 0));
    return names;
}

// The text columns of the table's fields that do not compare as bytes (a table made before the server's
// text columns were "C"), quoted.
QStringList unorderedTexts(Connection& c, const TableDef& def) {
    const Result r =
        c.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                              "table_schema = current_schema() AND table_name = $1 AND data_type = "
                              "'text' AND coalesce(collation_name, '') <> 'C'"),
               Params().text(def.fileName.toLower()));
    QStringList found;
    for (int row = 0; row < r.rows(); ++row)
        for (const FieldDef& f : def.storedFields())
            if (schema::column(f.name) == quoted(r.text(row, 0))) found << schema::column(f.name);
    return found;
}

struct FoundIndex {
    QString name;
    schema::Index index;
};

// The table's indexes besides its constraints' (the primary key of its record number).
QList<FoundIndex> indexesOf(Connection& c, const TableDef& def) {
    const Result r = c.exec(
        QStringLiteral("SELECT i.indexrelid::regclass::text, i.indisunique, (SELECT string_agg('\"' || "
                       "a.attname || '\"', ',' ORDER BY k.o) FROM unnest(i.indkey::int2[]) WITH ORDINALITY "
                       "k(n, o) JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.n) FROM "
                       "pg_index i WHERE i.indrelid = $1::regclass AND NOT EXISTS (SELECT 1 FROM "
                       "pg_constraint k WHERE k.conindid = i.indexrelid)"),
        Params().text(schema::table(def)));
    QList<FoundIndex> found;
    for (int row = 0; row < r.rows(); ++row)
        found << FoundIndex{r.text(row, 0), {r.text(row, 2).split(u','), r.boolean(row, 1)}};
    return found;
}

bool has(const QList<FoundIndex>& found, const schema::Index& index) {
    for (const FoundIndex& f : found)
        if (f.index.columns == index.columns && f.index.unique == index.unique) return true;
    return false;
}

// What the server holds of the table against its definition: its layout, and whether it already matches.
TableState inspect(Connection& c, const TableDef& def, int layout) {
    if (layout > def.layout) throw DbError(tablefile::newerLayout(def.fileName, layout, def.layout));
    const QStringList columns = columnsOf(c, def);
    bool matches = layout == def.layout;
    for (const FieldDef& f : def.storedFields())
        matches = matches && columns.contains(schema::column(f.name));
    for (const QString& f : tableschema::keyFields(def))
        matches = matches && columns.contains(schema::keyColumn(f));
    matches = matches && unorderedTexts(c, def).isEmpty();
    const QList<FoundIndex> found = indexesOf(c, def);
    for (const schema::Index& index : schema::indexes(def))
        matches = matches && has(found, index);
    return {&def, layout, matches};
}

// Writes every key the client gives (the text fields' sort keys) afresh from the values.
void writeKeys(Connection& c, const TableDef& def, const QStringList& fields) {
    QStringList select{schema::rowidColumn(def)}, set;
    std::vector<Type> types{Type::Int8};
    for (const QString& f : fields) {
        select << schema::column(f);
        set << QStringLiteral("%1 = $%2").arg(schema::keyColumn(f)).arg(set.size() + 2);
        types.push_back(Type::Bytea);
    }
    const Result rows =
        c.exec(QStringLiteral("SELECT %1 FROM %2").arg(select.join(u','), schema::table(def)));
    Statement update = c.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = $1")
                                     .arg(schema::table(def), set.join(u','), schema::rowidColumn(def)),
                                 types);
    for (int r = 0; r < rows.rows(); ++r) {
        Params params;
        params.integer(rows.integer(r, 0));
        for (int k = 0; k < fields.size(); ++k) {
            const FieldDef* f = def.find(fields[k]);
            const QVariant value = rows.isNull(r, 1 + k) ? QVariant() : QVariant(rows.text(r, 1 + k));
            params.bytes(schema::key(storedForm(f ? f->type : FieldType::String, value)));
        }
        update.exec(params);
    }
}

// Brings one table to its definition: the steps' SQL on the old table, the fields and key columns it
// lacks added and those of no definition's key dropped, the keys written afresh where a value may have
// changed or a key column is new, the indexes made anew, the layout raised.
void rebuild(Connection& c, const TableState& table, const QList<LayoutStep>& steps) {
    const TableDef& def = *table.def;
    const QString t = schema::table(def);
    bool changedData = false;
    for (const LayoutStep& step : steps)
        if (step.version > table.from && step.version <= def.layout)
            for (const QString& statement : step.sql.value(def.fileName)) {
                c.exec(fromSqlite(statement).text);
                changedData = true;
            }

    for (const FoundIndex& index : indexesOf(c, def))
        c.exec(QStringLiteral("DROP INDEX ") + index.name);
    const QStringList columns = columnsOf(c, def);
    QStringList keyColumns, fieldColumns;
    for (const QString& f : tableschema::keyFields(def))
        keyColumns << schema::keyColumn(f);
    for (const FieldDef& f : def.storedFields())
        fieldColumns << schema::column(f.name);
    for (const QString& column : columns) {
        if (column == schema::rowidColumn(def) || fieldColumns.contains(column)) continue;
        if (!column.startsWith(QStringLiteral("\"_key_")))
            throw DbError(tablefile::unknownField(def.fileName, column.mid(1).chopped(1)));
        // A key of a field that no index orders by any more.
        if (!keyColumns.contains(column))
            c.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, column));
    }
    for (const FieldDef& f : def.storedFields())
        if (!columns.contains(schema::column(f.name)))
            c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t, schema::fieldColumn(def, f)));
    for (const QString& column : unorderedTexts(c, def))
        c.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE text COLLATE \"C\"").arg(t, column));

    QStringList clientKeys;
    bool newKey = false;
    for (const QString& f : tableschema::keyFields(def)) {
        const bool client = schema::clientKey(def, f);
        if (client) clientKeys << f;
        if (columns.contains(schema::keyColumn(f))) continue;
        // A client's key column is filled below before it is made NOT NULL; the server fills its own.
        c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                   .arg(t, client ? schema::keyColumn(f) + QStringLiteral(" bytea")
                                  : schema::keyColumnDefinition(def, f)));
        newKey = newKey || client;
    }
    if (!clientKeys.isEmpty() && (changedData || newKey)) {
        writeKeys(c, def, clientKeys);
        for (const QString& f : clientKeys)
            c.exec(
                QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(t, schema::keyColumn(f)));
    }
    for (const schema::Index& index : schema::indexes(def))
        c.exec(schema::createIndex(def, index));
    c.exec(
        QStringLiteral("UPDATE %1 SET layout = $2 WHERE name = $1").arg(QLatin1String(schema::registerTable)),
        Params().text(def.fileName.toLower()).integer(def.layout));
}

} // namespace

upgrade::Result upgrade(const QString& conninfo, const QList<TableDef>& tables,
                        const QList<LayoutStep>& steps,
                        const std::function<void(const QString&)>& afterTable) {
    Connection c(conninfo);
    sessions::name(c, copiesatwork::maintenance(QStringLiteral("upgrade")));
    // A server without the tables, or a role outside the clerks' group, told before the transaction that
    // the first refused statement would end.
    for (const TableDef& def : tables)
        schema::registered(c, def);
    schema::mustOwn(c);
    Transaction transaction(c);
    c.exec(QStringLiteral("SET LOCAL lock_timeout = %1").arg(waiting::limit()));
    upgrade::Result result;
    QList<TableState> states;
    for (const TableDef& def : tables) {
        const schema::Registered table = schema::registered(c, def);
        // The maintenance lock, which no copy gets while it has the table open, and which ends with the
        // transaction.
        if (!schema::lockForMaintenance(c, table.number)) throw DbError(schema::heldBy(c, def));
        states << TableState{&def, table.layout, false};
    }
    for (TableState& state : states) {
        state = inspect(c, *state.def, state.from);
        result.tables << upgrade::TableResult{state.def->fileName, state.from, state.def->layout,
                                              !state.current};
    }
    try {
        // The key function of the queries, made by this program's weights wherever a table is brought up
        // to date, and on a server made before there was one or with another version of it.
        bool changing = false;
        for (const TableState& state : states)
            changing = changing || !state.current;
        if (changing || !keyfunction::current(c)) keyfunction::install(c);
        // The notices of the kept lists, on a server made before there were any.
        changenotice::install(c, tables);
        for (const TableState& state : states) {
            if (state.current) continue;
            try {
                rebuild(c, state, steps);
            } catch (const ServerError& e) {
                throw DbError(
                    QStringLiteral("Таблица «%1» не обновлена: %2").arg(state.def->fileName, e.message()));
            }
            if (afterTable) afterTable(state.def->fileName);
        }
        // Tables made before they were granted to the clerks' group, or whose rights were taken back, and
        // a database left open to every role of the server.
        for (upgrade::TableResult& t : result.tables)
            for (const TableDef& def : tables)
                if (def.fileName == t.fileName) t.granted = !schema::ungranted(c, def).isEmpty();
        if (!schema::openToAll(c).isEmpty())
            result.closed = QStringLiteral("база «%1» закрыта для ролей сервера вне группы «%2»")
                                .arg(c.database(), schema::clerks(c));
        schema::grant(c, tables);
        transaction.commit();
    } catch (const DbError& e) {
        throw DbError(e.message() + QStringLiteral("; папка оставлена как была"));
    }
    return result;
}

} // namespace pg
