#include "BaseFolder.h"

#include "BulkLoad.h"
#include "Database.h"
#include "DbError.h"
#include "PgConnection.h"
#include "PgEngine.h"
#include "PgSchema.h"
#include "PgTransaction.h"
#include "Query.h"
#include "ServerConf.h"
#include "Tables.h"

#include <QDir>
#include <QFile>

namespace basefolder {

QStringList existingTables(const QString& folder) {
    QStringList found;
    QDir dir(folder);
    for (const TableDef& t : tables::all())
        for (const QString& entry : dir.entryList(QDir::Files))
            if (entry.compare(t.fileName, Qt::CaseInsensitive) == 0) found << entry;
    return found;
}

void create(const QString& folder) {
    if (const auto conf = pg::readServerConf(folder)) {
        pg::Connection server(*conf);
        pg::schema::create(server, tables::all());
        return;
    }
    const QStringList existing = existingTables(folder);
    if (!existing.isEmpty())
        throw DbError(QStringLiteral("В папке «%1» уже есть таблицы (%2); она не изменена")
                          .arg(QDir::toNativeSeparators(folder), existing.join(QStringLiteral(", "))));
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(QDir::toNativeSeparators(folder)));
    QStringList made;
    try {
        for (const TableDef& t : tables::all()) {
            Database::createTableFile(folder, t);
            made << t.fileName;
        }
    } catch (...) {
        for (const QString& f : made)
            QFile::remove(QDir(folder).filePath(f));
        throw;
    }
}

QList<Copied> copyToServer(const QString& from, const QString& to) {
    if (!pg::readServerConf(to))
        throw DbError(
            QStringLiteral("В папке «%1» нет файла %2: не указан сервер, на который копировать базу")
                .arg(QDir::toNativeSeparators(to), QLatin1String(pg::serverConfName)));
    Database source(from);
    if (source.onServer())
        throw DbError(QStringLiteral("Таблицы базы «%1» уже на сервере: копируется папка файлов таблиц")
                          .arg(QDir::toNativeSeparators(from)));
    Database target(to);
    pg::Connection& server = static_cast<pg::PgEngine&>(target.engine()).connection();
    pg::Transaction transaction(server);
    pg::schema::create(server, tables::all());
    QList<Copied> copied;
    for (const TableDef& def : tables::all()) {
        QStringList columns;
        for (const FieldDef& f : def.storedFields())
            columns << Database::quoted(f.name);
        Query rows(QStringLiteral("Copy"), source);
        rows.setTables({def});
        rows.setFieldDefsDeclared(def.storedFields());
        rows.setSql({QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                         .arg(columns.join(u','), Database::quoted(def.fileName))});
        rows.open();
        BulkLoad load(target, def);
        Copied table{def.fileName, 0};
        for (rows.first(); !rows.isEmpty() && !rows.eof(); rows.next()) {
            if (!load.add(rows.currentRecord().values))
                throw DbError(QStringLiteral("В таблице «%1» повторяется ключ записи; база не скопирована")
                                  .arg(def.fileName));
            ++table.records;
            if (rows.recordCount() == table.records) break;
        }
        if (def.autoIncKey()) load.keepNextAutoIncrement(source.nextNumber(def));
        load.commit();
        copied << table;
    }
    transaction.commit();
    return copied;
}

} // namespace basefolder
