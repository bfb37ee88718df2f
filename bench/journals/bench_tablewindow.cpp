// The decree table window over a journal of a million records: opening it, and scrolling it from the first
// record to the last a screen at a time, each screen read and painted; with the memory the process holds.

#include "BenchJournal.h"
#include "Fonts.h"
#include "RecordGrid.h"
#include "TDM.h"
#include "TForm27.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int journalSize = 1'000'000;

// Resident and peak resident memory of the process, in kilobytes.
qint64 statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

TDM& dm() {
    static TDM module(benchjournal::folder(journalSize));
    return module;
}

void paint(TForm27& window) {
    window.DBGrid1->view()->viewport()->repaint();
}

void BM_OpenTableWindow(benchmark::State& state) {
    TDM& m = dm();
    m.Table3.first();
    for (auto _ : state) {
        TForm27 window(m);
        window.show();
        QCoreApplication::processEvents();
        paint(window);
        benchmark::DoNotOptimize(window.DBGrid1->rowCount());
        window.hide();
    }
}
BENCHMARK(BM_OpenTableWindow)->Unit(benchmark::kMillisecond);

// One screen further down, read and painted; back to the top (untimed) at the end of the journal.
// state.range(0): 1 paints each screen, 0 only reads it.
void BM_PageDown(benchmark::State& state) {
    const bool painted = state.range(0) != 0;
    TDM& m = dm();
    TForm27 window(m);
    window.show();
    QCoreApplication::processEvents();
    m.Table3.last();
    const QString lastNom = m.Table3.fieldByName("Nom").asString();
    m.Table3.first();
    RecordGrid& grid = *window.DBGrid1;
    for (auto _ : state) {
        grid.moveBy(grid.visibleRows());
        if (painted) paint(window);
        if (m.Table3.fieldByName("Nom").asString() == lastNom) {
            state.PauseTiming();
            m.Table3.first();
            state.ResumeTiming();
        }
    }
    state.counters["rows_on_screen"] = grid.visibleRows();
}
BENCHMARK(BM_PageDown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// For comparison: painting a bare Qt table view of the same size, columns and number of rows, its cells
// held in memory, so the share of the screen time that is Qt's own painting shows.
void BM_PaintBareTableView(benchmark::State& state) {
    TDM& m = dm();
    TForm27 window(m);
    window.show();
    QCoreApplication::processEvents();
    m.Table3.first();
    RecordGrid& grid = *window.DBGrid1;
    QStandardItemModel model(grid.rowCount(), grid.view()->model()->columnCount());
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.setItem(r, c, new QStandardItem(grid.cellText(r, c)));
    QTableView bare;
    bare.setModel(&model);
    bare.setFont(grid.view()->font());
    bare.setGeometry(grid.view()->geometry());
    for (int c = 0; c < model.columnCount(); ++c)
        bare.setColumnWidth(c, grid.view()->columnWidth(c));
    bare.verticalHeader()->setDefaultSectionSize(grid.view()->verticalHeader()->defaultSectionSize());
    bare.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        bare.viewport()->repaint();
}
BENCHMARK(BM_PaintBareTableView)->Unit(benchmark::kMicrosecond);

// The whole journal, top to bottom, a screen at a time; the figure is the time per screen.
void BM_ScrollTopToBottom(benchmark::State& state) {
    TDM& m = dm();
    TForm27 window(m);
    window.show();
    QCoreApplication::processEvents();
    RecordGrid& grid = *window.DBGrid1;
    qint64 screens = 0, rssBefore = 0, rssAfter = 0, rowsRead = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.Table3.first();
        rssBefore = statusKb("VmRSS:");
        const qint64 readBefore = grid.rowsRead();
        screens = 0;
        state.ResumeTiming();
        QString last;
        for (;;) {
            grid.moveBy(grid.visibleRows());
            paint(window);
            ++screens;
            QString now = m.Table3.fieldByName("Nom").asString();
            if (now == last) break; // the last screen stays where it is
            last = now;
        }
        state.PauseTiming();
        rssAfter = statusKb("VmRSS:");
        rowsRead = grid.rowsRead() - readBefore;
        state.ResumeTiming();
    }
    state.counters["screens"] = double(screens);
    state.counters["seconds_per_screen"] =
        benchmark::Counter(double(screens) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rows_read_per_screen"] = double(rowsRead) / double(std::max<qint64>(screens, 1));
    state.counters["rss_before_kb"] = double(rssBefore);
    state.counters["rss_after_kb"] = double(rssAfter);
    state.counters["peak_rss_kb"] = double(statusKb("VmHWM:"));
}
BENCHMARK(BM_ScrollTopToBottom)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
