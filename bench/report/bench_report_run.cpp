// The registers a clerk runs, inside the whole program with the journal pages built and bound (and once
// with the decree table window shown): the decree register QR7, the letters register QR6 and the control
// register QR15, their pages drawn into a QPdfWriter as printing draws them. Beside each, in the same run,
// the bare cost of the same work: the same text read with bare SQLite statements and drawn with bare
// QPainter calls into a QPdfWriter. Wall time throughout; the first page is timed when it has been drawn,
// and in the preview when the preview has painted it.

#include "BenchJournal.h"
#include "DeviceWriter.h"
#include "PagePainter.h"
#include "PageView.h"
#include "PgConnection.h"
#include "PreviewWindow.h"
#include "Program.h"
#include "ReportFont.h"
#include "ReportRun.h"
#include "TDecreePage.h"
#include "TLettersPage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>

using namespace report;

namespace {

const QDate runDay(2026, 12, 22);

std::map<QString, std::unique_ptr<Program>>& programs() {
    static std::map<QString, std::unique_ptr<Program>> all;
    return all;
}

QString officeFolder(int records);

// The program over a database folder, its main window shown on the decree page.
Program& programOver(const QString& folder, bool tableWindow) {
    auto& p = programs()[folder];
    if (!p) {
        p = program::create(folder);
        p->Form1->show();
    }
    p->Form1->TabSheet3->showPage();
    if (tableWindow)
        p->Form27->show();
    else
        p->Form27->hide();
    QCoreApplication::processEvents();
    // The table window the clerk opened has been drawn before they press a button.
    if (tableWindow) p->Form27->repaint();
    return *p;
}

// The program over a folder of `records` decrees (their summaries as the office's own, with `office`).
Program& program(int records, bool tableWindow, bool office = false) {
    return programOver(office ? officeFolder(records) : benchjournal::folder(records), tableWindow);
}

// Passes pages to a PDF as printing does and notes when the first one had been drawn.
class TimedPdf : public PageSink {
public:
    TimedPdf(const QString& path, QPageLayout::Orientation orientation)
        : pdf_(path)
        , writer_(pdf_, orientation) {
        clock_.start();
    }
    void addPage(Page&& page) override {
        writer_.addPage(std::move(page));
        if (firstMs < 0) firstMs = double(clock_.nsecsElapsed()) / 1e6;
    }
    double finish() {
        writer_.finish();
        return double(clock_.nsecsElapsed()) / 1e9;
    }
    int pages() const { return writer_.pagesDrawn(); }
    double firstMs = -1;

private:
    QPdfWriter pdf_;
    DeviceWriter writer_;
    QElapsedTimer clock_;
};

// One column of a register as the bare drawing puts it: its place in the band and its font.
struct BareColumn {
    int sqlColumn;
    double leftMm;
    double points;
};

// How a register's pages go: the rows the first page and the later pages hold, the band's height, and
// whether a line goes under each row.
struct BarePages {
    int firstPageRows, pageRows;
    double bandMm;
    QPageLayout::Orientation orientation;
    bool lineUnder;
    // The summary's lines of a record, one drawText each; the benchmark's own one line when none.
    std::function<QStringList(int record)> summaryLines = {};
};

// The bare work for the same pages: the rows read in the same order with one bare statement (its one
// parameter bound to `parameter`, if given), each value drawn with one drawText at its place (the summary
// as its plain text), the line under the row, pages broken as the register breaks them. Returns seconds.
double bareRegister(const QString& folder, const char* file, const char* sql,
                    const std::vector<BareColumn>& columns, int summaryColumn, const BarePages& layout,
                    int* pagesOut = nullptr, const char* parameter = nullptr) {
    const int firstPageRows = layout.firstPageRows, pageRows = layout.pageRows;
    const double bandMm = layout.bandMm;
    const QPageLayout::Orientation o = layout.orientation;
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = benchjournal::openRaw(folder, file);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (parameter) sqlite3_bind_text(s, 1, parameter, -1, SQLITE_STATIC);
    QPdfWriter pdf(dir.filePath(QStringLiteral("bare.pdf")));
    pdf.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), o, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p(&pdf);
    setUnitTransform(p, pdf.logicalDpiX(), pdf.logicalDpiY());
    const QFont small = toQFont(pageFont(arial(8))), summary = toQFont(pageFont(arial(6)));
    const QFont heading = toQFont(pageFont(arial(16, Bold)));
    p.setFont(heading);
    p.drawText(QPointF(mm(137), mm(16)), QStringLiteral("ЖУРНАЛ"));
    int row = 0, onPage = 0, pages = 1, limit = firstPageRows;
    double top = 10 + 26.2;
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (onPage == limit) {
            pdf.newPage();
            ++pages;
            onPage = 0;
            limit = pageRows;
            top = 10;
        }
        const double y = top + onPage * bandMm;
        for (const BareColumn& c : columns) {
            p.setFont(c.points == 6 ? summary : small);
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c.sqlColumn));
            // Every journal number is the record's number, which the summary's plain text carries.
            const int record = sqlite3_column_int(s, 0);
            const QStringList values = c.sqlColumn != summaryColumn ? QStringList{QString::fromUtf8(text)}
                                       : layout.summaryLines        ? layout.summaryLines(record)
                                                             : QStringList{benchjournal::summaryText(record)};
            for (qsizetype line = 0; line < values.size(); ++line)
                p.drawText(QPointF(mm(10 + c.leftMm), mm(y + 3.2 + 2.9 * double(line))), values[line]);
        }
        if (layout.lineUnder) p.drawLine(QPointF(mm(12.1), mm(y + 9.7)), QPointF(mm(287.5), mm(y + 9.7)));
        ++onPage;
        ++row;
    }
    p.end();
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (pagesOut) *pagesOut = pages;
    return double(clock.nsecsElapsed()) / 1e9;
}

const std::vector<BareColumn> decreeColumns = {{0, 2.1, 8},   {1, 10.6, 8},  {2, 25.4, 8},
                                               {3, 38.1, 8},  {4, 55.0, 8},  {5, 91.0, 6},
                                               {6, 226.5, 8}, {7, 243.4, 8}, {8, 268.8, 8}};
const char* decreeSql = "SELECT Nom, \"Date\", Nom_a, Date_a, Tip, Fabula, Isp, Arh, Nom_isx FROM \"J3.db\" "
                        "ORDER BY _key_Nom, _key_Date, rowid";
const std::vector<BareColumn> letterColumns = {{0, 2.1, 8},   {1, 10.6, 8}, {2, 27.5, 8},  {3, 40.2, 8},
                                               {4, 59.3, 8},  {5, 95.2, 6}, {6, 199.0, 8}, {7, 222.2, 8},
                                               {8, 241.3, 8}, {9, 262.5, 8}};
const char* letterSql = "SELECT Nom, \"Date\", Nom_a, Date_a, Zaiav, Fabula, Isp, Kurator, Arh, Nom_isx FROM "
                        "\"J2.db\" ORDER BY _key_Nom, _key_Date, rowid";

// A summary as the office's old tables bring them: a rich edit control's RTF of several paragraphs in
// MS Sans Serif 8, the Cyrillic as code page bytes, one word bold; and its paragraphs' plain text.
QStringList officeSummaryLines(int record) {
    const QString day = QDate(2000, 1, 1).addDays(record / 150).toString(QStringLiteral("dd.MM.yyyy"));
    return {
        QStringLiteral("О внесении изменений в постановление главы района от %1 № %2").arg(day).arg(record),
        QStringLiteral("«О порядке содержания и ремонта дорог общего пользования местного значения»"),
        QStringLiteral("Срок исполнения: до %1, ответственный отдел ЖКХ").arg(day)};
}

QByteArray cp1251Escaped(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const int byte = u >= 0x410 && u <= 0x44F ? u - 0x350
                         : u == u'ё'              ? 0xB8
                         : u == u'Ё'              ? 0xA8
                         : u == u'№'              ? 0xB9
                         : u == u'«'              ? 0xAB
                         : u == u'»'              ? 0xBB
                                                  : -1;
        if (byte >= 0)
            out += "\\'" + QByteArray::number(byte, 16);
        else
            out += char(u);
    }
    return out;
}

QByteArray officeSummaryRtf(int record) {
    const QStringList lines = officeSummaryLines(record);
    const QString bold = QStringLiteral("Срок исполнения:");
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 MS Sans "
           "Serif;}}\r\n"
           "\\viewkind4\\uc1\\pard\\f0\\fs16 " +
           cp1251Escaped(lines[0]) + "\\par\r\n" + cp1251Escaped(lines[1]) + "\\par\r\n\\b " +
           cp1251Escaped(bold) + "\\b0" + cp1251Escaped(lines[2].mid(bold.size())) + "\\par\r\n}\r\n";
}

// The folder of `records` decrees with the office's summaries in place of the benchmark's own: a copy of
// benchjournal's folder, kept between runs the same way.
QString officeFolder(int records) {
    const QString from = benchjournal::folder(records);
    const QString path = from + QStringLiteral("-office");
    if (QFile::exists(QDir(path).filePath(QStringLiteral("complete")))) return path;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    for (const QString& file : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(file), QDir(path).filePath(file));
    sqlite3* db = benchjournal::openRaw(path);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* set = nullptr;
    sqlite3_prepare_v2(db, "UPDATE \"J3.db\" SET Fabula = ?1 WHERE Nom = ?2", -1, &set, nullptr);
    for (int i = 1; i <= records; ++i) {
        const QByteArray rtf = officeSummaryRtf(i), nom = QByteArray::number(i);
        sqlite3_bind_text(set, 1, rtf.constData(), int(rtf.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(set, 2, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
        sqlite3_step(set);
        sqlite3_reset(set);
    }
    sqlite3_finalize(set);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile(QDir(path).filePath(QStringLiteral("complete"))).open(QIODevice::WriteOnly);
    return path;
}

void reportRatio(benchmark::State& state, int pages, double seconds, double bareSeconds, double firstMs) {
    state.SetIterationTime(seconds);
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = pages / seconds;
    state.counters["bare_pages_per_s"] = pages / bareSeconds;
    state.counters["share_of_bare"] = bareSeconds / seconds;
    state.counters["first_page_ms"] = firstMs;
}

// 10,000 and a million decrees, without and with the table window shown.
void decreeSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"decrees", "table_window"});
    for (int decrees : {10000, 1000000})
        for (int window : {0, 1})
            b->Args({decrees, window});
    b->UseManualTime();
}

// QR7 over the journal the decree page and (with range(1)) the table window are bound to.
void BM_DecreeRegisterToPdf(benchmark::State& state) {
    const int records = int(state.range(0));
    Program& p = program(records, state.range(1) != 0);
    p.DM->Table3.first();
    QTemporaryDir dir;
    for (auto _ : state) {
        TimedPdf pdf(dir.filePath(QStringLiteral("QR7.pdf")), QPageLayout::Landscape);
        runReport(*p.QR7, pdf, {runDay, true, {}});
        const double seconds = pdf.finish();
        int barePages = 0;
        const double bare = bareRegister(benchjournal::folder(records), "J3.db", decreeSql, decreeColumns, 5,
                                         {15, 17, 10.6, QPageLayout::Landscape, true}, &barePages);
        if (barePages != pdf.pages()) state.SkipWithError("the bare drawing made another number of pages");
        reportRatio(state, pdf.pages(), seconds, bare, pdf.firstMs);
        // The figure of the progress line: the journal counted once, after the first page is out.
        QElapsedTimer count;
        count.start();
        benchmark::DoNotOptimize(p.DM->Table3.recordCount());
        state.counters["progress_count_ms"] = double(count.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(BM_DecreeRegisterToPdf)->Apply(decreeSizes)->Iterations(1)->Unit(benchmark::kSecond);

// Keeps nothing of the pages it is given but their number.
class DroppedPages : public PageSink {
public:
    void addPage(Page&& page) override {
        const Page dropped = std::move(page);
        ++pages;
    }
    int pages = 0;
};

// QR7's run alone, with no writer: its pages made (each summary laid out, each line shaped) and dropped,
// beside the bare drawing of the same pages into a PDF. share_of_bare above 1: the run alone is quicker
// than the bare writer. With office_summaries, over the decrees' summaries as the office's old tables bring
// them (several paragraphs of a rich edit control), the bare drawing putting down each paragraph's text.
void BM_DecreeRegisterRunAlone(benchmark::State& state) {
    const int records = int(state.range(0));
    const bool office = state.range(1) != 0;
    Program& p = program(records, false, office);
    p.DM->Table3.first();
    for (auto _ : state) {
        DroppedPages pages;
        QElapsedTimer clock;
        clock.start();
        runReport(*p.QR7, pages, {runDay, true, {}});
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        int barePages = 0;
        BarePages layout{15, 17, 10.6, QPageLayout::Landscape, true};
        if (office) layout.summaryLines = officeSummaryLines;
        const double bare = bareRegister(office ? officeFolder(records) : benchjournal::folder(records),
                                         "J3.db", decreeSql, decreeColumns, 5, layout, &barePages);
        if (barePages != pages.pages) state.SkipWithError("the bare drawing made another number of pages");
        reportRatio(state, pages.pages, seconds, bare, -1);
    }
}
BENCHMARK(BM_DecreeRegisterRunAlone)
    ->ArgNames({"decrees", "office_summaries"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// QR6 over the letters journal the letters page is bound to (a folder of a million decrees holds
// benchjournal::lettersAtMost letters).
void BM_LettersRegisterToPdf(benchmark::State& state) {
    const int records = int(state.range(0));
    Program& p = program(records, state.range(1) != 0);
    p.Form1->TabSheet2->showPage();
    QTemporaryDir dir;
    for (auto _ : state) {
        TimedPdf pdf(dir.filePath(QStringLiteral("QR6.pdf")), QPageLayout::Landscape);
        runReport(*p.QR6, pdf, {runDay, true, {}});
        const double seconds = pdf.finish();
        int barePages = 0;
        const double bare = bareRegister(benchjournal::folder(records), "J2.db", letterSql, letterColumns, 5,
                                         {12, 14, 12.7, QPageLayout::Landscape, true}, &barePages);
        if (barePages != pdf.pages()) state.SkipWithError("the bare drawing made another number of pages");
        reportRatio(state, pdf.pages(), seconds, bare, pdf.firstMs);
        state.counters["letters"] = double(p.DM->Table2.recordCount());
    }
}
BENCHMARK(BM_LettersRegisterToPdf)->Apply(decreeSizes)->Iterations(1)->Unit(benchmark::kSecond);

// QR15 over the result of Query6 for a day that finds every decree, as its dialog button makes it.
const std::vector<BareColumn> controlColumns = {{0, 0.0, 8},  {1, 14.8, 8},  {2, 33.9, 8}, {3, 48.7, 8},
                                                {5, 72.0, 8}, {6, 158.8, 8}, {7, 173.6, 8}};
void BM_ControlRegisterToPdf(benchmark::State& state) {
    const int records = int(state.range(0));
    Program& p = program(records, state.range(1) != 0);
    QTemporaryDir dir;
    for (auto _ : state) {
        TimedPdf pdf(dir.filePath(QStringLiteral("QR15.pdf")), QPageLayout::Portrait);
        QElapsedTimer run;
        run.start();
        p.DM->Query6.run({{QStringLiteral("D"), QDate(2100, 1, 1)}});
        state.counters["query_run_ms"] = double(run.nsecsElapsed()) / 1e6;
        runReport(*p.QR15, pdf, {runDay, true, {}});
        const double seconds = pdf.finish();
        int barePages = 0;
        const QByteArray sql = p.DM->Query6.sqlText().toUtf8();
        const double bare =
            bareRegister(benchjournal::folder(records), "J3.db", sql.constData(), controlColumns, 5,
                         {19, 20, 13.5, QPageLayout::Portrait, false}, &barePages, "2100-01-01");
        if (barePages != pdf.pages()) state.SkipWithError("the bare drawing made another number of pages");
        reportRatio(state, pdf.pages(), seconds, bare, pdf.firstMs);
    }
}
BENCHMARK(BM_ControlRegisterToPdf)->Apply(decreeSizes)->Iterations(1)->Unit(benchmark::kSecond);

// QR15 as its dialog button makes it: Query6 run for 1 January 2000, which finds the last 1,000 decrees
// (every_decree:0), or for 1 January 2100, which finds every decree (every_decree:1), with the table
// window shown or not; the first page
// beside the bare statement reading every row it finds (the engine's own work before the register can
// know its rows).
void BM_ControlRegisterFirstPage(benchmark::State& state) {
    const int records = int(state.range(0));
    const bool everyDecree = state.range(1) != 0;
    const QDate day = everyDecree ? QDate(2100, 1, 1) : benchjournal::firstControlDay;
    const QByteArray dayText = day.toString(Qt::ISODate).toLatin1();
    Program& p = program(records, state.range(2) != 0);
    QTemporaryDir dir;
    for (auto _ : state) {
        QElapsedTimer sinceRun;
        sinceRun.start();
        TimedPdf pdf(dir.filePath(QStringLiteral("QR15.pdf")), QPageLayout::Portrait);
        p.DM->Query6.run({{QStringLiteral("D"), day}});
        // The run stops once its first page is out: what follows is the whole register's figure.
        runReport(*p.QR15, pdf, {runDay, true, [&] { return pdf.firstMs >= 0; }});
        pdf.finish();
        state.SetIterationTime(pdf.firstMs / 1e3);
        // The rest of the result goes on being read meanwhile (on the table files, other copies' saves
        // wait for that read): from the run to the whole result.
        benchmark::DoNotOptimize(p.DM->Query6.recordCount());
        state.counters["whole_result_ms"] = double(sinceRun.nsecsElapsed()) / 1e6;

        QElapsedTimer clock;
        clock.start();
        sqlite3* db = benchjournal::openRaw(benchjournal::folder(records));
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, p.DM->Query6.sqlText().toUtf8().constData(), -1, &s, nullptr);
        sqlite3_bind_text(s, 1, dayText.constData(), -1, SQLITE_STATIC);
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            ++rows;
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        const double bareMs = double(clock.nsecsElapsed()) / 1e6;
        state.counters["rows"] = rows;
        state.counters["first_page_ms"] = pdf.firstMs;
        state.counters["bare_statement_ms"] = bareMs;
        state.counters["first_page_over_bare"] = pdf.firstMs / bareMs;
    }
}
BENCHMARK(BM_ControlRegisterFirstPage)
    ->ArgNames({"decrees", "every_decree", "table_window"})
    ->ArgsProduct({{10000, 1000000}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// "Реестр" pressed on the decree page: the time until the preview has painted page 1.
double registerFirstPageMs(Program& p) {
    p.DM->Table3.first();
    QElapsedTimer clock;
    double firstMs = -1;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<PreviewWindow*>(w);
            if (!preview || !preview->isVisible() || preview->pages().pageCount() == 0) continue;
            preview->view()->viewport()->repaint(); // what the waiting paint event does
            firstMs = double(clock.nsecsElapsed()) / 1e6;
            preview->close();
            watch.stop();
        }
    });
    watch.start();
    clock.start();
    p.Form1->DecreePage->BitBtn2->click();
    return firstMs;
}

void BM_DecreeRegisterFirstPageOnScreen(benchmark::State& state) {
    const int records = int(state.range(0));
    Program& p = program(records, state.range(1) != 0);
    for (auto _ : state) {
        const double firstMs = registerFirstPageMs(p);
        state.SetIterationTime(firstMs / 1000);
        state.counters["first_page_ms"] = firstMs;
    }
}
BENCHMARK(BM_DecreeRegisterFirstPageOnScreen)
    ->Apply(decreeSizes)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The clerk's actions in the whole program on the server's journal of a million decrees, over the server's
// own socket and over a link adding 10 ms to each round trip (link_ms), each with the round trips of every
// connection of the copy (its query readers' included) it made.
constexpr int serverDecrees = 1'000'000;

// The server's folder over the link of the benchmark, checked once (a check finding another number of
// decrees, as while a new record is there, would make the database anew).
QString serverFolder(const benchmark::State& state) {
    static std::map<int, QString> folders;
    const int link = int(state.range(0));
    if (!folders.count(link)) folders[link] = benchjournal::serverFolder(serverDecrees, link);
    return folders[link];
}

Program* serverProgram(benchmark::State& state) {
    const QString folder = serverFolder(state);
    if (folder.isEmpty()) {
        state.SkipWithError("no database server: set VEDOMIR_PG to a libpq connection string");
        return nullptr;
    }
    Program& p = programOver(folder, false);
    p.DM->Table3.findNearest(QStringLiteral("5"));
    return &p;
}

// Runs `action` (timed, its round trips counted) after `before` (outside the clock and the count).
template <class Before, class Action>
void clerkOnServer(benchmark::State& state, Before before, Action action) {
    Program* p = serverProgram(state);
    if (!p) return;
    qint64 trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before(*p);
        state.ResumeTiming();
        const qint64 start = pg::Connection::allRoundTrips();
        action(*p);
        trips += pg::Connection::allRoundTrips() - start;
    }
    state.counters["round_trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
}

void nothing(Program&) {}

void BM_Server_StartUp(benchmark::State& state) {
    const QString folder = serverFolder(state);
    if (folder.isEmpty()) return state.SkipWithError("no database server: set VEDOMIR_PG");
    qint64 trips = 0;
    for (auto _ : state) {
        const qint64 start = pg::Connection::allRoundTrips();
        std::unique_ptr<Program> p = program::create(folder);
        trips += pg::Connection::allRoundTrips() - start;
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
    state.counters["round_trips"] = benchmark::Counter(double(trips), benchmark::Counter::kAvgIterations);
}

void BM_Server_NextRecord(benchmark::State& state) {
    clerkOnServer(state, nothing, [](Program& p) {
        p.DM->Table3.next();
        if (p.DM->Table3.eof()) p.DM->Table3.first();
    });
}

// A key typed into the decree page's quick search: the journal moved to the nearest number.
void BM_Server_QuickSearchKey(benchmark::State& state) {
    int n = 0;
    clerkOnServer(state, nothing, [&](Program& p) {
        p.DM->Table3.findNearest(QString::number(100000 + (n++ * 7919) % 800000));
    });
}

void BM_Server_SaveChange(benchmark::State& state) {
    int n = 0;
    clerkOnServer(
        state,
        [&](Program& p) {
            p.DM->Table3.edit();
            p.DM->Table3.fieldByName("Isp").setValue(++n % 2 ? QStringLiteral("Петров")
                                                             : QStringLiteral("Иванова"));
        },
        [](Program& p) { p.DM->Table3.post(); });
}

// A new decree registered; the one of the run before deleted outside the clock.
void BM_Server_NewRecord(benchmark::State& state) {
    int n = 0;
    Program* made = nullptr; // where the last one was made
    clerkOnServer(
        state,
        [&](Program& p) {
            if (made) p.DM->Table3.remove();
        },
        [&](Program& p) {
            Table& t = p.DM->Table3;
            t.insert();
            t.fieldByName("Nom").setValue(QStringLiteral("bench-%1").arg(++n));
            t.fieldByName("Date").setValue(runDay);
            t.fieldByName("Isp").setValue(QStringLiteral("Петров"));
            t.post();
            made = &p;
        });
    if (made) made->DM->Table3.remove();
}

void BM_Server_RegisterFirstPage(benchmark::State& state) {
    double ms = 0;
    clerkOnServer(state, nothing, [&](Program& p) { ms = registerFirstPageMs(p); });
    state.counters["first_page_ms"] = ms;
}

// The control query of 1 January 2000 (the last 1,000 decrees) run and read to its end.
void BM_Server_ControlQuery(benchmark::State& state) {
    clerkOnServer(state, nothing, [](Program& p) {
        Query& q = p.DM->Query6;
        q.run({{QStringLiteral("D"), benchjournal::firstControlDay}});
        int rows = 0;
        for (q.first(); !q.eof(); q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    });
}

// QR7 over the server's million decrees into a PDF, as on the table files: over the link, within a little
// of its rate over the server's own socket, when the walk's groups are large enough.
void BM_Server_DecreeRegisterToPdf(benchmark::State& state) {
    Program* p = serverProgram(state);
    if (!p) return;
    QTemporaryDir dir;
    for (auto _ : state) {
        const qint64 start = pg::Connection::allRoundTrips();
        TimedPdf pdf(dir.filePath(QStringLiteral("QR7.pdf")), QPageLayout::Landscape);
        runReport(*p->QR7, pdf, {runDay, true, {}});
        const double seconds = pdf.finish();
        state.SetIterationTime(seconds);
        state.counters["pages"] = pdf.pages();
        state.counters["pages_per_s"] = pdf.pages() / seconds;
        state.counters["round_trips"] = double(pg::Connection::allRoundTrips() - start);
    }
}

void serverLinks(benchmark::internal::Benchmark* b) {
    b->ArgName("link_ms")->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Server_StartUp)->Apply(serverLinks)->Iterations(5);
BENCHMARK(BM_Server_NextRecord)->Apply(serverLinks)->Iterations(50);
BENCHMARK(BM_Server_QuickSearchKey)->Apply(serverLinks)->Iterations(50);
BENCHMARK(BM_Server_SaveChange)->Apply(serverLinks)->Iterations(20);
BENCHMARK(BM_Server_NewRecord)->Apply(serverLinks)->Iterations(20);
BENCHMARK(BM_Server_RegisterFirstPage)->Apply(serverLinks)->Iterations(3);
BENCHMARK(BM_Server_ControlQuery)->Apply(serverLinks)->Iterations(10);
BENCHMARK(BM_Server_DecreeRegisterToPdf)
    ->Apply(serverLinks)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The clerk's path to a printed register: "Реестр" on the decree page, the preview run to its end, then
// "Печать" in the preview to a PDF file, and the preview closed. Times the preview's run, the print and
// the whole path.
void BM_DecreeRegisterPreviewThenPrint(benchmark::State& state) {
    const int records = int(state.range(0));
    Program& p = program(records, state.range(1) != 0);
    QTemporaryDir dir;
    for (auto _ : state) {
        p.DM->Table3.first();
        p.QR7->printChoices = {};
        p.QR7->printChoices.outputFile = dir.filePath(QStringLiteral("QR7.pdf"));
        QElapsedTimer clock;
        double previewS = -1, printS = -1;
        int pages = 0;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* preview = qobject_cast<PreviewWindow*>(w);
                if (!preview || !preview->isVisible()) continue;
                QAction* print = preview->command(QStringLiteral("Print"));
                if (!print->isEnabled()) continue; // the run has not ended yet
                watch.stop();
                previewS = double(clock.nsecsElapsed()) / 1e9;
                pages = preview->pages().pageCount();
                print->trigger();
                printS = double(clock.nsecsElapsed()) / 1e9 - previewS;
                preview->close();
            }
        });
        watch.start();
        clock.start();
        p.Form1->DecreePage->BitBtn2->click();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (printS < 0) state.SkipWithError("the preview was not printed");
        state.SetIterationTime(seconds);
        state.counters["pages"] = pages;
        state.counters["preview_s"] = previewS;
        state.counters["print_s"] = printS;
        state.counters["pdf_mb"] = double(QFileInfo(p.QR7->printChoices.outputFile).size()) / 1e6;
    }
}
BENCHMARK(BM_DecreeRegisterPreviewThenPrint)
    ->ArgNames({"decrees", "table_window"})
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    programs().clear();
    return 0;
}
