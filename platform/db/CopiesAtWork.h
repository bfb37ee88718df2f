#pragma once
// Who works on a base now: each copy of the program, and each maintenance run of the base tool, as the
// engine knows it. On the table files a copy writes its user, computer and process into the folder's
// register of copies (CopyRegister.h); on a server each session is the server's to tell (PgSessions.h).
// The messages that refuse a start-up, an upgrade or a restore name them with the same words.

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace copyregister {
class Entry;
}

struct CopyAtWork {
    QString user;       // the user logged in, or the server's role
    QString computer;   // the computer's name, or the client's address seen by the server
    qint64 process = 0; // the process of the copy, or the server's process of its session
    QDateTime since;    // when it began; invalid when the server does not tell
    QString program;    // "vedomir", or the base tool's maintenance: "vedomir-base upgrade", "... restore"
    // Whether the server keeps its address and start from the role asking (pg_read_all_stats shows them).
    bool hidden = false;
};

namespace copiesatwork {

// This process among the copies at work on the folder while the object lives: on the table files, its
// entry in the folder's register; a server sees each session itself.
class Announced {
public:
    Announced(const QString& folder, const QString& program);
    ~Announced();
    Announced(const Announced&) = delete;
    Announced& operator=(const Announced&) = delete;

private:
    std::unique_ptr<copyregister::Entry> entry_;
};

// The program name of the base tool's run that holds a base for maintenance.
QString maintenance(const QString& command); // "vedomir-base upgrade"
// The copies working on the base of the folder (table files or server), this process's own left out.
// Throws DbError; `known` is false when the engine cannot tell (the register cannot be read).
QList<CopyAtWork> of(const QString& folder, bool* known = nullptr);

// "ivanova, компьютер pc12, процесс 1234, с 31.12.2026 09:15"
QString describe(const CopyAtWork& copy);
// Every copy, one a line, each line begun with `indent` and ended with its program in brackets.
QString lines(const QList<CopyAtWork>& copies, const QString& indent);
// The base tool's maintenance run among the copies, when there is one.
const CopyAtWork* maintenanceAmong(const QList<CopyAtWork>& copies);
// The message of a base held for maintenance: the run named and told to be waited for; empty when no
// maintenance run is among the copies. `base` as the messages name it: "в папке «…»", "на сервере …".
QString maintenanceRunning(const QString& base, const QList<CopyAtWork>& copies);
// What is added to a refusal because copies have the base open: who they are, or, when nobody is known,
// that the engine cannot tell.
QString whoHolds(const QList<CopyAtWork>& copies, bool known);

} // namespace copiesatwork
