/*
 * Turns the table lock and the record locks into locks on single bytes of one RangeLocks object.
 */
#include "FileLocks.h"

#include "DbError.h"
#include "OsError.h"

namespace {
// Far beyond any table's size and the engine's own lock bytes.
constexpr qint64 tableByte = (qint64(1) << 40) - 1;
// The byte after the table's: rowid 1 locks byte 2^40 + 1, so rowids from 0 up never meet the
// table lock.
constexpr qint64 recordBase = qint64(1) << 40;
} // namespace

FileLocks::FileLocks(const QString& path) {
    try {
        locks_ = std::make_unique<RangeLocks>(path);
    } catch (const OsError& e) {
        throw DbError(e.message());
    }
}

bool FileLocks::shareTable() {
    return locks_->tryShared(tableByte);
}
bool FileLocks::lockExclusive() {
    return locks_->tryExclusive(tableByte);
}
bool FileLocks::lockRecord(qint64 rowid) {
    return locks_->tryExclusive(recordBase + rowid);
}
void FileLocks::unlockRecord(qint64 rowid) {
    locks_->unlock(recordBase + rowid);
}
