#pragma once
// Locks between copies of the program on one table file: a shared lock while the table is open, an
// exclusive one for maintenance, and one lock per record being edited. They are the system's byte-range
// locks on bytes far beyond the data, so the system drops them when the holder dies and they never touch
// the byte range the storage engine locks itself.

#include "RangeLocks.h"

#include <QString>
#include <memory>

class FileLocks {
public:
    explicit FileLocks(const QString& path); // opens the file; throws DbError when it cannot
    FileLocks(const FileLocks&) = delete;
    FileLocks& operator=(const FileLocks&) = delete;

    bool shareTable();             // false while another copy holds the table exclusively
    bool lockExclusive();          // false while any other copy has the table open
    bool lockRecord(qint64 rowid); // false while another copy edits the record
    void unlockRecord(qint64 rowid);

private:
    std::unique_ptr<RangeLocks> locks_;
};
