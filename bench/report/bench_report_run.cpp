// A register-like report over a decree journal the benchmark makes: the run into spooled pages (time to the
// first page, pages per second, peak memory), and the bare cost of drawing the same text with QPainter into a
// QPdfWriter.

#include "BenchJournal.h"
#include "PageStore.h"
#include "ReportRun.h"
#include "ReportTemplate.h"
#include "TDM.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

using namespace report;

namespace {

constexpr int rowsPerPage = 17; // landscape, 10.6 mm bands under a 26.2 mm title on page 1

void registerTemplate(ReportTemplate& t, Dataset* ds) {
    t.dataset = ds;
    t.pageSetup.orientation = QPageLayout::Landscape;
    t.title = band(
        QStringLiteral("QRBand1"), BandKind::Title, 26.2,
        {label(QStringLiteral("QRLabel1"), QStringLiteral("ЖУРНАЛ"), 127.0, 0.0, 24.1, 6.6, arial(16, Bold)),
         systemDate(QStringLiteral("QRSysData1"), 251.9, 2.1, 17.2, 4.5)});
    t.detail = band(
        QStringLiteral("QRBand2"), BandKind::Detail, 10.6,
        {fieldText(QStringLiteral("QRDBText1"), ds, QStringLiteral("Nom"), 2.1, 0.0, 5.8, 4.5, arial(8)),
         fieldText(QStringLiteral("QRDBText2"), ds, QStringLiteral("Date"), 10.6, 0.0, 6.1, 4.5, arial(8)),
         fieldText(QStringLiteral("QRDBText6"), ds, QStringLiteral("Tip"), 55.0, 0.0, 4.0, 4.5, arial(8)),
         fieldText(QStringLiteral("QRDBText8"), ds, QStringLiteral("Fabula"), 91.0, 0.0, 135.7, 4.5,
                   arial(8)),
         fieldText(QStringLiteral("QRDBText7"), ds, QStringLiteral("Isp"), 226.5, 0.0, 4.0, 4.5, arial(8)),
         hLine(QStringLiteral("QRShape1"), 0.0, 9.0, 277.0, 1.0)});
}

// Counts pages as the store takes them and notes when the first one came.
class TimedStore : public PageStore {
public:
    QElapsedTimer clock;
    double firstPageMs = -1;
    void addPage(Page&& page) override {
        if (firstPageMs < 0) firstPageMs = clock.nsecsElapsed() / 1e6;
        PageStore::addPage(std::move(page));
    }
};

long peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void BM_RegisterRun(benchmark::State& state) {
    const qint64 pages = state.range(0);
    TDM dm(benchjournal::folder(int(pages * rowsPerPage - 5)));
    ReportTemplate t(QStringLiteral("QR7"));
    registerTemplate(t, &dm.Table3);
    double first = 0;
    int made = 0;
    for (auto _ : state) {
        TimedStore store;
        store.clock.start();
        runReport(t, store, {QDate(2026, 12, 22), true, {}});
        first = store.firstPageMs;
        made = store.pageCount();
    }
    state.counters["pages"] = made;
    state.counters["first_page_ms"] = first;
    state.counters["pages_per_s"] =
        benchmark::Counter(double(made), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_mb"] = double(peakRssMb());
}
BENCHMARK(BM_RegisterRun)->Arg(1000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The baseline: reading the same rows, in the same order, with bare SQLite statements.
void BM_BareSqliteRead(benchmark::State& state) {
    const qint64 pages = state.range(0);
    sqlite3* db = benchjournal::openRaw(benchjournal::folder(int(pages * rowsPerPage - 5)));
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT Nom, \"Date\", Tip, Fabula, Isp FROM \"J3.db\" ORDER BY _key_Nom, _key_Date, rowid", -1,
        &s, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareSqliteRead)->Arg(1000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The baseline: the same number of text lines drawn straight into a PDF with QPainter, no run, no model.
void BM_BareQPainterPdf(benchmark::State& state) {
    const int pages = int(state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter pdf(dir.filePath(QStringLiteral("bare.pdf")));
        pdf.setResolution(300);
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter p(&pdf);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSize(8);
        p.setFont(f);
        int n = 0;
        for (int page = 0; page < pages; ++page) {
            if (page) pdf.newPage();
            for (int row = 0; row < rowsPerPage; ++row, ++n) {
                const int y = 200 + row * 125;
                p.drawText(25, y, QString::number(n));
                p.drawText(125, y, QStringLiteral("01.01.2020"));
                p.drawText(650, y, QStringLiteral("Распоряжение"));
                p.drawText(1075, y, QStringLiteral("О выделении средств на ремонт дороги %1").arg(n));
                p.drawText(2675, y, QStringLiteral("Иванова"));
                p.drawLine(0, y + 20, 3270, y + 20);
            }
        }
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BareQPainterPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
