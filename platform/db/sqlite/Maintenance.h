#pragma once
// What the base tool's maintenance runs on a folder of table files (upgrade, restore) share: the
// exclusive lock of every table, taken only while no copy has one open, with the run's entry in the
// register of copies, so that a copy refused meanwhile is told what to wait for; and the copies of the
// table files kept in the folder while they change, which an interrupted run leaves for the next upgrade
// to put back.

#include "CopyRegister.h"
#include "TableDef.h"

#include <QStringList>
#include <memory>
#include <vector>

class FileLocks;

namespace maintenance {

class FolderLock {
public:
    // `command` is the base tool's ("upgrade"). Throws DbError when a table file is missing or may not
    // be read and written, or while a copy has one open: then naming who has, or the maintenance run
    // that works on the folder already.
    FolderLock(const QString& folder, const QList<TableDef>& tables, const QString& command);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The table files, in the order of the definitions.
    const QStringList& paths() const { return paths_; }
    // Holds one more file alone (a table about to be renamed into the folder keeps its lock there).
    void hold(const QString& path);
    // Renames the held file `from` over the held table file `to`: the file renamed keeps its lock under
    // the new name. Empty on success, the system's reason otherwise (the old file then stays in place and
    // held). Throws DbError when the old file could not be held again after a failed rename.
    QString replace(const QString& from, const QString& to);

private:
    struct Held {
        QString path;
        std::unique_ptr<FileLocks> locks;
    };
    copyregister::Entry entry_;
    std::vector<Held> held_;
    QStringList paths_;
};

// Copies the table files into the folder's copy folder (upgrade::copyFolder), each on the disk before the
// folder that says they are complete; on failure nothing is kept. From then on the program refuses the
// folder until the copies are dropped or put back.
void keepCopies(const QString& folder, const QStringList& paths);
// Puts back every table file the copy folder holds and removes it; each file put back is held by the
// lock from then on. A kill in the middle leaves the rest in the copy folder, which the next run puts back.
void putBackCopies(const QString& folder, FolderLock& lock);
// Removes the copy folder once the tables are complete.
void dropCopies(const QString& folder);
// Removes a copy folder whose copying was cut short (nothing had changed yet).
void dropPartialCopies(const QString& folder);

} // namespace maintenance
