#include "PgCheck.h"

#include "Engine.h"
#include "PgConnection.h"
#include "PgError.h"
#include "PgSchema.h"
#include "TableFile.h"
#include "TableSchema.h"

namespace pg {
namespace {

constexpr int detailLines = 10;

void checkTable(Connection& c, const TableDef& def, foldercheck::TableReport& report) {
    const Result found = c.exec(
        QStringLiteral("SELECT layout FROM %1 WHERE name = $1").arg(QLatin1String(schema::registerTable)),
        Params().text(def.fileName.toLower()));
    if (found.rows() == 0) {
        report.problems << QStringLiteral("нет таблицы на сервере");
        return;
    }
    const int layout = int(found.integer(0, 0));
    if (layout < def.layout) report.problems << tablefile::olderLayout(def.fileName, layout, def.layout);
    if (layout > def.layout) report.problems << tablefile::newerLayout(def.fileName, layout, def.layout);
    const Result columns = c.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                                                 "table_schema = current_schema() AND table_name = $1"),
                                  Params().text(def.fileName.toLower()));
    QStringList names;
    for (int r = 0; r < columns.rows(); ++r)
        names << columns.text(r, 0);
    for (const FieldDef& f : def.storedFields())
        if (!names.contains(f.name.toLower())) report.problems << QStringLiteral("нет поля «%1»").arg(f.name);
    QStringList keyed;
    for (const QString& f : tableschema::keyFields(def))
        if (schema::clientKey(def, f)) {
            if (!names.contains(QStringLiteral("_key_") + f.toLower()))
                report.problems << QStringLiteral("нет ключевого столбца поля «%1»").arg(f);
            else
                keyed << f;
        }
    if (!report.problems.isEmpty()) return;
    report.records = c.exec(QStringLiteral("SELECT count(*) FROM ") + schema::table(def)).integer(0, 0);
    if (keyed.isEmpty()) return;
    QStringList select{schema::rowidColumn(def)};
    for (const QString& f : keyed)
        select << schema::column(f) << schema::keyColumn(f);
    const Result rows =
        c.exec(QStringLiteral("SELECT %1 FROM %2").arg(select.join(u','), schema::table(def)));
    qint64 wrong = 0;
    for (int r = 0; r < rows.rows(); ++r)
        for (int k = 0; k < keyed.size(); ++k) {
            const FieldDef* f = def.find(keyed[k]);
            const QVariant value = rows.isNull(r, 1 + 2 * k) ? QVariant() : QVariant(rows.text(r, 1 + 2 * k));
            if (schema::key(storedForm(f ? f->type : FieldType::String, value)) == rows.bytes(r, 2 + 2 * k))
                continue;
            if (++wrong <= detailLines)
                report.details << QStringLiteral("запись %1: ключ поля «%2» не тот")
                                      .arg(rows.integer(r, 0))
                                      .arg(keyed[k]);
        }
    if (wrong > 0)
        report.problems << QStringLiteral(
                               "ключи %1 записей не совпадают с их полями: их место в индексах неверно")
                               .arg(wrong);
}

} // namespace

QList<foldercheck::TableReport> check(const QString& conninfo, const QList<TableDef>& tables) {
    Connection c(conninfo);
    QList<foldercheck::TableReport> reports;
    for (const TableDef& def : tables) {
        foldercheck::TableReport report{def.fileName, -1, {}, {}};
        try {
            checkTable(c, def, report);
        } catch (const ServerError& e) {
            report.problems << e.message();
        }
        reports << report;
    }
    return reports;
}

} // namespace pg
