// A second copy of the program's database side, driven line by line over stdin by the tests:
//   rollback (every folder opened from now on keeps the rollback journal, as on a network share)
//   open FOLDER (announced among the copies at work, as the program is) | edit NOM | set FIELD VALUE | post |
//   cancel | refresh | get FIELD add NOM (inserts and posts a decree) | delete NOM posts COUNT (inserts and
//   posts decrees 1..COUNT, saying "posted N" after each returns) exclusive FILE (holds the table file
//   exclusively) hold FILE (holds the storage engine's write lock on the table file, so nobody reads it) |
//   release | change FILE FIELD FROM TO (in the reference list FILE, the record whose FIELD is FROM gets TO;
//   FROM "-": a new record of TO, TO "-": the record deleted) | holdfor FILE MS (holds it for MS milliseconds
//   after answering, then says "released") Where FILE is in a folder whose tables live on the server, hold
//   and holdfor hold every record of that table as another copy's unfinished save does: one open transaction
//   holding their row locks. probe FILE ("locked" while any process holds the storage engine's shared lock on
//   the file, else "free") midsave FILE (begins a large save of decrees into the table file, far enough that
//   the engine has written part of it into the file, and waits to be killed)
// Each command answers "ok", a value, or "error: TEXT".

#include "Collation.h"
#include "CopiesAtWork.h"
#include "DbError.h"
#include "FileLocks.h"
#include "JournalMode.h"
#include "PgConnection.h"
#include "ServerConf.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#ifndef Q_OS_WIN
#include <fcntl.h>
#endif
#include <iostream>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <thread>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// The rows of the table FILE on the server of its folder locked in a transaction left open; nothing when
// the folder holds table files.
std::unique_ptr<pg::Connection> holdRows(const QString& file) {
    const QFileInfo info(file);
    const auto conf = pg::readServerConf(info.path());
    if (!conf) return nullptr;
    auto c = std::make_unique<pg::Connection>(*conf);
    c->exec(QStringLiteral("BEGIN"));
    c->exec(QStringLiteral("SELECT 1 FROM \"%1\" FOR UPDATE").arg(info.fileName().toLower()));
    return c;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<copiesatwork::Announced> presence;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<FileLocks> held;
    sqlite3* holding = nullptr;
    std::unique_ptr<pg::Connection> holdingRows;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        const QString op = command.section(u' ', 0, 0), arg = command.section(u' ', 1);
        try {
            if (op == "rollback") {
                journalmode::setForEveryFolder(journalmode::Mode::Rollback);
            } else if (op == "open") {
                dm = std::make_unique<TDM>(arg);
                // Announced as the program announces itself.
                presence = std::make_unique<copiesatwork::Announced>(arg, QStringLiteral("vedomir"));
            } else if (op == "edit") {
                if (!dm->Table3.locate("Nom", arg)) throw DbError("no such record");
                dm->Table3.edit();
            } else if (op == "set") {
                dm->Table3.fieldByName(arg.section(u' ', 0, 0)).setText(arg.section(u' ', 1));
            } else if (op == "post") {
                dm->Table3.post();
            } else if (op == "cancel") {
                dm->Table3.cancel();
            } else if (op == "refresh") {
                dm->Table3.refresh();
            } else if (op == "get") {
                std::cout << dm->Table3.fieldByName(arg).asString().toStdString() << std::endl;
                continue;
            } else if (op == "posts") {
                for (int i = 1; i <= arg.toInt(); ++i) {
                    dm->Table3.insert();
                    dm->Table3.fieldByName("Nom").setValue(QString::number(i));
                    dm->Table3.fieldByName("Fabula").setValue(QString(300, u'ж'));
                    dm->Table3.post();
                    std::cout << "posted " << i << std::endl;
                }
            } else if (op == "add") {
                dm->Table3.insert();
                dm->Table3.fieldByName("Nom").setValue(arg);
                dm->Table3.post();
            } else if (op == "change") {
                const QStringList a = arg.split(u' ');
                Table* list = nullptr;
                for (Table* t : {&dm->Table4, &dm->Table5, &dm->Table7, &dm->Table8})
                    if (t->definition().fileName.compare(a.value(0), Qt::CaseInsensitive) == 0) list = t;
                if (!list || a.size() != 4) throw DbError("no such list");
                if (a[2] != "-" && !list->locate(a[1], a[2])) throw DbError("no such record");
                if (a[3] == "-") {
                    list->remove();
                } else {
                    a[2] == "-" ? list->insert() : list->edit();
                    list->fieldByName(a[1]).setText(a[3]);
                    list->post();
                }
            } else if (op == "delete") {
                if (!dm->Table3.locate("Nom", arg)) throw DbError("no such record");
                dm->Table3.remove();
            } else if (op == "hold") {
                holdingRows = holdRows(arg);
                if (!holdingRows &&
                    (sqlite3_open(arg.toUtf8().constData(), &holding) != SQLITE_OK ||
                     sqlite3_exec(holding, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK))
                    throw DbError("cannot hold the table");
            } else if (op == "holdfor") {
                const QString file = arg.section(u' ', 0, 0);
                std::unique_ptr<pg::Connection> rows = holdRows(file);
                sqlite3* db = nullptr;
                if (!rows && (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK ||
                              sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK))
                    throw DbError("cannot hold the table");
                std::cout << "ok" << std::endl;
                std::this_thread::sleep_for(std::chrono::milliseconds(arg.section(u' ', 1).toInt()));
                rows.reset();
                if (db) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(db);
                std::cout << "released" << std::endl;
                continue;
#ifndef Q_OS_WIN
            } else if (op == "probe") {
                // The engine's shared lock: a read lock on its range of bytes past the first gigabyte.
                const int fd = ::open(arg.toUtf8().constData(), O_RDWR);
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = 0x40000002;
                lock.l_len = 510;
                const bool free = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
                if (fd >= 0) ::close(fd);
                std::cout << (free ? "free" : "locked") << std::endl;
                continue;
#endif
            } else if (op == "midsave") {
                sqlite3* db = nullptr;
                sqlite3_open(arg.toUtf8().constData(), &db);
                collation::registerOn(db);
                // A small cache: the engine writes pages into the file before the save is committed.
                sqlite3_exec(db, "PRAGMA cache_size = 10; BEGIN; PRAGMA user_version = 1", nullptr, nullptr,
                             nullptr);
                sqlite3_stmt* add = nullptr;
                sqlite3_prepare_v2(db, "INSERT INTO \"J3.db\" (Nom, Fabula) VALUES (?1, ?2)", -1, &add,
                                   nullptr);
                const QByteArray text = QString(300, u'ж').toUtf8();
                for (int i = 0; i < 3000; ++i) {
                    const QByteArray nom = "mid-" + QByteArray::number(i);
                    sqlite3_bind_text(add, 1, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(add, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    sqlite3_step(add);
                    sqlite3_reset(add);
                }
                sqlite3_finalize(add);
            } else if (op == "release") {
                holdingRows.reset();
                if (holding) sqlite3_exec(holding, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(holding);
                holding = nullptr;
            } else if (op == "exclusive") {
                held = std::make_unique<FileLocks>(arg);
                if (!held->lockExclusive()) throw DbError("the table is in use");
            } else {
                throw DbError("unknown command");
            }
            std::cout << "ok" << std::endl;
        } catch (const DbError& e) {
            std::cout << "error: " << e.message().toStdString() << std::endl;
        }
    }
    return 0;
}
