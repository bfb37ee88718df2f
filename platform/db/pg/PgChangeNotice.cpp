#include "PgChangeNotice.h"

#include "PgConnection.h"
#include "PgSchema.h"

namespace pg::changenotice {
namespace {

// The tables reached by their names that carry the trigger, enabled.
const QString notifyingTables = QStringLiteral(
    "SELECT c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE t.tgname = '%1' AND "
    "t.tgenabled <> 'D' AND pg_table_is_visible(c.oid)");

QSet<QString> names(const Result& tables) {
    QSet<QString> names;
    for (int r = 0; r < tables.rows(); ++r)
        names << tables.text(r, 0);
    return names;
}

} // namespace

void install(Connection& connection, const QList<TableDef>& defs) {
    const QString name = QLatin1String(channel);
    // One notice per statement: a statement that changes many rows tells of them once, and a transaction
    // folds repeated notices of one table into one.
    connection.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$BEGIN PERFORM pg_notify('%1', TG_TABLE_NAME); RETURN NULL; END$$")
                        .arg(name));
    for (const TableDef& def : defs)
        if (def.kept)
            connection.exec(QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE OR "
                                           "TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %1()")
                                .arg(name, schema::table(def)));
}

QSet<QString> listen(Connection& connection) {
    return names(connection.exec(QStringLiteral("LISTEN %1; ").arg(QLatin1String(channel)) +
                                 notifyingTables.arg(QLatin1String(channel))));
}

bool notifies(Connection& connection, const TableDef& def) {
    return names(connection.exec(notifyingTables.arg(QLatin1String(channel))))
        .contains(def.fileName.toLower());
}

} // namespace pg::changenotice
