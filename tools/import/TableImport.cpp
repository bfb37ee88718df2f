#include "TableImport.h"

#include "Database.h"
#include "DateFormat.h"
#include "DbError.h"
#include "ParadoxTable.h"
#include "Sqlite.h"
#include "ValueMapping.h"

#include <QDir>

namespace import {
namespace {

constexpr int kConstraint = 19; // the storage engine's code for a refused key

QString keyText(const TableDef& def, const QList<FieldDef>& fields, const QVariantList& values) {
    QStringList parts;
    for (const QString& name : def.primaryKey)
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name == name) {
                const QVariant& v = values[i];
                parts << (fields[i].type == FieldType::Date
                              ? dateformat::shortText(dateformat::fromIso(v.toString()))
                              : v.toString());
            }
    return parts.join(QStringLiteral(" от "));
}

} // namespace

void importTable(const TableDef& def, paradox::ParadoxTable& source, const QString& folder,
                 TableReport& report, const std::function<void()>& tick) {
    const QList<FieldDef> fields = def.storedFields();
    const paradox::TableHeader& header = source.header();
    QList<int> from;
    for (const FieldDef& f : fields) {
        from << header.fieldIndex(f.name);
        if (from.last() < 0) report.leftBlank << f.name;
    }
    for (const paradox::FieldInfo& f : header.fields)
        if (!def.find(f.name) &&
            std::none_of(def.undeclared.begin(), def.undeclared.end(),
                         [&](const FieldDef& u) { return u.name.compare(f.name, Qt::CaseInsensitive) == 0; }))
            report.notCarried << f.name;

    Database db(folder);
    const QString table = db.attach(def) + u'.' + Database::quoted(def.fileName);
    sqlite::Connection& c = db.connection();
    QStringList columns, params;
    for (int i = 0; i < fields.size(); ++i) {
        columns << Database::quoted(fields[i].name);
        params << QStringLiteral("?%1").arg(i + 1);
    }
    try {
        c.exec(QStringLiteral("BEGIN"));
        sqlite::Statement insert(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, columns.join(u','), params.join(u',')));
        QVariantList oldValues;
        QVariantList values(fields.size());
        while (source.readNext(oldValues)) {
            ++report.read;
            tick();
            QString reason;
            for (int i = 0; i < fields.size() && reason.isEmpty(); ++i)
                values[i] = from[i] < 0
                                ? QVariant()
                                : storedValue(fields[i], oldValues[from[i]], source.codePage(), reason);
            if (!reason.isEmpty()) {
                report.refused.append({report.read, reason});
                continue;
            }
            for (int i = 0; i < fields.size(); ++i)
                insert.bind(i + 1, values[i]);
            try {
                insert.step();
                ++report.imported;
            } catch (const sqlite::Failure& f) {
                if ((f.code & 0xFF) != kConstraint) throw;
                report.refused.append(
                    {report.read,
                     QStringLiteral("ключ «%1» уже есть в новой таблице").arg(keyText(def, fields, values))});
            }
            insert.reset();
        }
        // The next number the old table would have given stays the next one here.
        if (def.autoIncKey() && header.autoIncrement > 1) {
            const QString seq = db.attach(def) + QStringLiteral(".sqlite_sequence");
            sqlite::Statement update(
                c, QStringLiteral("UPDATE %1 SET seq = max(seq, ?1) WHERE name = ?2").arg(seq));
            update.bind(1, header.autoIncrement - 1);
            update.bind(2, def.fileName);
            update.step();
            if (c.changes() == 0) {
                sqlite::Statement add(c,
                                      QStringLiteral("INSERT INTO %1 (name, seq) VALUES (?2, ?1)").arg(seq));
                add.bind(1, header.autoIncrement - 1);
                add.bind(2, def.fileName);
                add.step();
            }
        }
        c.exec(QStringLiteral("COMMIT"));
    } catch (const sqlite::Failure& f) {
        throw DbError(QStringLiteral("Не удалось записать таблицу «%1»: %2")
                          .arg(QDir::toNativeSeparators(QDir(folder).filePath(def.fileName)), f.message));
    }
}

} // namespace import
