// How long a save waits while a control query over every decree is being read, on journals of 10,000,
// 100,000 and 1,000,000 decrees: the save of another copy of the program (a second process on the same
// folder) and the save of the copy that runs the query. The time reported is the save's alone (the edit
// and post of one decree), `slowest_ms` the longest of them; `query_ms` is how long the query took to be
// read to its end, so a save that waited for the reader shows a time close to it.
//
//   bench_save_wait [benchmark options]        the benchmark
//   bench_save_wait --save FOLDER              the second copy (started by the benchmark itself)

#include "BenchJournal.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

// A control day after every decree's control date: the query reads the whole journal.
const QDate everyDecree(2100, 1, 1);
// How long the reader reads before the save starts: it is then well inside its walk of the table.
constexpr int headStartMs = 5;

int saveNumber = 0;

// Changes one decree and saves it: the clerk's edit and post. Its time in microseconds.
qint64 saveOne(TDM& dm) {
    QElapsedTimer timer;
    timer.start();
    Table& t = dm.Table3;
    t.first();
    t.edit();
    t.fieldByName("Isp").setValue(QStringLiteral("Петров %1").arg(++saveNumber));
    t.post();
    return timer.nsecsElapsed() / 1000;
}

// The second copy: saves once each time it reads a line, answers with the save's time.
int secondCopy(const QString& folder) {
    TDM dm(folder);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line))
        std::cout << saveOne(dm) << std::endl;
    return 0;
}

// The second copy of a folder, started once and kept for every run over that folder.
class SecondCopy {
public:
    explicit SecondCopy(const QString& folder) {
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("--save"), folder});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (readLine() != "ready") qFatal("the second copy did not start");
    }
    ~SecondCopy() {
        process_.closeWriteChannel();
        process_.waitForFinished(30000);
    }
    void startSave() {
        process_.write("save\n");
        process_.waitForBytesWritten(-1);
    }
    qint64 saveTime() { return readLine().toLongLong(); }

private:
    QByteArray readLine() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000)) qFatal("the second copy does not answer");
        return process_.readLine().trimmed();
    }
    QProcess process_;
};

struct Journal {
    explicit Journal(int size)
        : folder(benchjournal::folder(size))
        , dm(std::make_unique<TDM>(folder)) {}
    QString folder;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<SecondCopy> second;
};

Journal& journal(int size) {
    static std::map<int, std::unique_ptr<Journal>> journals;
    auto& j = journals[size];
    if (!j) j = std::make_unique<Journal>(size);
    return *j;
}

// Arg 0: the journal's size; arg 1: 0 for another copy's save, 1 for the reading copy's own; arg 2: 1 while
// the query is read, 0 with no reader at all (the save's own time, syncs and all, on this disk now).
void BM_SaveWhileReading(benchmark::State& state) {
    Journal& j = journal(int(state.range(0)));
    const bool own = state.range(1) == 1, reading = state.range(2) == 1;
    if (!own && !j.second) j.second = std::make_unique<SecondCopy>(j.folder);
    Query& q = j.dm->Query6;
    double queryMs = 0, rows = 0, slowestMs = 0;
    for (auto _ : state) {
        QElapsedTimer query;
        query.start();
        if (reading) q.run({{"D", everyDecree}});
        QThread::msleep(headStartMs);
        qint64 saveUs;
        if (own) {
            saveUs = saveOne(*j.dm);
        } else {
            j.second->startSave();
            saveUs = j.second->saveTime();
        }
        if (reading)
            for (q.first(); !q.eof(); q.next())
                ++rows;
        queryMs += double(query.nsecsElapsed()) / 1e6;
        state.SetIterationTime(double(saveUs) / 1e6);
        slowestMs = std::max(slowestMs, double(saveUs) / 1e3);
    }
    state.counters["query_ms"] = benchmark::Counter(queryMs, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
    state.counters["slowest_ms"] = slowestMs;
}

} // namespace

BENCHMARK(BM_SaveWhileReading)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}, {1, 0}})
    ->ArgNames({"decrees", "own", "reading"})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--save") == 0) return secondCopy(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
