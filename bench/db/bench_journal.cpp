// Dataset operations on a decree journal of a million records, each beside the bare SQLite statement
// that does the same lookup, in the same run (the moves also on journals of 10,000 and 100,000); with
// VEDOMIR_PG set, the moves again on the same journal on that database server, each beside the bare libpq
// statement over the same kind of connection, with the program's round trips per step counted (those of
// every connection of the copy, its query readers' included); each step also over a link adding 10 ms to
// each round trip (a proxy of the benchmark's own in front of the server's socket).

#include "BenchJournal.h"
#include "Collation.h"
#include "Database.h"
#include "TDM.h"
#include "Tables.h"

#include "PgConnection.h"
#include "PgEngine.h"
#include "RunCursor.h"
#include "ServerConf.h"
#include "SortKey.h"
#include "SqlText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

constexpr int journalSize = 1'000'000;

QString folder(int size = journalSize) {
    static std::map<int, QString> paths;
    QString& path = paths[size];
    if (path.isEmpty()) path = benchjournal::folder(size);
    return path;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

struct Fixture {
    explicit Fixture(int size) {
        dm = std::make_unique<TDM>(folder(size));
        raw = benchjournal::openRaw(folder(size));
    }
    ~Fixture() { sqlite3_close(raw); }
    std::unique_ptr<TDM> dm;
    sqlite3* raw = nullptr;
};

// The journal of that many decrees; the moves' benchmarks take it from their argument.
Fixture& fixture(int size = journalSize) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[size];
    if (!f) f = std::make_unique<Fixture>(size);
    return *f;
}
int sizeOf(const benchmark::State& state) {
    return int(state.range(0));
}

// The bare statement: the columns a dataset reads, one row.
const char* columns =
    "SELECT rowid, Nom, \"Date\", Nom_a, Date_a, Tip, Fabula, Isp, Arh, Control, Nom_isx, Tip_control, "
    "Isp1, Isp2, Isp3, Punkt, Punkt1, Punkt2, Punkt3, Kurator, _key_Nom, _key_Date FROM \"J3.db\" ";

struct Raw {
    explicit Raw(const std::string& tail, int size = journalSize) {
        sqlite3* db = fixture(size).raw;
        check(sqlite3_prepare_v2(db, (columns + tail).c_str(), -1, &stmt, nullptr), db);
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
    Table& t = fixture(sizeOf(state)).dm->Table3;
    for (auto _ : state)
        t.first();
}
void BM_First_Raw(benchmark::State& state) {
    Raw r("ORDER BY _key_Nom, _key_Date, rowid LIMIT 1", sizeOf(state));
    for (auto _ : state)
        r.run();
}

void BM_Last(benchmark::State& state) {
    Table& t = fixture(sizeOf(state)).dm->Table3;
    for (auto _ : state)
        t.last();
}
void BM_Last_Raw(benchmark::State& state) {
    Raw r("ORDER BY _key_Nom DESC, _key_Date DESC, rowid DESC LIMIT 1", sizeOf(state));
    for (auto _ : state)
        r.run();
}

// From the middle of the journal, moving one record each time.
void BM_Next(benchmark::State& state) {
    Table& t = fixture(sizeOf(state)).dm->Table3;
    t.findNearest("5");
    for (auto _ : state) {
        t.next();
        if (t.eof()) t.first(); // a small journal walked to its end starts again
    }
}
void BM_Next_Raw(benchmark::State& state) {
    Raw r("WHERE (_key_Nom, _key_Date, rowid) > (?1, ?2, ?3) ORDER BY _key_Nom, _key_Date, rowid LIMIT 1",
          sizeOf(state));
    for (auto _ : state) {
        sqlite3_bind_text(r.stmt, 1, "5", -1, SQLITE_STATIC);
        sqlite3_bind_text(r.stmt, 2, "2010-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_int64(r.stmt, 3, 500000);
        r.run();
    }
}

// The bare statement walking on as the dataset does, each step from the row the last one read (the
// baseline above reads the same row each time, always from the engine's cache).
void BM_Next_RawWalk(benchmark::State& state) {
    Raw r("WHERE (_key_Nom, _key_Date, rowid) > (?1, ?2, ?3) ORDER BY _key_Nom, _key_Date, rowid LIMIT 1",
          sizeOf(state));
    QByteArray nom = "5", date = "2010-01-01";
    qint64 rowid = 0;
    for (auto _ : state) {
        sqlite3_bind_text(r.stmt, 1, nom.constData(), int(nom.size()), SQLITE_STATIC);
        sqlite3_bind_text(r.stmt, 2, date.constData(), int(date.size()), SQLITE_STATIC);
        sqlite3_bind_int64(r.stmt, 3, rowid);
        if (sqlite3_step(r.stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(r.stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(r.stmt, c));
            rowid = sqlite3_column_int64(r.stmt, 0);
            nom = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(r.stmt, 20)),
                             sqlite3_column_bytes(r.stmt, 20));
            date = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(r.stmt, 21)),
                              sqlite3_column_bytes(r.stmt, 21));
        } else {
            nom = date = QByteArray(); // from the start again
            rowid = 0;
        }
        sqlite3_reset(r.stmt);
    }
}

void BM_Prior(benchmark::State& state) {
    Table& t = fixture(sizeOf(state)).dm->Table3;
    t.findNearest("5");
    for (auto _ : state) {
        t.prior();
        if (t.bof()) t.last();
    }
}
void BM_Prior_Raw(benchmark::State& state) {
    Raw r("WHERE (_key_Nom, _key_Date, rowid) < (?1, ?2, ?3) ORDER BY _key_Nom DESC, _key_Date DESC, rowid "
          "DESC LIMIT 1",
          sizeOf(state));
    for (auto _ : state) {
        sqlite3_bind_text(r.stmt, 1, "5", -1, SQLITE_STATIC);
        sqlite3_bind_text(r.stmt, 2, "2010-01-01", -1, SQLITE_STATIC);
        sqlite3_bind_int64(r.stmt, 3, 500000);
        r.run();
    }
}

QStringList searchTexts(int size = journalSize) {
    QStringList texts;
    QRandomGenerator random(3);
    for (int i = 0; i < 1024; ++i)
        texts << QString::number(random.bounded(size));
    return texts;
}

void BM_NearestKey(benchmark::State& state) {
    Table& t = fixture(sizeOf(state)).dm->Table3;
    const QStringList texts = searchTexts(sizeOf(state));
    int i = 0;
    for (auto _ : state)
        t.findNearest(texts[i++ & 1023]);
}
void BM_NearestKey_Raw(benchmark::State& state) {
    Raw r("WHERE _key_Nom >= ?1 ORDER BY _key_Nom, _key_Date, rowid LIMIT 1", sizeOf(state));
    std::vector<QByteArray> texts;
    for (const QString& s : searchTexts(sizeOf(state)))
        texts.push_back(s.toUtf8());
    int i = 0;
    for (auto _ : state) {
        sqlite3_bind_text(r.stmt, 1, texts[i++ & 1023].constData(), -1, SQLITE_STATIC);
        r.run();
    }
}

// Switching to the other index and back keeps the record: each switch re-reads it on the new index.
void BM_SwitchIndex(benchmark::State& state) {
    Table& t = fixture(sizeOf(state)).dm->Table3;
    t.findNearest("5");
    bool na = false;
    for (auto _ : state)
        t.setIndexName((na = !na) ? QStringLiteral("na") : QString());
    t.setIndexName(QString());
}
void BM_SwitchIndex_Raw(benchmark::State& state) {
    Raw r("WHERE rowid = ?1", sizeOf(state));
    for (auto _ : state) {
        sqlite3_bind_int64(r.stmt, 1, sizeOf(state) / 2);
        r.run();
    }
}

// A new decree, numbered n, posted.
void postDecree(Table& t, int n) {
    t.insert();
    t.fieldByName("Nom").setValue(QStringLiteral("bench-%1").arg(n));
    t.fieldByName("Date").setValue(QDate::currentDate());
    t.fieldByName("Isp").setValue(QStringLiteral("Петров"));
    t.post();
}

void BM_InsertPost(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    int n = 0;
    for (auto _ : state) {
        postDecree(t, ++n);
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

// Runs the query of the day and reads every row; the rows read.
int64_t runQuery6(Query& q, int day) {
    int64_t rows = 0;
    q.run({{"D", queryDay(day)}});
    for (q.first(); !q.eof(); q.next())
        ++rows;
    return rows;
}

void BM_RunQuery6(benchmark::State& state) {
    Query& q = fixture().dm->Query6;
    int64_t rows = 0;
    for (auto _ : state)
        rows += runQuery6(q, int(state.range(0)));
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

// The journal on the server, reached through a link adding `roundTripMs` to each round trip (0: the
// server's own socket).
struct Server {
    explicit Server(int roundTripMs) {
        path = benchjournal::serverFolder(journalSize, roundTripMs);
        if (path.isEmpty()) return;
        dm = std::make_unique<TDM>(path);
        raw = PQconnectdb(pg::readServerConf(path)->toUtf8().constData());
        if (PQstatus(raw) != CONNECTION_OK) {
            fprintf(stderr, "libpq: %s\n", PQerrorMessage(raw));
            std::abort();
        }
    }
    ~Server() { PQfinish(raw); }
    // Those of every connection of the program: the copy's own and its query readers'.
    static qint64 roundTrips() { return pg::Connection::allRoundTrips(); }
    QString path;
    std::unique_ptr<TDM> dm;
    PGconn* raw = nullptr;
};

// The link of the benchmark: its argument in milliseconds per round trip.
int linkMs(const benchmark::State& state) {
    return int(state.range(0));
}

Server* current = nullptr; // the server of the benchmark running

Server* server() {
    return current;
}

Server* serverAt(int roundTripMs) {
    static std::map<int, std::unique_ptr<Server>> servers;
    auto& s = servers[roundTripMs];
    if (!s) s = std::make_unique<Server>(roundTripMs);
    current = s.get();
    return s->dm ? s.get() : nullptr;
}

// The bare statement on the server, prepared once on the bench's own connection: every value of every row
// read. Parameters of type bytea (a key) go as bytes, the others as text.
struct PgRaw {
    PgRaw(const std::string& sql, std::vector<Oid> parameterTypes = {})
        : name("raw" + std::to_string(++count))
        , types(std::move(parameterTypes)) {
        expect(PQprepare(server()->raw, name.c_str(), sql.c_str(), int(types.size()), types.data()),
               PGRES_COMMAND_OK);
    }
    PGresult* exec(const std::vector<QByteArray>& params) {
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (size_t i = 0; i < params.size(); ++i) {
            values.push_back(params[i].constData());
            lengths.push_back(int(params[i].size()));
            formats.push_back(types[i] == 17 ? 1 : 0);
        }
        return PQexecPrepared(server()->raw, name.c_str(), int(params.size()), values.data(), lengths.data(),
                              formats.data(), 0);
    }
    // The rows it gave.
    int run(const std::vector<QByteArray>& params = {}) {
        PGresult* r = exec(params);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, row, c));
        expect(r, PGRES_TUPLES_OK);
        return rows;
    }
    static void expect(PGresult* r, ExecStatusType status) {
        if (PQresultStatus(r) != status) {
            fprintf(stderr, "libpq: %s\n", PQerrorMessage(server()->raw));
            std::abort();
        }
        PQclear(r);
    }
    std::string name;
    std::vector<Oid> types;
    static inline int count = 0;
};

// The columns a dataset reads, one row; the keys are those of Nom (bytes) and Date (text), as the
// journal's primary index orders.
std::string serverSelect(const char* tail) {
    return std::string("SELECT _id, nom, date, nom_a, date_a, tip, fabula, isp, arh, control, nom_isx, "
                       "tip_control, isp1, isp2, isp3, punkt, punkt1, punkt2, punkt3, kurator, _key_nom, "
                       "_key_date FROM \"j3.db\" ") +
           tail;
}
constexpr Oid bytea = 17, int8 = 20, text = 25;

// The server's journal over the benchmark's link, or none (the benchmark skipped) without VEDOMIR_PG.
Server* serverFor(benchmark::State& state) {
    Server* s = serverAt(linkMs(state));
    if (!s) state.SkipWithError("no database server: set VEDOMIR_PG to a libpq connection string");
    return s;
}

// Runs a step of the program on the server's journal, from its middle, and counts the program's round
// trips per step (those of `step` alone: `untimed` runs outside the clock and outside the count).
template <class Step, class Untimed> void onServer(benchmark::State& state, Step step, Untimed untimed) {
    Server* s = serverFor(state);
    if (!s) return;
    TDM& dm = *s->dm;
    dm.Table3.findNearest("5");
    qint64 trips = 0;
    for (auto _ : state) {
        const qint64 before = s->roundTrips();
        step(dm);
        trips += s->roundTrips() - before;
        state.PauseTiming();
        untimed(dm);
        state.ResumeTiming();
    }
    state.counters["round_trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
}

template <class Move> void serverMoves(benchmark::State& state, Move move) {
    // With nothing to do outside the clock, the moves run without pausing it.
    Server* s = serverFor(state);
    if (!s) return;
    Table& t = s->dm->Table3;
    t.findNearest("5");
    const qint64 before = s->roundTrips();
    for (auto _ : state)
        move(t);
    state.counters["round_trips"] =
        benchmark::Counter(double(s->roundTrips() - before), benchmark::Counter::kAvgIterations);
}

template <class Run> void serverRaw(benchmark::State& state, Run run) {
    if (serverFor(state)) run(state);
}

void BM_Server_First(benchmark::State& state) {
    serverMoves(state, [](Table& t) { t.first(); });
}
void BM_Server_First_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r(serverSelect("ORDER BY _key_nom, _key_date LIMIT 1"));
        for (auto _ : st)
            r.run();
    });
}

void BM_Server_Last(benchmark::State& state) {
    serverMoves(state, [](Table& t) { t.last(); });
}
void BM_Server_Last_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r(serverSelect("ORDER BY _key_nom DESC, _key_date DESC LIMIT 1"));
        for (auto _ : st)
            r.run();
    });
}

void BM_Server_Next(benchmark::State& state) {
    serverMoves(state, [](Table& t) { t.next(); });
}
void BM_Server_Next_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r(serverSelect("WHERE (_key_nom, _key_date) > ($1, $2) ORDER BY _key_nom, _key_date LIMIT 1"),
                {bytea, text});
        const std::vector<QByteArray> from{collation::sortKey("5"), "2010-01-01"};
        for (auto _ : st)
            r.run(from);
    });
}

void BM_Server_Prior(benchmark::State& state) {
    serverMoves(state, [](Table& t) { t.prior(); });
}
void BM_Server_Prior_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r(serverSelect("WHERE (_key_nom, _key_date) < ($1, $2) ORDER BY _key_nom DESC, _key_date DESC "
                             "LIMIT 1"),
                {bytea, text});
        const std::vector<QByteArray> from{collation::sortKey("5"), "2010-01-01"};
        for (auto _ : st)
            r.run(from);
    });
}

void BM_Server_NearestKey(benchmark::State& state) {
    const QStringList texts = searchTexts();
    int i = 0;
    serverMoves(state, [&](Table& t) { t.findNearest(texts[i++ & 1023]); });
}
void BM_Server_NearestKey_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r(serverSelect("WHERE _key_nom >= $1 ORDER BY _key_nom, _key_date LIMIT 1"), {bytea});
        std::vector<QByteArray> keys;
        for (const QString& s : searchTexts())
            keys.push_back(collation::sortKey(s));
        int i = 0;
        for (auto _ : st)
            r.run({keys[size_t(i++ & 1023)]});
    });
}

// As on the table files: each switch re-reads the record on the other index.
void BM_Server_SwitchIndex(benchmark::State& state) {
    bool na = false;
    serverMoves(state, [&](Table& t) { t.setIndexName((na = !na) ? QStringLiteral("na") : QString()); });
    if (server()) server()->dm->Table3.setIndexName(QString());
}
void BM_Server_SwitchIndex_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r(serverSelect("WHERE _id = $1"), {int8});
        for (auto _ : st)
            r.run({"500000"});
    });
}

// A new decree posted; deleted again outside the clock.
void BM_Server_InsertPost(benchmark::State& state) {
    int n = 0;
    onServer(
        state, [&](TDM& dm) { postDecree(dm.Table3, ++n); }, [](TDM& dm) { dm.Table3.remove(); });
}
// The same row, its client-written keys with it (Nom's, and Nom_a's of empty text), in one statement.
void BM_Server_InsertPost_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw insert("INSERT INTO \"j3.db\" (nom, date, isp, _key_nom, _key_nom_a) VALUES ($1, '2026-12-22', "
                     "'Петров', $2, $3) RETURNING _id",
                     {text, bytea, bytea});
        PgRaw erase("DELETE FROM \"j3.db\" WHERE _id = $1 RETURNING _id", {int8});
        const QByteArray emptyKey = collation::sortKey(QString());
        int n = 0;
        for (auto _ : st) {
            const QByteArray nom = "raw-" + QByteArray::number(++n);
            PGresult* r = insert.exec({nom, collation::sortKey(QString::fromLatin1(nom)), emptyKey});
            st.PauseTiming();
            const QByteArray id = PQgetvalue(r, 0, 0);
            PgRaw::expect(r, PGRES_TUPLES_OK);
            erase.run({id});
            st.ResumeTiming();
        }
    });
}

// The copy's start-up on the server: the data module made, every table opened on its first record.
void BM_Server_Open(benchmark::State& state) {
    Server* s = serverFor(state);
    if (!s) return;
    qint64 trips = 0;
    for (auto _ : state) {
        const qint64 before = s->roundTrips();
        auto dm = std::make_unique<TDM>(s->path);
        trips += s->roundTrips() - before;
        state.PauseTiming();
        dm.reset();
        state.ResumeTiming();
    }
    state.counters["round_trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
}

// A change of the record shown saved: its executor changed in an edit begun outside the clock, then posted.
void BM_Server_SaveChange(benchmark::State& state) {
    Server* s = serverFor(state);
    if (!s) return;
    Table& t = s->dm->Table3;
    t.findNearest("5");
    const auto change = [&](int n) {
        t.edit();
        t.fieldByName("Isp").setValue(n % 2 ? QStringLiteral("Петров") : QStringLiteral("Иванова"));
    };
    int n = 0;
    change(++n);
    qint64 trips = 0;
    for (auto _ : state) {
        const qint64 before = s->roundTrips();
        t.post();
        trips += s->roundTrips() - before;
        state.PauseTiming();
        change(++n);
        state.ResumeTiming();
    }
    t.cancel();
    state.counters["round_trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
}

// A register's walk: every decree of the journal read in order through the cursor of a report run, as
// the register reads them (nothing drawn).
void BM_Server_RegisterWalk(benchmark::State& state) {
    Server* s = serverFor(state);
    if (!s) return;
    qint64 trips = 0, records = 0;
    for (auto _ : state) {
        const qint64 before = s->roundTrips();
        report::RunCursor cursor(s->dm->Table3);
        Dataset& d = cursor.records();
        for (d.first(); !d.eof(); d.next())
            ++records;
        trips += s->roundTrips() - before;
    }
    state.counters["round_trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
    state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kAvgIterations);
    state.counters["records_per_s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
// The same walk on the table files, for the rate without any link.
void BM_RegisterWalk(benchmark::State& state) {
    Table& t = fixture().dm->Table3;
    qint64 records = 0;
    for (auto _ : state) {
        report::RunCursor cursor(t);
        Dataset& d = cursor.records();
        for (d.first(); !d.eof(); d.next())
            ++records;
    }
    state.counters["records_per_s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}

// Query6 as its dialog runs it on the server, read to its end (the days as on the table files).
void BM_Server_RunQuery6(benchmark::State& state) {
    int64_t rows = 0;
    onServer(
        state, [&](TDM& dm) { rows += runQuery6(dm.Query6, int(state.range(1))); }, [](TDM&) {});
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
// The stored text in the server's dialect, bare, prepared once and read to its end.
void BM_Server_RunQuery6_Raw(benchmark::State& state) {
    serverRaw(state, [](benchmark::State& st) {
        PgRaw r(pg::fromSqlite(server()->dm->Query6.sqlText()).text.toStdString(), {text});
        const QByteArray day = queryDay(int(st.range(1))).toString(Qt::ISODate).toUtf8();
        int64_t rows = 0;
        for (auto _ : st)
            rows += r.run({day});
        st.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    });
}
} // namespace

// The moves on journals of each size.
void sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("decrees")->Arg(10'000)->Arg(100'000)->Arg(journalSize);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_First)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_First_Raw)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Last)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Last_Raw)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Next)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Next_Raw)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Next_RawWalk)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Prior)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Prior_Raw)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestKey)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestKey_Raw)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchIndex)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchIndex_Raw)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertPost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertPost_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunQuery6)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunQuery6_Raw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// The server's steps over its own socket and over a link of 10 ms a round trip; Query6's days after them.
void links(benchmark::internal::Benchmark* b) {
    b->ArgName("link_ms")->Arg(0)->Arg(10);
}
void linksAndDays(benchmark::internal::Benchmark* b) {
    b->ArgNames({"link_ms", "day"})->ArgsProduct({{0, 10}, {0, 1}});
}
BENCHMARK(BM_RegisterWalk)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Server_Open)->Apply(links)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Server_First)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_First_Raw)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Last)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Last_Raw)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Next)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Next_Raw)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Prior)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_Prior_Raw)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_NearestKey)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_NearestKey_Raw)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_SwitchIndex)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_SwitchIndex_Raw)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_SaveChange)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_InsertPost)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_InsertPost_Raw)->Apply(links)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_RunQuery6)->Apply(linksAndDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Server_RunQuery6_Raw)->Apply(linksAndDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Server_RegisterWalk)->Apply(links)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
