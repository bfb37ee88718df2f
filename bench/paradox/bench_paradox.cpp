// Reading and importing a decree journal of 100,000 records, and an office's folder of 30,000 decrees,
// with summaries (a third of them RTF in the memo file, one in seventeen in blocks of their own), written
// in the old format by the test writer.
//   bench_paradox --benchmark_counters_tabular=true

#include "Import.h"
#include "OfficeTables.h"
#include "ParadoxTable.h"
#include "Tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A folder holding the decree journal of `records` records, written once per size.
QString journalFolder(int records) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[records];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        office::Layout layout;
        layout.fileName = QStringLiteral("J3.db");
        office::writeTable(dir->path(), tables::decrees(), layout, records);
    }
    return dir->path();
}

void BM_ReadJournal(benchmark::State& state) {
    const QString path = QDir(journalFolder(int(state.range(0)))).filePath(QStringLiteral("J3.db"));
    qint64 records = 0;
    for (auto _ : state) {
        paradox::ParadoxTable table(path);
        QVariantList values;
        while (table.readNext(values))
            ++records;
        benchmark::DoNotOptimize(values);
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadJournal)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportJournal(benchmark::State& state) {
    const QString from = journalFolder(int(state.range(0)));
    qint64 records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        state.ResumeTiming();
        import::Options options;
        options.from = from;
        options.to = target.filePath(QStringLiteral("base"));
        const auto reports = import::importBase(options);
        for (const auto& r : reports)
            records += r.imported;
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportJournal)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
