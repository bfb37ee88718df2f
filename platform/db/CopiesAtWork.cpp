#include "CopiesAtWork.h"

#include "CopyRegister.h"
#include "DbError.h"
#include "PgConnection.h"
#include "PgSessions.h"
#include "ServerConf.h"
#include "TableFile.h"

#include <QFileInfo>

namespace copiesatwork {
namespace {

const QString tool = QStringLiteral("vedomir-base ");

} // namespace

Announced::Announced(const QString& folder, const QString& program) {
    if (!pg::readServerConf(folder)) entry_ = std::make_unique<copyregister::Entry>(folder, program);
}

Announced::~Announced() = default;

QString maintenance(const QString& command) {
    return tool + command;
}

QList<CopyAtWork> of(const QString& folder, bool* known) {
    if (!QFileInfo(folder).isDir()) throw DbError(tablefile::noBase(folder, false));
    if (const auto conf = pg::readServerConf(folder)) {
        if (known) *known = true;
        pg::Connection server(*conf);
        return pg::sessions::working(server);
    }
    return copyregister::working(folder, known);
}

QString describe(const CopyAtWork& copy) {
    QStringList parts{copy.user.isEmpty() ? QStringLiteral("пользователь неизвестен") : copy.user};
    if (!copy.computer.isEmpty()) parts << QStringLiteral("компьютер %1").arg(copy.computer);
    if (copy.process > 0) parts << QStringLiteral("процесс %1").arg(copy.process);
    if (copy.since.isValid()) parts << QStringLiteral("с %1").arg(copy.since.toString(u"dd.MM.yyyy hh:mm"));
    if (copy.hidden)
        parts << QStringLiteral("адрес и время сервер показывает только роли с правом pg_read_all_stats");
    return parts.join(QStringLiteral(", "));
}

QString lines(const QList<CopyAtWork>& copies, const QString& indent) {
    QStringList out;
    for (const CopyAtWork& c : copies)
        out << indent + describe(c) + QStringLiteral(" (%1)").arg(c.program);
    return out.join(u'\n');
}

const CopyAtWork* maintenanceAmong(const QList<CopyAtWork>& copies) {
    for (const CopyAtWork& c : copies)
        if (c.program.startsWith(tool)) return &c;
    return nullptr;
}

QString maintenanceRunning(const QString& base, const QList<CopyAtWork>& copies) {
    const CopyAtWork* run = maintenanceAmong(copies);
    if (!run) return {};
    const QString command = run->program.mid(tool.size());
    const QString doing = command == u"upgrade" ? QStringLiteral("обновляет")
                          : command == u"restore" ? QStringLiteral("восстанавливает из резервной копии")
                                                  : QStringLiteral("обслуживает");
    return QStringLiteral("База данных %1 сейчас занята: её %2 команда «%3» (%4); дождитесь, когда она "
                          "закончит, и повторите")
        .arg(base, doing, run->program, describe(*run));
}

QString whoHolds(const QList<CopyAtWork>& copies, bool known) {
    if (!copies.isEmpty()) return QStringLiteral("; базу открыли:\n") + lines(copies, QStringLiteral("  "));
    if (!known)
        return QStringLiteral(
            "; кто её открыл, узнать нельзя: нет права на запись в папку базы, без которого "
            "список работающих копий не прочесть");
    return QStringLiteral("; кто её открыл, не записано: так бывает, пока идёт проверка или резервное "
                          "копирование командой vedomir-base, или работает копия прежней версии программы");
}

} // namespace copiesatwork
