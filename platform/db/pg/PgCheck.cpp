#include "PgCheck.h"

#include "Engine.h"
#include "PgChangeNotice.h"
#include "PgConnection.h"
#include "PgError.h"
#include "PgKeyFunction.h"
#include "PgSchema.h"
#include "TableFile.h"
#include "TableSchema.h"

#include <QMap>

namespace pg {
namespace {

constexpr int detailLines = 10;

void checkTable(Connection& c, const TableDef& def, foldercheck::TableReport& report) {
    // The catalogue shows a role only the columns it may read, and no table of a schema it may not use: a
    // clerk's check of a table its group was refused would find no field, or no table at all.
    if (!c.exec(
              QStringLiteral("SELECT has_schema_privilege(current_schema(), 'USAGE') AND (to_regclass($1) IS "
                             "NULL OR has_table_privilege(to_regclass($1), 'SELECT'))"),
              Params().text(schema::table(def)))
             .boolean(0, 0)) {
        report.problems << QStringLiteral(
                               "роль «%1» не может читать таблицу, и проверить её нельзя: проверку "
                               "запускает администратор, владелец базы")
                               .arg(c.role());
        if (const QString why = schema::ungranted(c, def); !why.isEmpty()) report.problems << why;
        return;
    }
    const Result found = c.exec(
        QStringLiteral("SELECT layout FROM %1 WHERE name = $1").arg(QLatin1String(schema::registerTable)),
        Params().text(def.fileName.toLower()));
    if (found.rows() == 0) {
        report.problems << QStringLiteral("нет таблицы на сервере");
        return;
    }
    const int layout = int(found.integer(0, 0));
    if (layout < def.layout) {
        report.olderLayout = layout;
        report.records = c.exec(QStringLiteral("SELECT count(*) FROM ") + schema::table(def)).integer(0, 0);
        return;
    }
    if (layout > def.layout) report.problems << tablefile::newerLayout(def.fileName, layout, def.layout);
    const Result columns =
        c.exec(QStringLiteral("SELECT column_name, collation_name FROM information_schema.columns WHERE "
                              "table_schema = current_schema() AND table_name = $1"),
               Params().text(def.fileName.toLower()));
    QStringList names;
    QMap<QString, QString> collations;
    for (int r = 0; r < columns.rows(); ++r) {
        names << columns.text(r, 0);
        collations.insert(columns.text(r, 0), columns.text(r, 1));
    }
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
    if (const QString why = schema::ungranted(c, def); !why.isEmpty()) report.problems << why;
    // Texts and dates compare as on the table files, as their bytes.
    for (const FieldDef& f : def.storedFields())
        if (f.type != FieldType::AutoInc && collations.value(f.name.toLower()) != u"C")
            report.problems << QStringLiteral("поле «%1» сравнивается по правилам сервера, а не как в файлах "
                                              "таблиц: обновите базу командой %2 upgrade")
                                   .arg(f.name, QLatin1String(tablefile::tool));
    if (def.kept && !changenotice::notifies(c, def))
        report.problems << QStringLiteral("таблица не сообщает копиям программы о своих изменениях (они "
                                          "читают её заново при каждом поиске): обновите базу командой %1 "
                                          "upgrade")
                               .arg(QLatin1String(tablefile::tool));
    report.records = c.exec(QStringLiteral("SELECT count(*) FROM ") + schema::table(def)).integer(0, 0);
    if (keyed.isEmpty()) return;
    // The server's key function must give the keys the clients write.
    const bool function =
        c.exec(QStringLiteral("SELECT to_regprocedure($1) IS NOT NULL"),
               Params().text(QStringLiteral("%1(text)").arg(QLatin1String(keyfunction::name))))
            .boolean(0, 0);
    if (!function)
        report.problems << QStringLiteral(
                               "на сервере нет функции ключевого порядка %1: обновите базу командой "
                               "%2 upgrade")
                               .arg(QLatin1String(keyfunction::name), QLatin1String(tablefile::tool));
    QStringList select{schema::rowidColumn(def)};
    for (const QString& f : keyed)
        select << schema::column(f) << schema::keyColumn(f)
               << (function
                       ? QStringLiteral("%1(%2)").arg(QLatin1String(keyfunction::name), schema::column(f))
                       : QStringLiteral("NULL"));
    const Result rows =
        c.exec(QStringLiteral("SELECT %1 FROM %2").arg(select.join(u','), schema::table(def)));
    qint64 wrong = 0, other = 0;
    for (int r = 0; r < rows.rows(); ++r)
        for (int k = 0; k < keyed.size(); ++k) {
            const FieldDef* f = def.find(keyed[k]);
            const int at = 1 + 3 * k;
            const QVariant value = rows.isNull(r, at) ? QVariant() : QVariant(rows.text(r, at));
            const QByteArray key = schema::key(storedForm(f ? f->type : FieldType::String, value));
            // The function keys a blank as NULL, the key column as empty text.
            if (function && !value.isNull() && rows.bytes(r, at + 2) != key && ++other <= detailLines)
                report.details << QStringLiteral("запись %1: функция %2 дала для поля «%3» другой ключ")
                                      .arg(rows.integer(r, 0))
                                      .arg(QLatin1String(keyfunction::name), keyed[k]);
            if (key == rows.bytes(r, at + 1)) continue;
            if (++wrong <= detailLines)
                report.details << QStringLiteral("запись %1: ключ поля «%2» не тот")
                                      .arg(rows.integer(r, 0))
                                      .arg(keyed[k]);
        }
    if (wrong > 0)
        report.problems << QStringLiteral(
                               "ключи %1 записей не совпадают с их полями: их место в индексах неверно")
                               .arg(wrong);
    if (other > 0)
        report.problems << QStringLiteral(
                               "функция %1 сервера дала другие ключи, чем программа, для %2 значений: "
                               "обновите базу командой %3 upgrade")
                               .arg(QLatin1String(keyfunction::name))
                               .arg(other)
                               .arg(QLatin1String(tablefile::tool));
}

} // namespace

QList<foldercheck::TableReport> check(const QString& conninfo, const QList<TableDef>& tables) {
    Connection c(conninfo);
    QList<foldercheck::TableReport> reports;
    for (const TableDef& def : tables) {
        foldercheck::TableReport report{def.fileName, -1, 0, {}, {}};
        try {
            checkTable(c, def, report);
        } catch (const ServerError& e) {
            report.problems << e.message();
        }
        reports << report;
    }
    // The database's own rights, told under its name beside its tables.
    try {
        if (const QString open = schema::openToAll(c); !open.isEmpty())
            reports << foldercheck::TableReport{c.database(), -1, 0, {open}, {}};
    } catch (const ServerError& e) {
        reports << foldercheck::TableReport{c.database(), -1, 0, {e.message()}, {}};
    }
    return reports;
}

} // namespace pg
