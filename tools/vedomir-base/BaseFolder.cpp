#include "BaseFolder.h"

#include "Database.h"
#include "DbError.h"
#include "PgConnection.h"
#include "PgSchema.h"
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

} // namespace basefolder
