#include "FolderRestore.h"

#include "DbError.h"
#include "FileSystem.h"
#include "FolderCheck.h"
#include "Maintenance.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "Upgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace folderrestore {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A save that a copy left cut off is rolled back in the old table, as the next copy would, before the
// table is kept: its journal must not be applied to the table put in its place.
void settle(const QString& path) {
    try {
        sqlite::Connection c(sqlite::uri(path, QStringLiteral("rw")));
        sqlite::Statement read(c, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        read.step();
    } catch (const sqlite::Failure& f) {
        throw DbError(QStringLiteral("Не удалось прочитать таблицу «%1»: %2").arg(shown(path), f.message));
    }
}

} // namespace

void checkBackup(const QString& backup, const QList<TableDef>& tables) {
    for (const foldercheck::TableReport& t : foldercheck::run(backup, tables)) {
        if (t.olderLayout > 0)
            throw DbError(
                QStringLiteral("Таблица «%1» резервной копии «%2» в формате прежней версии программы: "
                               "обновите копию командой «vedomir-base upgrade %2» и повторите; "
                               "база не изменена")
                    .arg(t.fileName, shown(backup)));
        if (!t.problems.isEmpty())
            throw DbError(QStringLiteral("Таблица «%1» резервной копии «%2» неисправна: %3; база не изменена")
                              .arg(t.fileName, shown(backup), t.problems.join(QStringLiteral("; "))));
    }
}

QList<folderbackup::Copied> run(const QString& backup, const QString& folder, const QList<TableDef>& tables,
                                const std::function<void(const QString&)>& afterTable) {
    if (!QFileInfo(backup).isDir())
        throw DbError(QStringLiteral("Папка резервной копии «%1» не найдена").arg(shown(backup)));
    if (QFileInfo(backup).canonicalFilePath() == QFileInfo(folder).canonicalFilePath())
        throw DbError(QStringLiteral("Резервная копия и база — одна папка «%1»").arg(shown(folder)));
    // The backup as the program would open it, before anything is made or locked.
    checkBackup(backup, tables);
    bool holdsTables = false;
    for (const TableDef& def : tables)
        holdsTables = holdsTables || !tablefile::find(folder, def.fileName).isEmpty();
    // A folder without a base gets the backup as a backup would copy it, complete or not at all.
    if (!holdsTables) return folderbackup::run(backup, folder, tables);
    using tablefile::Right;
    for (Right right : {Right::Read, Right::Write})
        if (QString problem = tablefile::missingRight(folder, true, right); !problem.isEmpty())
            throw DbError(problem);
    maintenance::FolderLock held(folder, tables, QStringLiteral("restore"));
    if (upgrade::unfinished(folder))
        throw DbError(
            QStringLiteral("В папке «%1» не закончено обновление или восстановление базы: запустите "
                           "«vedomir-base upgrade», который вернёт таблицы, какими они были, и "
                           "повторите восстановление")
                .arg(shown(folder)));

    // The new tables, complete and checked, beside the base before anything in it changes.
    const QFileInfo target(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".restore-");
    // Under the lock no other restore builds beside the base: what is there was left by one killed.
    QDir beside(target.absolutePath());
    for (const QString& left :
         beside.entryList({prefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(beside.filePath(left)).removeRecursively();
    QTemporaryDir built(beside.filePath(prefix + QStringLiteral("XXXXXX")));
    if (!built.isValid())
        throw DbError(QStringLiteral("Не удалось создать временную папку рядом с «%1»").arg(shown(folder)));
    const QList<folderbackup::Copied> copied = folderbackup::run(backup, built.path(), tables);
    QStringList fresh;
    for (const TableDef& def : tables) {
        fresh << tablefile::find(built.path(), def.fileName);
        if (const QString why = os::syncFile(fresh.last()); !why.isEmpty())
            throw DbError(
                QStringLiteral("Не удалось записать таблицу «%1»: %2").arg(shown(fresh.last()), why));
        // Renamed into the base, it stays held until the restore ends.
        held.hold(fresh.last());
    }
    for (const QString& path : held.paths())
        settle(path);

    maintenance::keepCopies(folder, held.paths());
    try {
        for (int i = 0; i < tables.size(); ++i) {
            QFile::remove(held.paths()[i] + QStringLiteral("-journal"));
            if (const QString why = held.replace(fresh[i], held.paths()[i]); !why.isEmpty())
                throw DbError(QStringLiteral("Не удалось поставить таблицу «%1» на место: %2")
                                  .arg(shown(held.paths()[i]), why));
            if (afterTable) afterTable(tables[i].fileName);
        }
        if (const QString why = os::syncFolder(folder); !why.isEmpty())
            throw DbError(QStringLiteral("Не удалось записать папку «%1»: %2").arg(shown(folder), why));
    } catch (const DbError& e) {
        maintenance::putBackCopies(folder, held);
        throw DbError(e.message() + QStringLiteral("; папка оставлена как была"));
    }
    maintenance::dropCopies(folder);
    return copied;
}

} // namespace folderrestore
