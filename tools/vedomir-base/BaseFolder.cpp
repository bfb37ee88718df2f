#include "BaseFolder.h"

#include "BulkLoad.h"
#include "CopiesAtWork.h"
#include "Database.h"
#include "DbError.h"
#include "FolderRestore.h"
#include "PgConnection.h"
#include "PgEngine.h"
#include "PgSchema.h"
#include "PgSessions.h"
#include "PgTransaction.h"
#include "Query.h"
#include "ServerConf.h"
#include "Tables.h"
#include "Waiting.h"
#include "WholeFolder.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace basefolder {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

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
    build(folder, QStringLiteral("create"), [](const QString&) {});
}

void build(const QString& folder, const QString& purpose, const std::function<void(const QString&)>& fill) {
    if (QFileInfo::exists(folder) && !QFileInfo(folder).isDir())
        throw DbError(QStringLiteral("«%1» — не папка").arg(shown(folder)));
    wholefolder::finishMove(folder);
    const QStringList existing = existingTables(folder);
    if (!existing.isEmpty())
        throw DbError(QStringLiteral("В папке «%1» уже есть таблицы (%2); она не изменена")
                          .arg(shown(folder), existing.join(QStringLiteral(", "))));
    const auto built = wholefolder::beside(folder, purpose);
    for (const TableDef& t : tables::all())
        Database::createTableFile(built->path(), t);
    fill(built->path());
    wholefolder::moveIntoPlace(built->path(), folder);
    if (!QFileInfo::exists(built->path())) built->setAutoRemove(false);
}

namespace {

// Every table of `from` into the empty tables of `to` through the engine's bulk load, record by record
// in the order of their numbers: the records keep their numbers, and each table numbered by its key goes
// on after every number it has given. The records are read a page at a time, after the last one
// copied, so that no engine holds the answer for a whole table at once.
QList<Copied> copyTables(Database& from, Database& to,
                         const std::function<void(const QString&)>& afterTable = {}) {
    constexpr int page = 5000;
    QList<Copied> copied;
    for (const TableDef& def : tables::all()) {
        const QString number = from.onServer() ? pg::schema::rowidColumn(def) : QStringLiteral("rowid");
        QStringList columns{number};
        for (const FieldDef& f : def.storedFields())
            columns << Database::quoted(f.name);
        Query rows(QStringLiteral("Copy"), from);
        rows.setTables({def});
        rows.setFieldDefsDeclared(QList<FieldDef>{{QStringLiteral("_number"), FieldType::AutoInc, 0, {}}} +
                                  def.storedFields());
        rows.setSql({QStringLiteral("SELECT %1 FROM %2 WHERE %3 > :after ORDER BY %3 LIMIT %4")
                         .arg(columns.join(u','), Database::quoted(def.fileName), number)
                         .arg(page)});
        BulkLoad load(to, def);
        Copied table{def.fileName, 0};
        qint64 after = std::numeric_limits<qint64>::min();
        qint64 read = page;
        while (read == page) {
            rows.run({{QStringLiteral("after"), after}});
            read = rows.recordCount();
            rows.first();
            for (qint64 i = 0; i < read; ++i, rows.next()) {
                const QVariantList& values = rows.currentRecord().values;
                after = values.first().toLongLong();
                if (!load.add(values.mid(1)))
                    throw DbError(
                        QStringLiteral("В таблице «%1» повторяется ключ записи; база не скопирована")
                            .arg(def.fileName));
            }
            table.records += read;
        }
        if (def.autoIncKey()) load.keepNextAutoIncrement(from.engine().nextNumber(def));
        load.commit();
        table.changed = load.changed();
        copied << table;
        if (afterTable) afterTable(def.fileName);
    }
    return copied;
}

pg::Connection& serverOf(Database& database) {
    return static_cast<pg::PgEngine&>(database.engine()).connection();
}

// The server's tables as one snapshot, written as table files into a new folder beside the destination,
// moved into place once every table is complete.
QList<Copied> backupServer(const QString& folder, const QString& destination) {
    Database source(folder, Database::Access::ReadOnly);
    const QFileInfo target(destination);
    if (QFileInfo::exists(target.filePath()) && !target.isDir())
        throw DbError(QStringLiteral("«%1» — не папка").arg(shown(destination)));
    wholefolder::finishMove(destination);
    if (pg::readServerConf(destination))
        throw DbError(QStringLiteral("В папке «%1» есть файл %2: копия в ней не видна программе; копия не "
                                     "сделана")
                          .arg(shown(destination), QLatin1String(pg::serverConfName)));
    if (const QStringList present = existingTables(destination); !present.isEmpty())
        throw DbError(QStringLiteral("В папке «%1» уже есть таблицы (%2); копия не сделана")
                          .arg(shown(destination), present.join(QStringLiteral(", "))));
    QList<Copied> copied;
    build(destination, QStringLiteral("backup"), [&](const QString& built) {
        Database files(built);
        pg::Transaction snapshot(serverOf(source), pg::Transaction::Kind::Snapshot);
        copied = copyTables(source, files);
        snapshot.commit();
    });
    return copied;
}

// The backup's tables in place of the server's, in one transaction under the maintenance lock of every
// table: the tables are emptied and filled again, so that their grants stay as they were.
QList<Copied> restoreServer(Database& source, const QString& folder,
                            const std::function<void(const QString&)>& afterTable) {
    Database target(folder);
    pg::Connection& server = serverOf(target);
    pg::sessions::name(server, copiesatwork::maintenance(QStringLiteral("restore")));
    if (pg::schema::existing(server, tables::all()).isEmpty()) {
        pg::Transaction transaction(server);
        pg::schema::create(server, tables::all());
        const QList<Copied> copied = copyTables(source, target, afterTable);
        transaction.commit();
        return copied;
    }
    pg::Transaction transaction(server);
    server.exec(QStringLiteral("SET LOCAL lock_timeout = %1").arg(waiting::limit()));
    QStringList emptied;
    for (const TableDef& def : tables::all()) {
        const pg::schema::Registered table = pg::schema::registered(server, def);
        if (!pg::schema::lockForMaintenance(server, table.number))
            throw DbError(pg::schema::heldBy(server, def));
        if (table.layout != def.layout)
            throw DbError(QStringLiteral("Таблица «%1» на сервере в формате другой версии программы (версия "
                                         "формата %2, нужна %3): обновите базу командой «vedomir-base "
                                         "upgrade» и повторите; сервер не изменён")
                              .arg(def.fileName)
                              .arg(table.layout)
                              .arg(def.layout));
        emptied << pg::schema::table(def);
    }
    server.exec(QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(emptied.join(QStringLiteral(", "))));
    const QList<Copied> copied = copyTables(source, target, afterTable);
    pg::schema::grant(server, tables::all());
    transaction.commit();
    return copied;
}

} // namespace

QList<Copied> restore(const QString& backup, const QString& folder,
                      const std::function<void(const QString&)>& afterTable) {
    if (pg::readServerConf(backup))
        throw DbError(QStringLiteral("В папке «%1» файл %2: резервная копия — это папка файлов таблиц, "
                                     "сделанная командой «vedomir-base backup»; база не изменена")
                          .arg(shown(backup), QLatin1String(pg::serverConfName)));
    if (!pg::readServerConf(folder)) return folderrestore::run(backup, folder, tables::all(), afterTable);
    // The backup as the program would open it, before the server is touched.
    folderrestore::checkBackup(backup, tables::all());
    Database source(backup, Database::Access::ReadOnly);
    return restoreServer(source, folder, afterTable);
}

QList<Copied> copyToServer(const QString& from, const QString& to) {
    if (!pg::readServerConf(to))
        throw DbError(
            QStringLiteral("В папке «%1» нет файла %2: не указан сервер, на который копировать базу")
                .arg(shown(to), QLatin1String(pg::serverConfName)));
    Database source(from, Database::Access::ReadOnly);
    if (source.onServer())
        throw DbError(QStringLiteral("Таблицы базы «%1» уже на сервере: копируется папка файлов таблиц")
                          .arg(shown(from)));
    Database target(to);
    pg::Transaction transaction(serverOf(target));
    pg::schema::create(serverOf(target), tables::all());
    const QList<Copied> copied = copyTables(source, target);
    transaction.commit();
    return copied;
}

QList<Copied> backup(const QString& folder, const QString& destination) {
    if (pg::readServerConf(folder)) return backupServer(folder, destination);
    return folderbackup::run(folder, destination, tables::all());
}

} // namespace basefolder
