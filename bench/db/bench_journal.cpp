// Dataset operations on a decree journal of a million records, each beside the bare SQLite statement
// that does the same lookup, in the same run; with VEDOMIR_PG set, the moves again on the same journal on
// that database server, each beside the bare libpq statement over the same kind of connection, with the
// program's round trips per move counted.

#include "BenchJournal.h"
#include "Collation.h"
#include "Database.h"
#include "TDM.h"
#include "Tables.h"

#include "PgConnection.h"
#include "PgEngine.h"
#include "ServerConf.h"
#include "SortKey.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int journalSize = 1'000'000;

QString folder() {
    static const QString path = benchjournal::folder(journalSize);
    return path;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

struct Fixture {
    Fixture() {
        dm = std::make_unique<TDM>(folder());
        raw = benchjournal::openRaw(folder());
    }
    ~Fixture() { sqlite3_close(raw); }
    std::unique_ptr<TDM> dm;
    sqlite3* raw = nullptr;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The bare statement: the columns a dataset reads, one row.
const char* columns =
    "SELECT rowid, Nom, \"Date\", Nom_a, Date_a, Tip, Fabula, Isp, Arh, Control, Nom_isx, Tip_control, "
    "Isp1, Isp2, Isp3, Punkt, Punkt1, Punkt2, Punkt3, Kurator, _key_Nom, _key_Date FROM \"J3.db\" ";

struct Raw {
    explicit Raw(const std::string& tail) {
        check(sqlite3_prepare_v2(fixture().raw, (columns + tail).c_str(), -1, &stmt, nullptr), fixture().raw);
    }
    ~Raw() { sqlite3_finalize(stmt); }
    // Steps the one row and reads every column, as the dataset does.
    void run() {
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        sqlite3_reset(stmt);
    }
    sqlite3_stmt* stmt = nullptr;
};

void BM_Open(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        TDM dm(folder());
}

// The bare baseline opens the same seven tables as the data module, each with the collation and its first
// row read.
void BM_Open_Raw(benchmark::State& state) {
    fixture();
    std::vector<std::string> firstRows;
    for (const TableDef& t : tables::all()) {
        if (t.fileName == "J1.DB") continue; // read only by queries, never opened as a table
        const QString order = t.autoIncKey() || t.primaryKey.isEmpty()
                                  ? QStringLiteral("rowid")
                                  : Database::keyColumn(t.primaryKey.first());
        firstRows.push_back(QStringLiteral("SELECT * FROM %1 ORDER BY %2 LIMIT 1")
                                .arg(Database::quoted(t.fileName), order)
                                .toStdString());
    }
    for (auto _ : state) {
        int i = 0;
        for (const TableDef& t : tables::all()) {
            if (t.fileName == "J1.DB") continue;
            sqlite3* db = nullptr;
            sqlite3_open_v2(QDir(folder()).filePath(t.fileName).toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE, nullptr);
            collation::registerOn(db);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, firstRows[size_t(i++)].c_str(), -1, &s, nullptr);
            sqlite3_step(s);
            sqlite3_finalize(s);
            sqlite3_close(db);
        }
    }
}

void BM_First(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    for (auto _ : state)
        t.first();
}
void BM_First_Raw(benchmark::State& state) {
    Raw r("ORDER BY _key_Nom, _key_Date, rowid LIMIT 1");
    for (auto _ : state)
        r.run();
}

void BM_Last(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    for (auto _ : state)
        t.last();
}
void BM_Last_Raw(benchmark::State& state) {
    Raw r("ORDER BY _key_Nom DESC, _key_Date DESC, rowid DESC LIMIT 1");
    for (auto _ : state)
        r.run();
}

// From the middle of the journal, moving one record each time.
void BM_Next(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    t.findNearest("5");
    for (auto _ : state)
        t.next();
}
void BM_Next_Raw(benchmark::State& state) {
    Raw r("WHERE (_key_Nom, _key_Date, rowid) > (?1, ?2, ?3) ORDER BY _key_Nom, _key_Date, rowid LIMIT 1");
    for (auto _ : state) {
        sqlite3_bind_text(r.stmt, 1, "5", -1, SQLITE_STATIC);
        sqlite3_bind_text(r.stmt, 2, "2010-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_int64(r.stmt, 3, 500000);
        r.run();
    }
}

void BM_Prior(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    t.findNearest("5");
    for (auto _ : state)
        t.prior();
}
void BM_Prior_Raw(benchmark::State& state) {
    Raw r("WHERE (_key_Nom, _key_Date, rowid) < (?1, ?2, ?3) ORDER BY _key_Nom DESC, _key_Date DESC, rowid "
          "DESC LIMIT 1");
    for (auto _ : state) {
        sqlite3_bind_text(r.stmt, 1, "5", -1, SQLITE_STATIC);
        sqlite3_bind_text(r.stmt, 2, "2010-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_int64(r.stmt, 3, 500000);
        r.run();
    }
}

QStringList searchTexts() {
    QStringList texts;
    QRandomGenerator random(3);
    for (int i = 0; i < 1024; ++i)
        texts << QString::number(random.bounded(journalSize));
    return texts;
}

void BM_NearestKey(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    const QStringList texts = searchTexts();
    int i = 0;
    for (auto _ : state)
        t.findNearest(texts[i++ & 1023]);
}
void BM_NearestKey_Raw(benchmark::State& state) {
    Raw r("WHERE _key_Nom >= ?1 ORDER BY _key_Nom, _key_Date, rowid LIMIT 1");
    std::vector<QByteArray> texts;
    for (const QString& s : searchTexts())
        texts.push_back(s.toUtf8());
    int i = 0;
    for (auto _ : state) {
        sqlite3_bind_text(r.stmt, 1, texts[i++ & 1023].constData(), -1, SQLITE_STATIC);
        r.run();
    }
}

// Switching to the other index and back keeps the record: each switch re-reads it on the new index.
void BM_SwitchIndex(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    t.findNearest("5");
    bool na = false;
    for (auto _ : state)
        t.setIndexName((na = !na) ? QStringLiteral("na") : QString());
    t.setIndexName(QString());
}
void BM_SwitchIndex_Raw(benchmark::State& state) {
    Raw r("WHERE rowid = ?1");
    for (auto _ : state) {
        sqlite3_bind_int64(r.stmt, 1, 500000);
        r.run();
    }
}

void BM_InsertPost(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    int n = 0;
    for (auto _ : state) {
        t.insert();
        t.fieldByName("Nom").setValue(QStringLiteral("bench-%1").arg(++n));
        t.fieldByName("Date").setValue(QDate::currentDate());
        t.fieldByName("Isp").setValue(QStringLiteral("Петров"));
        t.post();
        state.PauseTiming();
        t.remove();
        state.ResumeTiming();
    }
}
void BM_InsertPost_Raw(benchmark::State& state) {
    sqlite3* db = fixture().raw;
    sqlite3_stmt *ins = nullptr, *del = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO \"J3.db\"(Nom,\"Date\",Isp) VALUES(?1,'2026-12-22','Петров')", -1,
                       &ins, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM \"J3.db\" WHERE rowid = ?1", -1, &del, nullptr);
    int n = 0;
    for (auto _ : state) {
        const QByteArray nom = "raw-" + QByteArray::number(++n);
        sqlite3_bind_text(ins, 1, nom.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(ins), db);
        sqlite3_reset(ins);
        state.PauseTiming();
        sqlite3_bind_int64(del, 1, sqlite3_last_insert_rowid(db));
        sqlite3_step(del);
        sqlite3_reset(del);
        state.ResumeTiming();
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(del);
}

// Query6 as its dialog runs it, read to its end. Arg 0: 1 January 2000, whose rows lie at the end of the
// table (its last 1,000 records); Arg 1: 1 December 1999, before every control date, so no row.
QDate queryDay(int arg) {
    return arg == 0 ? benchjournal::firstControlDay : QDate(1999, 11, 30);
}

void BM_RunQuery6(benchmark::State& state) {
    Query& q = fixture().dm->Query6;
    int64_t rows = 0;
    for (auto _ : state) {
        q.run({{"D", queryDay(int(state.range(0)))}});
        for (q.first(); !q.eof(); q.next())
            ++rows;
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
// The stored text itself, bare, over the same file, stepped to its end.
void BM_RunQuery6_Raw(benchmark::State& state) {
    sqlite3* db = fixture().raw;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, fixture().dm->Query6.sqlText().toUtf8().constData(), -1, &s, nullptr);
    const QByteArray day = queryDay(int(state.range(0))).toString(Qt::ISODate).toUtf8();
    int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, day.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The journal on the server.
struct Server {
    Server() {
        const QString path = benchjournal::serverFolder(journalSize);
        if (path.isEmpty()) return;
        dm = std::make_unique<TDM>(path);
        raw = PQconnectdb(pg::readServerConf(path)->toUtf8().constData());
        if (PQstatus(raw) != CONNECTION_OK) {
            fprintf(stderr, "libpq: %s\n", PQerrorMessage(raw));
            std::abort();
        }
    }
    ~Server() { PQfinish(raw); }
    qint64 roundTrips() const {
        return static_cast<pg::PgEngine&>(dm->database.engine()).connection().roundTrips();
    }
    std::unique_ptr<TDM> dm;
    PGconn* raw = nullptr;
};

Server* server() {
    static Server s;
    return s.dm ? &s : nullptr;
}

// The bare statement on the server: the columns a dataset reads, one row, every value read; parameters
// are the key of Nom (bytes), the text of Date, as the journal's primary index orders.
const char* serverColumns =
    "SELECT _id, nom, date, nom_a, date_a, tip, fabula, isp, arh, control, nom_isx, tip_control, isp1, isp2, "
    "isp3, punkt, punkt1, punkt2, punkt3, kurator, _key_nom, _key_date FROM \"j3.db\" ";

struct PgRaw {
    PgRaw(const std::string& tail, int params)
        : name("raw" + std::to_string(++count)) {
        const Oid types[] = {17, 25};
        PQclear(PQprepare(server()->raw, name.c_str(), (serverColumns + tail).c_str(), params, types));
    }
    void run(const QByteArray& key = {}, const QByteArray& date = {}) {
        const char* values[] = {key.constData(), date.constData()};
        const int lengths[] = {int(key.size()), int(date.size())};
        const int formats[] = {1, 0};
        PGresult* r = PQexecPrepared(server()->raw, name.c_str(),
                                     key.isNull()    ? 0
                                     : date.isNull() ? 1
                                                     : 2,
                                     values, lengths, formats, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            fprintf(stderr, "libpq: %s\n", PQerrorMessage(server()->raw));
            std::abort();
        }
        for (int c = 0; c < PQnfields(r); ++c)
            benchmark::DoNotOptimize(PQgetvalue(r, 0, c));
        PQclear(r);
    }
    std::string name;
    static inline int count = 0;
};

// Runs a move of the dataset on the server's journal and counts the program's round trips per move.
template <class Move> void serverMoves(benchmark::State& state, Move move) {
    Server* s = server();
    if (!s) {
        state.SkipWithError("no database server: set VEDOMIR_PG to a libpq connection string");
        return;
    }
    Table& t = s->dm->Table3;
    t.findNearest("5");
    const qint64 before = s->roundTrips();
    for (auto _ : state)
        move(t);
    state.counters["round_trips"] =
        benchmark::Counter(double(s->roundTrips() - before), benchmark::Counter::kAvgIterations);
}

template <class Run> void serverRaw(benchmark::State& state, Run run) {
    if (!server()) {
        state.SkipWithError("no database server: set VEDOMIR_PG to a libpq connection string");
        return;
    }
    run(state);
}

void BM_Server_First(benchmark::State& state) {
    serverMoves(state, [](Table& t) { t.first(); });
}
void BM_Server_First_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r("ORDER BY _key_nom, _key_date LIMIT 1", 0);
        for (auto _ : st)
            r.run();
    });
}

void BM_Server_Last(benchmark::State& state) {
    serverMoves(state, [](Table& t) { t.last(); });
}
void BM_Server_Last_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r("ORDER BY _key_nom DESC, _key_date DESC LIMIT 1", 0);
        for (auto _ : st)
            r.run();
    });
}

void BM_Server_Next(benchmark::State& state) {
    serverMoves(state, [](Table& t) { t.next(); });
}
void BM_Server_Next_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r("WHERE (_key_nom, _key_date) > ($1, $2) ORDER BY _key_nom, _key_date LIMIT 1", 2);
        const QByteArray key = collation::sortKey("5");
        for (auto _ : st)
            r.run(key, "2010-01-01");
    });
}

void BM_Server_Prior(benchmark::State& state) {
    serverMoves(state, [](Table& t) { t.prior(); });
}
void BM_Server_Prior_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r("WHERE (_key_nom, _key_date) < ($1, $2) ORDER BY _key_nom DESC, _key_date DESC LIMIT 1", 2);
        const QByteArray key = collation::sortKey("5");
        for (auto _ : st)
            r.run(key, "2010-01-01");
    });
}

void BM_Server_NearestKey(benchmark::State& state) {
    const QStringList texts = searchTexts();
    int i = 0;
    serverMoves(state, [&](Table& t) { t.findNearest(texts[i++ & 1023]); });
}
void BM_Server_NearestKey_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r("WHERE _key_nom >= $1 ORDER BY _key_nom, _key_date LIMIT 1", 1);
        std::vector<QByteArray> keys;
        for (const QString& s : searchTexts())
            keys.push_back(collation::sortKey(s));
        int i = 0;
        for (auto _ : st)
            r.run(keys[size_t(i++ & 1023)]);
    });
}
} // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_First)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_First_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Last)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Last_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Next)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Next_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Prior)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Prior_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestKey_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchIndex_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertPost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertPost_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunQuery6)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunQuery6_Raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Server_First)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_First_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Last)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Last_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Next)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Next_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Prior)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Prior_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_NearestKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_NearestKey_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
