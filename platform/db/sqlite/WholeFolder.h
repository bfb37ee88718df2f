#pragma once
// A folder of tables made whole or not at all, also across a power cut: it is built in a hidden folder
// beside its place, every file and the folder synced, then renamed into place in one step and the parent
// synced. A cut before the rename leaves the place as it was and the hidden folder, which the next run of
// the same operation removes; after the rename, the new folder whole.

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace wholefolder {

// A new hidden folder beside `target` (".NAME.<purpose>-XXXXXX"), the parent made when missing; the
// hidden folders of the same purpose left there by an earlier run that was cut off are removed first.
// Throws DbError. The folder is removed when the result goes, unless it was moved into place.
std::unique_ptr<QTemporaryDir> beside(const QString& target, const QString& purpose);

// Syncs every file of `built` and the folder, then makes it `target`: by one rename when the target is
// missing (it gets the permissions of any new folder) or an empty folder (it keeps that folder's
// permissions). Into a folder that holds other files, or where the system cannot replace a folder, the
// files go one by one: `built` is first renamed to ".NAME.moving", which says that every file in it is
// complete, and a move cut off there is finished by finishMove. The parent is synced before this
// returns. Throws DbError.
void moveIntoPlace(const QString& built, const QString& target);

// Finishes a move into `target` that a cut or a kill interrupted ("NAME.moving" beside it): the rest of
// its files go in, and it is removed. True when there was one. Every operation that makes a folder calls
// it before it looks at the target. Throws DbError.
bool finishMove(const QString& target);

} // namespace wholefolder
