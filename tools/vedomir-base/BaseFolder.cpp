#include "BaseFolder.h"

#include "BulkLoad.h"
#include "Database.h"
#include "DbError.h"
#include "FileSystem.h"
#include "PgConnection.h"
#include "PgEngine.h"
#include "PgSchema.h"
#include "PgTransaction.h"
#include "Query.h"
#include "ServerConf.h"
#include "Tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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
    const QStringList existing = existingTables(folder);
    if (!existing.isEmpty())
        throw DbError(QStringLiteral("В папке «%1» уже есть таблицы (%2); она не изменена")
                          .arg(shown(folder), existing.join(QStringLiteral(", "))));
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(folder)));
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

namespace {

// Every table of `from` into the empty tables of `to` through the engine's bulk load, record by record
// in the order of their numbers: the records keep their numbers, and each table numbered by its key goes
// on after every number it has given. The records are read a page at a time, after the last one
// copied, so that no engine holds the answer for a whole table at once.
QList<Copied> copyTables(Database& from, Database& to) {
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
        copied << table;
    }
    return copied;
}

pg::Connection& serverOf(Database& database) {
    return static_cast<pg::PgEngine&>(database.engine()).connection();
}

// The server's tables as one snapshot, written as table files into a new folder beside the destination,
// moved into place once every table is complete.
QList<Copied> backupServer(const QString& folder, const QString& destination) {
    Database source(folder);
    const QFileInfo target(destination);
    if (QFileInfo::exists(target.filePath()) && !target.isDir())
        throw DbError(QStringLiteral("«%1» — не папка").arg(shown(destination)));
    if (pg::readServerConf(destination))
        throw DbError(QStringLiteral("В папке «%1» есть файл %2: копия в ней не видна программе; копия не "
                                     "сделана")
                          .arg(shown(destination), QLatin1String(pg::serverConfName)));
    if (const QStringList present = existingTables(destination); !present.isEmpty())
        throw DbError(QStringLiteral("В папке «%1» уже есть таблицы (%2); копия не сделана")
                          .arg(shown(destination), present.join(QStringLiteral(", "))));
    if (!QDir().mkpath(target.absolutePath()))
        throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(target.absolutePath())));
    QTemporaryDir built(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".backup-XXXXXX"));
    if (!built.isValid())
        throw DbError(
            QStringLiteral("Не удалось создать временную папку рядом с «%1»").arg(shown(destination)));
    create(built.path());
    QList<Copied> copied;
    {
        Database files(built.path());
        pg::Transaction snapshot(serverOf(source), pg::Transaction::Kind::Snapshot);
        copied = copyTables(source, files);
        snapshot.commit();
    }
    moveIntoPlace(built.path(), destination);
    if (!QFileInfo::exists(built.path())) built.setAutoRemove(false);
    return copied;
}

} // namespace

QList<Copied> copyToServer(const QString& from, const QString& to) {
    if (!pg::readServerConf(to))
        throw DbError(
            QStringLiteral("В папке «%1» нет файла %2: не указан сервер, на который копировать базу")
                .arg(shown(to), QLatin1String(pg::serverConfName)));
    Database source(from);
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

void moveIntoPlace(const QString& built, const QString& target) {
    if (!QFileInfo::exists(target)) {
        // A temporary folder is its maker's alone; the database folder is open to whom any new folder is,
        // so that every clerk's copy reaches it.
        if (!os::giveNewFolderPermissions(built).isEmpty() || !QDir().rename(built, target))
            throw DbError(
                QStringLiteral("Не удалось переименовать «%1» в «%2»").arg(shown(built), shown(target)));
        return;
    }
    const QDir from(built), to(target);
    QStringList moved;
    for (const QString& f : from.entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::rename(from.filePath(f), to.filePath(f))) {
            for (const QString& m : moved)
                QFile::rename(to.filePath(m), from.filePath(m));
            throw DbError(QStringLiteral("Не удалось перенести «%1» в папку «%2»").arg(f, shown(target)));
        }
        moved << f;
    }
}

} // namespace basefolder
