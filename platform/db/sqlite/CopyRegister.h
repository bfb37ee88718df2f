#pragma once
// The register of the copies working on a folder of table files: the file .vedomir-copies beside the
// tables, of fixed slots. A copy takes a free slot by its lock, writes its user, computer, process, start
// and program there, and holds the slot's lock while it works; the system drops the lock when the copy
// ends or dies, so a slot whose lock is free is nobody's, whatever it still says, and the next copy takes
// it. Its locks lie far beyond the slots, as the tables' locks do (FileLocks.h).

#include "CopiesAtWork.h"

#include <memory>

class RangeLocks;

namespace copyregister {

inline constexpr const char* fileName = ".vedomir-copies";

// This process's entry in the register of the folder while the object lives. A folder this user may not
// write gets none (nothing is changed there; the copy reads only).
class Entry {
public:
    Entry(const QString& folder, const QString& program);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    QString path_;
    std::unique_ptr<RangeLocks> locks_;
    int slot_ = -1;
};

// The live entries of the folder, this process's own left out. `known` is false when the register
// cannot be read or its locks tested (no right to write the folder).
QList<CopyAtWork> working(const QString& folder, bool* known = nullptr);

} // namespace copyregister
