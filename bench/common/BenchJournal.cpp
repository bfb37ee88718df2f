#include "BenchJournal.h"

#include "BaseFolder.h"
#include "Collation.h"
#include "DbError.h"
#include "LatencyProxy.h"
#include "LayoutSteps.h"
#include "PgConnection.h"
#include "ServerConf.h"
#include "TDM.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace benchjournal {
namespace {

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void fill(const QString& path, int records) {
    sqlite3* db = openRaw(QFileInfo(path).path());
    check(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* ins = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO \"J3.db\"(Nom,\"Date\",Nom_a,Date_a,Tip,Fabula,Isp,Arh,Control,Kurator) "
              "VALUES(?1,?2,?3,?4,'Распоряжение',?5,?6,'01.05',?7,'Белов')",
              -1, &ins, nullptr),
          db);
    QRandomGenerator random(7);
    const char* executors[] = {"Иванова", "Петров", "Сидоренко", "Кузнецова", "Смирнов"};
    for (int i = 1; i <= records; ++i) {
        // Every summary its own, so that nothing drawn once can stand in for the next.
        const QByteArray fabula = summaryRtf(i);
        const QDate date = QDate(2000, 1, 1).addDays(i / 150);
        const QByteArray nom = QByteArray::number(i),
                         nomA = QByteArray::number(random.bounded(900000)) + "-р";
        const QByteArray iso = date.toString(Qt::ISODate).toUtf8();
        // The last records carry the earliest control dates: the rows a control query finds lie late.
        const QDate controlDate =
            i > records - lateControls ? QDate(1999, 12, 1).addDays(i % 30) : date.addDays(30);
        const QByteArray control = controlDate.toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(ins, 1, nom.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, iso.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, nomA.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, iso.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 5, fabula.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 6, executors[i % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 7, control.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(ins), db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    // No ANALYZE: the program never gathers statistics, so the plans here are the plans in an office.
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

void fillLetters(const QString& folder, int records) {
    sqlite3* db = openRaw(folder, "J2.db");
    check(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* ins = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "INSERT INTO \"J2.db\"(Nom,\"Date\",Nom_a,Date_a,Fabula,Isp,Arh,Control,Kurator,Zaiav) "
              "VALUES(?1,?2,?1,?2,?3,'Петров','01.05',?2,'Белов','Тихонова В. П.')",
              -1, &ins, nullptr),
          db);
    for (int i = 1; i <= records; ++i) {
        const QByteArray nom = QByteArray::number(i), fabula = summaryRtf(i);
        const QByteArray iso = QDate(2000, 1, 1).addDays(i / 150).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(ins, 1, nom.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, iso.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, fabula.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(ins), db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

} // namespace

QByteArray summaryRtf(int record) {
    return "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\fs20 "
           "\\'ce \\'f0\\'e5\\'ec\\'ee\\'ed\\'f2\\'e5 \\'e4\\'ee\\'f0\\'ee\\'e3\\'e8 " +
           QByteArray::number(record) + "\\par}";
}

QString summaryText(int record) {
    return QStringLiteral("О ремонте дороги %1").arg(record);
}

sqlite3* openRaw(const QString& folder, const char* file) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QDir(folder).filePath(QString::fromLatin1(file)).toUtf8().constData(), &db,
                          SQLITE_OPEN_READWRITE, nullptr),
          db);
    collation::registerOn(db);
    return db;
}

QString folder(int records) {
    const QString path =
        QDir::tempPath() +
        QStringLiteral("/vedomir-bench-journal-%1-layout%2").arg(records).arg(tables::layoutVersion());
    if (QFile::exists(QDir(path).filePath("J3.db"))) {
        TDM dm(path);
        if (dm.Table3.recordCount() == records && dm.Table2.recordCount() == std::min(records, lettersAtMost))
            return path;
    }
    QDir(path).removeRecursively();
    basefolder::create(path);
    fill(QDir(path).filePath("J3.db"), records);
    fillLetters(path, std::min(records, lettersAtMost));
    return path;
}

namespace {

// A folder whose server.conf names `conninfo`.
QString serverConfFolder(const QString& path, const QString& conninfo) {
    QDir().mkpath(path);
    QFile conf(QDir(path).filePath(QLatin1String(pg::serverConfName)));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(conf.fileName()));
    conf.write(conninfo.toUtf8());
    return path;
}

QString serverDatabase(int records) {
    return QStringLiteral("vedomir_bench_journal_%1_layout%2").arg(records).arg(tables::layoutVersion());
}

QString serverPath(int records) {
    return QDir::tempPath() + QStringLiteral("/vedomir-bench-journal-server-%1-layout%2")
                                  .arg(records)
                                  .arg(tables::layoutVersion());
}

} // namespace

QString serverFolder(int records, int roundTripMs) {
    const QString direct = serverFolder(records);
    if (direct.isEmpty() || roundTripMs == 0) return direct;
    return serverConfFolder(serverPath(records) + QStringLiteral("-%1ms").arg(roundTripMs),
                            serverThrough(roundTripMs) + QStringLiteral(" dbname=") +
                                serverDatabase(records));
}

QString serverFolder(int records) {
    const QString server = qEnvironmentVariable("VEDOMIR_PG");
    if (server.isEmpty()) return {};
    const QString database = serverDatabase(records);
    const QString path = serverPath(records);
    const QString conninfo = server + QStringLiteral(" dbname=") + database;
    serverConfFolder(path, conninfo);
    pg::Connection admin(server);
    const bool there =
        admin
            .exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), pg::Params().text(database))
            .rows() == 1;
    if (there) {
        try {
            TDM dm(path);
            if (dm.Table3.recordCount() == records &&
                dm.Table2.recordCount() == std::min(records, lettersAtMost))
                return path;
        } catch (const DbError&) {
        }
        admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    }
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(database));
    const QString files = folder(records);
    basefolder::copyToServer(files, path);
    // The server plans from statistics that an office's server gathers by itself (autovacuum).
    pg::Connection(conninfo).exec(QStringLiteral("VACUUM ANALYZE"));
    return path;
}

} // namespace benchjournal
