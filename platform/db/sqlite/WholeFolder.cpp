/*
 * Builds a folder in a hidden place next to its target and puts it there by renaming, so that a
 * cut does not leave a half-written result passing for a finished one. `beside` makes the hidden
 * folder, the caller fills it, and `moveIntoPlace` syncs and renames it. Where one rename cannot
 * do, the files move singly out of a `.moving` folder, and `finishMove` completes such a move
 * after an interruption.
 */
#include "WholeFolder.h"

#include "DbError.h"
#include "FileSystem.h"

#include <QDir>
#include <QFileInfo>

namespace wholefolder {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString prefix(const QFileInfo& target, const QString& purpose) {
    return u'.' + target.fileName() + u'.' + purpose + u'-';
}

void fail(const QString& text, const QString& reason) {
    throw DbError(reason.isEmpty() ? text : text + QStringLiteral(": ") + reason);
}

// Cleaning drops a trailing slash, without which the last part of `/data/base/` would be empty and
// the hidden names built from it would lose `base`.
QString absolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// For `/data/base` this gives `/data/.base.moving`. The name has no random part, so a later run
// can find it again.
QString movingFolder(const QString& target) {
    const QFileInfo info(absolute(target));
    return QDir(info.absolutePath()).filePath(u'.' + info.fileName() + QStringLiteral(".moving"));
}

void syncParent(const QString& target) {
    if (const QString why = os::syncFolder(QFileInfo(absolute(target)).absolutePath()); !why.isEmpty())
        fail(QStringLiteral("Не удалось записать на диск папку «%1»").arg(shown(target)), why);
}

// Every file of `moving` into `target`, each rename durable, then `moving` removed.
void moveFiles(const QString& moving, const QString& target) {
    // Can be repeated after a cut, since files already moved are no longer listed. Only plain
    // files are carried over, so the folder must be flat: a subfolder would be deleted with
    // `moving`.
    const QDir from(moving), to(target);
    for (const QString& f : from.entryList(QDir::Files | QDir::Hidden))
        if (const QString why = os::renameDurably(from.filePath(f), to.filePath(f)); !why.isEmpty())
            fail(QStringLiteral("Не удалось перенести «%1» в папку «%2»; запустите команду ещё раз, она "
                                "закончит перенос")
                     .arg(f, shown(target)),
                 why);
    QDir(moving).removeRecursively();
    syncParent(target);
}

} // namespace

std::unique_ptr<QTemporaryDir> beside(const QString& target, const QString& purpose) {
    // The same parent means the same file system, which a later rename needs.
    const QFileInfo info(absolute(target));
    const QDir parent(info.absolutePath());
    if (!QDir().mkpath(parent.path()))
        throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(parent.path())));
    // Never renamed into place, so never the folder itself: what a cut left of an earlier run.
    for (const QString& left :
         parent.entryList({prefix(info, purpose) + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(parent.filePath(left)).removeRecursively();
    auto built =
        std::make_unique<QTemporaryDir>(parent.filePath(prefix(info, purpose) + QStringLiteral("XXXXXX")));
    if (!built->isValid())
        throw DbError(QStringLiteral("Не удалось создать временную папку рядом с «%1»").arg(shown(target)));
    return built;
}

void moveIntoPlace(const QString& built, const QString& target) {
    const QDir from(built);
    const QStringList files = from.entryList(QDir::Files | QDir::Hidden);
    // Contents go to the disk before any rename; otherwise a power cut could leave the final name
    // on files whose data never arrived.
    for (const QString& f : files)
        if (const QString why = os::syncFile(from.filePath(f)); !why.isEmpty())
            fail(QStringLiteral("Не удалось записать на диск «%1»").arg(shown(from.filePath(f))), why);
    if (const QString why = os::syncFolder(built); !why.isEmpty())
        fail(QStringLiteral("Не удалось записать на диск папку «%1»").arg(shown(built)), why);

    const QFileInfo place(target);
    if (!place.exists()) {
        // A temporary folder is its maker's alone; the database folder is open to whom any new folder is,
        // so that every clerk's copy reaches it.
        QString why = os::giveNewFolderPermissions(built);
        if (why.isEmpty()) why = os::renameDurably(built, target);
        if (!why.isEmpty())
            fail(QStringLiteral("Не удалось переименовать «%1» в «%2»").arg(shown(built), shown(target)),
                 why);
        return;
    }
    // An empty folder is replaced in one step where the system can (POSIX), keeping its permissions.
    if (QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) &&
        QFile::setPermissions(built, QFile::permissions(target)) &&
        os::renameDurably(built, target).isEmpty())
        return;
    // From this rename on, the hidden folder counts as complete, and an interrupted move is
    // carried forward, not undone.
    const QString moving = movingFolder(target);
    if (const QString why = os::renameDurably(built, moving); !why.isEmpty())
        fail(QStringLiteral("Не удалось переименовать «%1» в «%2»").arg(shown(built), shown(moving)), why);
    moveFiles(moving, target);
}

bool finishMove(const QString& target) {
    const QString moving = movingFolder(target);
    if (!QFileInfo(moving).isDir()) return false;
    // Does nothing when the target is there already, and makes it anew if it has vanished since
    // the move began.
    if (!QDir().mkpath(target))
        throw DbError(QStringLiteral("Не удалось создать папку «%1»").arg(shown(target)));
    moveFiles(moving, target);
    return true;
}

} // namespace wholefolder
