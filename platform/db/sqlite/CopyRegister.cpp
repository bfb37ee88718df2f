#include "CopyRegister.h"

#include "FileSystem.h"
#include "OsError.h"
#include "RangeLocks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace copyregister {
namespace {

constexpr int slotSize = 512;
constexpr int slotCount = 4096;
// Far beyond every slot, as a table's locks lie beyond its data.
constexpr qint64 lockBase = qint64(1) << 40;

qint64 lockOf(int slot) {
    return lockBase + slot;
}

QString thisUser() {
    for (const char* name : {"USER", "USERNAME", "LOGNAME"})
        if (const QString user = qEnvironmentVariable(name); !user.isEmpty()) return user;
    // Started without a login's environment (a service, a test): the owner of the home folder.
    return QFileInfo(QDir::homePath()).owner();
}

QString thisComputer() {
    return QSysInfo::machineHostName();
}

// One slot: the program, user, computer, process and start, separated by tabs, then a line break and
// NUL bytes to the slot's end. A free slot is all NUL.
QByteArray slotText(const CopyAtWork& copy) {
    QByteArray text = QStringList{copy.program, copy.user, copy.computer, QString::number(copy.process),
                                  copy.since.toUTC().toString(Qt::ISODate)}
                          .join(u'\t')
                          .toUtf8()
                          .left(slotSize - 1) +
                      '\n';
    text.resize(slotSize, '\0');
    return text;
}

bool parse(const QByteArray& slot, CopyAtWork& copy) {
    const QStringList parts = QString::fromUtf8(slot.left(slot.indexOf('\n'))).split(u'\t');
    if (parts.size() != 5) return false;
    copy.program = parts[0];
    copy.user = parts[1];
    copy.computer = parts[2];
    copy.process = parts[3].toLongLong();
    copy.since = QDateTime::fromString(parts[4], Qt::ISODate).toLocalTime();
    return true;
}

} // namespace

Entry::Entry(const QString& folder, const QString& program)
    : path_(QDir(folder).filePath(QLatin1String(fileName))) {
    if (!os::hasRight(folder, os::Right::Write)) return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite)) return;
    try {
        locks_ = std::make_unique<RangeLocks>(path_);
    } catch (const OsError&) {
        return;
    }
    for (int i = 0; i < slotCount && slot_ < 0; ++i)
        if (locks_->tryExclusive(lockOf(i))) slot_ = i;
    if (slot_ < 0 || !file.seek(qint64(slot_) * slotSize) ||
        file.write(slotText({thisUser(), thisComputer(), QCoreApplication::applicationPid(),
                             QDateTime::currentDateTime(), program})) != slotSize) {
        // Nobody is told of this copy; it works as before the register was.
        slot_ = -1;
        locks_.reset();
    }
}

Entry::~Entry() {
    if (slot_ < 0) return;
    QFile file(path_);
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) && file.seek(qint64(slot_) * slotSize))
        file.write(QByteArray(slotSize, '\0'));
    file.close();
    locks_.reset();
}

QList<CopyAtWork> working(const QString& folder, bool* known) {
    if (known) *known = true;
    const QString path = QDir(folder).filePath(QLatin1String(fileName));
    QFile file(path);
    if (!file.exists()) return {};
    std::unique_ptr<RangeLocks> probe;
    try {
        if (!file.open(QIODevice::ReadOnly)) throw OsError(file.errorString());
        probe = std::make_unique<RangeLocks>(path);
    } catch (const OsError&) {
        if (known) *known = false;
        return {};
    }
    const QByteArray all = file.readAll();
    QList<CopyAtWork> found;
    for (int i = 0; qint64(i) * slotSize < all.size() && i < slotCount; ++i) {
        const QByteArray slot = all.mid(qint64(i) * slotSize, slotSize);
        if (slot.isEmpty() || slot.front() == '\0') continue;
        // A lock we may share is held by nobody: the slot's copy has ended.
        if (probe->tryShared(lockOf(i))) {
            probe->unlock(lockOf(i));
            continue;
        }
        CopyAtWork copy;
        if (!parse(slot, copy)) continue;
        if (copy.computer == thisComputer() && copy.process == QCoreApplication::applicationPid()) continue;
        found << copy;
    }
    return found;
}

} // namespace copyregister
