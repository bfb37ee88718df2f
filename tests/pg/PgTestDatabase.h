#pragma once
// A database of its own on the tests' throw-away server (VEDOMIR_PG, set by the pg_cluster fixture of
// ctest), made for one test program and dropped after it, so that programs running side by side never
// meet in a table or an advisory lock.

#include "DbError.h"
#include "PgConnection.h"
#include "ServerConf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

class PgTestDatabase {
public:
    // `suffix` and `options` (of CREATE DATABASE) for a database of another kind beside the program's one.
    explicit PgTestDatabase(const QString& suffix = {}, const QString& options = {})
        : server_(qEnvironmentVariable("VEDOMIR_PG"))
        , name_(QStringLiteral("%1_%2%3")
                    .arg(QCoreApplication::applicationName())
                    .arg(QCoreApplication::applicationPid())
                    .arg(suffix)) {
        if (server_.isEmpty()) return;
        pg::Connection admin(server_);
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(name_));
        admin.exec(QStringLiteral("CREATE DATABASE \"%1\" %2").arg(name_, options));
    }
    ~PgTestDatabase() {
        if (server_.isEmpty()) return;
        try {
            pg::Connection(server_).exec(
                QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_));
        } catch (const DbError& e) {
            qWarning("%s", qPrintable(e.message()));
        }
    }
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    // The one database of this test program, made on first use and dropped at its end: every fixture
    // of the program that puts its tables on the server uses this one.
    static const PgTestDatabase& shared() {
        static const PgTestDatabase database;
        return database;
    }

    // A database whose own order of texts is Russian (ICU), as an office's server may be made: its texts
    // order neither as their bytes nor as the program's keys.
    static const PgTestDatabase& russian() {
        static const PgTestDatabase database(
            QStringLiteral("_ru"),
            QStringLiteral("TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU'"));
        return database;
    }

    // False when the program was started outside ctest, without the cluster.
    bool available() const { return !server_.isEmpty(); }
    // The later "dbname" of a connection string wins over the server's own.
    QString conninfo() const { return server_ + QStringLiteral(" dbname=") + name_; }

    // Makes `folder` (which must exist) a database folder whose tables live in this database, emptied
    // first: its server.conf names the database.
    void useIn(const QString& folder) const {
        pg::Connection(conninfo()).exec(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
        QFile conf(QDir(folder).filePath(QLatin1String(pg::serverConfName)));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(conf.fileName()));
        conf.write(conninfo().toUtf8() + '\n');
    }

private:
    QString server_;
    QString name_;
};

// Readies `folder` (which must exist) for a case of the given engine: on the "server" engine its tables
// are to live on this program's database on the tests' server, on "server ru" on its database of a
// Russian locale. False when that engine has no server.
inline bool useEngine(const QString& engine, const QString& folder) {
    if (engine != u"server" && engine != u"server ru") return true;
    const PgTestDatabase& server =
        engine == u"server ru" ? PgTestDatabase::russian() : PgTestDatabase::shared();
    if (!server.available()) return false;
    server.useIn(folder);
    return true;
}

// Why a case on the server engine is skipped: the test was started outside ctest.
#define NO_PG_SERVER "no database server: ctest's pg_cluster fixture starts it (VEDOMIR_PG)"

#define REQUIRE_PG_SERVER(db)                                                                                \
    QVERIFY2((db).available(),                                                                               \
             "VEDOMIR_PG is not set: run the test through ctest, whose pg_cluster fixture "                  \
             "starts the server")
