#include "Maintenance.h"

#include "DbError.h"
#include "FileLocks.h"
#include "FileSystem.h"
#include "JournalMode.h"
#include "Sqlite.h"
#include "TableFile.h"
#include "Upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace maintenance {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString partialFolder(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(upgrade::copyFolder) + QStringLiteral(".partial"));
}

QString copiesFolder(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(upgrade::copyFolder));
}

// A byte-for-byte copy that is on the disk when this returns.
void copyDurably(const QString& from, const QString& to) {
    const auto failed = [&] {
        return DbError(
            QStringLiteral("Не удалось сделать копию таблицы «%1» в «%2»").arg(shown(from), shown(to)));
    };
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw failed();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) throw failed();
    }
    out.close();
    if (out.error() != QFileDevice::NoError || !os::syncFile(to).isEmpty()) throw failed();
}

} // namespace

FolderLock::FolderLock(const QString& folder, const QList<TableDef>& tables, const QString& command)
    : entry_(folder, copiesatwork::maintenance(command)) {
    for (const TableDef& def : tables) {
        const QString path = tablefile::find(folder, def.fileName);
        if (path.isEmpty())
            throw DbError(
                QStringLiteral("Не найден файл таблицы «%1» в папке «%2»").arg(def.fileName, shown(folder)));
        using tablefile::Right;
        for (Right right : {Right::Read, Right::Write})
            if (QString problem = tablefile::missingRight(path, false, right); !problem.isEmpty())
                throw DbError(problem);
        auto locks = std::make_unique<FileLocks>(path);
        if (!locks->lockExclusive()) {
            bool known = true;
            const QList<CopyAtWork> copies = copyregister::working(folder, &known);
            const QString running =
                copiesatwork::maintenanceRunning(QStringLiteral("в папке «%1»").arg(shown(folder)), copies);
            if (!running.isEmpty()) throw DbError(running);
            throw DbError(tablefile::openInACopy(shown(path)) + copiesatwork::whoHolds(copies, known));
        }
        held_.push_back({path, std::move(locks)});
        paths_ << path;
    }
}

FolderLock::~FolderLock() = default;

namespace {

std::unique_ptr<FileLocks> heldAlone(const QString& path) {
    auto locks = std::make_unique<FileLocks>(path);
    if (!locks->lockExclusive()) throw DbError(tablefile::openInACopy(shown(path)));
    return locks;
}

} // namespace

void FolderLock::hold(const QString& path) {
    held_.push_back({path, heldAlone(path)});
}

QString FolderLock::replace(const QString& from, const QString& to) {
    const auto named = [this](const QString& path) {
        return std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.path == path; });
    };
    // Where the system will not rename over an open file, the old file's lock is let go just before the
    // rename. A copy that opens the old file in that moment keeps it open, and the rename is refused.
    if (!os::replacesOpenFiles)
        if (const auto old = named(to); old != held_.end()) held_.erase(old);
    if (QString why = os::replaceFile(from, to); !why.isEmpty()) {
        if (named(to) == held_.end()) held_.push_back({to, heldAlone(to)});
        return why;
    }
    // Where the old file's lock outlived the rename, it now holds a file no longer in the folder.
    if (const auto old = named(to); old != held_.end()) held_.erase(old);
    if (const auto moved = named(from); moved != held_.end()) moved->path = to;
    return {};
}

void keepCopies(const QString& folder, const QStringList& paths) {
    // The copies first, all of them complete on the disk, then the folder that says they are.
    const QString partial = partialFolder(folder), copies = copiesFolder(folder);
    if (!QDir().mkpath(partial))
        throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(partial)));
    try {
        for (const QString& path : paths) {
            // The saves still in the file's log (a copy that died leaves them there) belong in the copy.
            try {
                journalmode::settle(path);
            } catch (const sqlite::Failure& e) {
                throw DbError(
                    QStringLiteral("Не удалось сделать копию таблицы «%1»: %2").arg(shown(path), e.message));
            }
            copyDurably(path, QDir(partial).filePath(QFileInfo(path).fileName()));
        }
        os::syncFolder(partial);
        if (!os::replaceFile(partial, copies).isEmpty())
            throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(copies)));
        os::syncFolder(folder);
    } catch (...) {
        QDir(partial).removeRecursively();
        throw;
    }
}

void putBackCopies(const QString& folder, FolderLock& lock) {
    QDir copies(copiesFolder(folder));
    for (const QString& name : copies.entryList(QDir::Files)) {
        const QString target = QDir(folder).filePath(name);
        // The copy keeps its lock when renamed into place: no copy opens it before the run ends.
        lock.hold(copies.filePath(name));
        // The journal or log of a rebuild cut short belongs to the changed file, never to the copy.
        for (const QString& beside : journalmode::companions(target))
            QFile::remove(beside);
        if (!lock.replace(copies.filePath(name), target).isEmpty())
            throw DbError(QStringLiteral("Не удалось вернуть таблицу «%1» из копии «%2»")
                              .arg(shown(target), shown(copies.filePath(name))));
    }
    os::syncFolder(folder);
    copies.removeRecursively();
    os::syncFolder(folder);
}

void dropCopies(const QString& folder) {
    QDir(copiesFolder(folder)).removeRecursively();
    os::syncFolder(folder);
}

void dropPartialCopies(const QString& folder) {
    QDir(partialFolder(folder)).removeRecursively();
}

} // namespace maintenance
