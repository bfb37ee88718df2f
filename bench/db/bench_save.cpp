// The cost of a durable save on the table files: one post of a decree into the journal of a folder on
// the temporary folder's disk, with the synchronous setting the program gives every table file (EXTRA on
// the rollback journal: the folder is synced after the journal's removal too) beside the engine's
// default FULL the program ran with before. `syncs_per_save` counts the sync calls of the C library
// (fsync and fdatasync, of files and folders) each save makes.

#include "BaseFolder.h"
#include "Sqlite.h"
#include "SqliteEngine.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

namespace {

std::atomic<qint64> syncs{0};

template <class F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Counted here, in the program itself: the engine's library finds these before the C library's.
extern "C" int fsync(int fd) {
    static auto call = next<int (*)(int)>("fsync");
    ++syncs;
    return call(fd);
}
extern "C" int fdatasync(int fd) {
    static auto call = next<int (*)(int)>("fdatasync");
    ++syncs;
    return call(fd);
}

namespace {

void BM_Save(benchmark::State& state, bool asBefore) {
    QTemporaryDir dir;
    basefolder::create(dir.path());
    TDM dm(dir.path());
    if (asBefore) {
        auto& engine = dynamic_cast<SqliteEngine&>(dm.database.engine());
        QStringList schemas;
        sqlite::Statement list(engine.connection(), QStringLiteral("PRAGMA database_list"));
        while (list.step())
            if (list.column(1).toString() != QLatin1String("main")) schemas << list.column(1).toString();
        for (const QString& s : schemas)
            engine.connection().exec(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(s));
    }
    int number = 0;
    const qint64 before = syncs;
    for (auto _ : state) {
        dm.Table3.insert();
        dm.Table3.fieldByName(QStringLiteral("Nom")).setValue(QString::number(++number));
        dm.Table3.fieldByName(QStringLiteral("Fabula")).setValue(QString(300, u'ж'));
        dm.Table3.post();
    }
    state.counters["syncs_per_save"] = double(syncs - before) / double(state.iterations());
}

BENCHMARK_CAPTURE(BM_Save, program_EXTRA, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Save, before_FULL, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
