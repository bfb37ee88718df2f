// Reading and importing a decree journal of 100,000 records with summaries (a third of them RTF in the
// memo file, one in seventeen in blocks of their own), written in the old format by the test writer.
//   bench_paradox --benchmark_counters_tabular=true

#include "Import.h"
#include "OfficeTables.h"
#include "ParadoxTable.h"
#include "Tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 100000;

const QString& journalFolder() {
    static QTemporaryDir dir;
    static const bool written = [] {
        office::Layout layout;
        layout.fileName = QStringLiteral("J3.db");
        office::writeTable(dir.path(), tables::decrees(), layout, kRecords);
        return true;
    }();
    (void)written;
    static const QString path = dir.path();
    return path;
}

void BM_ReadJournal(benchmark::State& state) {
    const QString path = QDir(journalFolder()).filePath(QStringLiteral("J3.db"));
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
BENCHMARK(BM_ReadJournal)->Unit(benchmark::kMillisecond);

void BM_ImportJournal(benchmark::State& state) {
    const QString from = journalFolder();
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
BENCHMARK(BM_ImportJournal)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
