// The report run: pagination, the empty dataset, the band taller than a page, page elements, datasets
// moved or left alone, and the text boxes of labels and fields.

#include "GlyphText.h"
#include "MemoryDataset.h"
#include "PageCodec.h"
#include "PageFixtures.h"
#include "PageQuery.h"
#include "ReportRun.h"
#include "ReportTemplate.h"
#include "TextMeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace report;

namespace {

// Counts a page's records by the texts that read as integers, since each test row prints its
// number through the "Nom" field. Titles and other words are passed over. The numbers are appended
// to `order` in drawing order across all pages, and the list is not cleared first, so callers hand
// in an empty one.
QList<int> recordsPerPage(const std::vector<Page>& pages, QStringList* order) {
    QList<int> counts;
    for (const Page& p : pages) {
        int n = 0;
        for (const QString& t : texts(p)) {
            bool number = false;
            // toInt() gives 0 for a text that is no number, so only the flag tells a title from a
            // real number.
            t.toInt(&number);
            if (number) {
                ++n;
                *order << t;
            }
        }
        // A page without numbers still adds a 0, which keeps the list in step with the page index.
        counts << n;
    }
    return counts;
}

// The white box of a band is the first operation the band draws, as wide as the printable width.
QList<QRect> bandBoxes(const Page& page, Units width) {
    // Labels and fields draw white boxes too, so the kind alone does not mark a band; the exact
    // match of the width in whole units does. An element as wide as the printable width would be
    // counted as a band.
    QList<QRect> out;
    for (const auto& op : page.ops)
        if (op.kind == OpKind::WhiteBox && op.box.width() == width) out << op.box;
    return out;
}

// The page of a decree register of one record whose summary is `memo`, in the register's summary box.
VectorPages summaryPages(const QString& memo) {
    // The dataset and the template live only as long as this call, while the callers go on to draw
    // and measure the returned pages after both are gone.
    MemoryDataset ds(QStringLiteral("Table3"), journalFields(),
                     {{QStringLiteral("1"), QDate(2026, 1, 1), memo}});
    ds.open();
    ReportTemplate t(QStringLiteral("QR7"));
    t.dataset = &ds;
    t.pageSetup.orientation = QPageLayout::Landscape;
    t.detail = band(QStringLiteral("QRBand2"), BandKind::Detail, 10.6,
                    {fieldRichText(QStringLiteral("QRDBRichText1"), &ds, QStringLiteral("Fabula"), 91.0, 0.0,
                                   135.7, 10.8, arial(6))});
    return runPages(t);
}

} // namespace

// Each test builds its own dataset and template, runs the report into collected pages and compares
// the drawing operations, so no state passes from one test to the next. Band positions count from
// margins of 10 mm, which is why an element at 2.1 mm is expected at 12.1 mm on the sheet. Where a
// test indexes operations directly, it relies on the order in which the run draws them: a band's
// white box, then its elements, and the page elements at the end.
class TestReportRun : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before the other slots and skips them all if it fails. The expected widths
    // and line counts hold only for the metrics of the right fonts, so without them the failures
    // would say nothing about the run.
    void initTestCase() {
        if (!haveReportFonts())
            QFAIL(qPrintable(QStringLiteral("no face draws %1 (fonts-liberation2)")
                                 .arg(fontfaces::missingFaces().join(QStringLiteral(", ")))));
    }

    // A title height of 0 stands for a report without a title band. The numbers in perPage add up
    // to the records of their row.
    void pagination_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("titleMm");
        QTest::addColumn<double>("detailMm");
        QTest::addColumn<int>("records");
        // Later pages carry no title and hold more: 277.0 / 10 gives 27 bands, so 60 records fall
        // as 25 + 27 + 8.
        QTest::addColumn<QList<int>>("perPage");
        // Portrait: 277.0 mm printable; 250.8 mm under the title hold 25 bands of 10 mm.
        QTest::newRow("portrait with title") << false << 26.2 << 10.0 << 60 << QList<int>{25, 27, 8};
        // A band exactly as high as the space left still fits: ten bands of 27.7 mm fill 277.0 mm.
        QTest::newRow("exact fit") << false << 0.0 << 27.7 << 21 << QList<int>{10, 10, 1};
        // Landscape: 190.0 mm printable; 163.8 mm under the title hold 12 bands of 12.7 mm.
        QTest::newRow("landscape register") << true << 26.2 << 12.7 << 30 << QList<int>{12, 14, 4};
        // A single record must not leave an empty second page behind.
        QTest::newRow("one record") << true << 26.2 << 10.6 << 1 << QList<int>{1};
    }
    void pagination() {
        QFETCH(bool, landscape);
        QFETCH(double, titleMm);
        QFETCH(double, detailMm);
        QFETCH(int, records);
        QFETCH(QList<int>, perPage);
        // The template keeps a plain pointer to the dataset, so the dataset is declared first and
        // outlives it.
        MemoryDataset ds(QStringLiteral("Table3"), journalFields(), numberedRows(records));
        ds.open();
        ReportTemplate t(QStringLiteral("QR7"));
        t.dataset = &ds;
        if (landscape) t.pageSetup.orientation = QPageLayout::Landscape;
        if (titleMm > 0)
            t.title = band(QStringLiteral("QRBand1"), BandKind::Title, titleMm,
                           {label(QStringLiteral("QRLabel1"), QStringLiteral("ЖУРНАЛ"), 127.0, 0.0, 24.1, 6.6,
                                  arial(16, Bold))});
        t.detail =
            band(QStringLiteral("QRBand2"), BandKind::Detail, detailMm,
                 {fieldText(QStringLiteral("QRDBText1"), &ds, QStringLiteral("Nom"), 2.1, 0.0, 5.8, 4.5)});
        CollectedPages out;
        // The last member is the callback that may cancel the run; left empty, the run goes to its
        // end.
        QCOMPARE(runReport(t, out, {QDate(2026, 12, 22), false, {}}), RunResult::Finished);

        QStringList order;
        // This call also fills `order`, so it has to come before the comparison of the order
        // below.
        QCOMPARE(recordsPerPage(out.pages, &order), perPage);
        QStringList expected;
        // The counts alone would not show a record lost, repeated or swapped at a page break; the
        // full sequence 1 to `records` does.
        for (int i = 1; i <= records; ++i)
            expected << QString::number(i);
        QCOMPARE(order, expected);
        for (size_t p = 0; p < out.pages.size(); ++p) {
            // The width comes from the page setup because it differs between portrait and
            // landscape, and a fixed 190.0 mm would find no bands on a landscape page.
            const QList<QRect> boxes = bandBoxes(out.pages[p], t.pageSetup.printableWidth());
            QVERIFY(!boxes.isEmpty());
            QCOMPARE(boxes.front().top(), mm(10.0)); // every page begins at the top margin
            // y() + height() is used because QRect::bottom() is one unit less. The limits are the
            // sheet height less the 10 mm margin: 210 - 10 and 297 - 10. In the exact fit row 10 +
            // 277.0 meets 287.0, so equality has to pass.
            QVERIFY(boxes.back().y() + boxes.back().height() <= mm(landscape ? 200.0 : 287.0));
            QCOMPARE(out.pages[p].width, mm(landscape ? 297.0 : 210.0));
        }
        // The title band is on page 1 only.
        QCOMPARE(findText(out.pages[0], QStringLiteral("ЖУРНАЛ")) != nullptr, titleMm > 0);
        // Starts from the second page, and holds as well for the rows that have no title at all.
        for (size_t p = 1; p < out.pages.size(); ++p)
            QVERIFY(!findText(out.pages[p], QStringLiteral("ЖУРНАЛ")));
        // The cursor stays on the last record.
        QCOMPARE(ds.fieldByName(QStringLiteral("Nom")).asString(), QString::number(records));
        // Being at the end and standing on the last record go together here: eof() is true while
        // the fields still give the last record's values.
        QVERIFY(ds.eof());
    }

    // A report whose dataset is open but has no records still prints its title and one detail
    // band, as a blank form.
    void emptyDatasetPrintsOneBand() {
        MemoryDataset ds(QStringLiteral("Query1"), journalFields());
        ds.open();
        // This dataset does have records, and its field must come out empty too: what blanks the
        // fields is the report's own dataset being empty, not the dataset a field belongs to.
        MemoryDataset other(QStringLiteral("Table2"), journalFields(), numberedRows(3));
        other.open();
        ReportTemplate t(QStringLiteral("QR10"));
        t.dataset = &ds;
        t.title =
            band(QStringLiteral("QRBand1"), BandKind::Title, 26.2,
                 {label(QStringLiteral("QRLabel1"), QStringLiteral("Документы"), 10.0, 0.0, 20.0, 5.0)});
        t.detail = band(
            QStringLiteral("QRBand2"), BandKind::Detail, 10.6,
            {fieldText(QStringLiteral("QRDBText1"), &ds, QStringLiteral("Nom"), 2.1, 0.0, 5.8, 4.5),
             label(QStringLiteral("QRLabel2"), QStringLiteral("строка"), 30.0, 0.0, 10.0, 4.5),
             fieldText(QStringLiteral("QRDBText2"), &other, QStringLiteral("Nom"), 50.0, 0.0, 5.8, 4.5)});
        CollectedPages out;
        runReport(t, out, {QDate(2026, 12, 22), false, {}});
        // The title and the single band share one page, and the end of the empty dataset adds no
        // other.
        QCOMPARE(out.pages.size(), size_t(1));
        // Title and one detail band; every field element empty, labels as they are.
        QCOMPARE(texts(out.pages[0]), (QStringList{QStringLiteral("Документы"), QStringLiteral("строка")}));
        const QList<QRect> boxes = bandBoxes(out.pages[0], mm(190.0));
        QCOMPARE(boxes.size(), 2);
        // The detail band follows directly under the title: 10.0 of margin + 26.2 of title = 36.2
        // mm.
        QCOMPARE(boxes[1], QRect(mm(10.0), mm(36.2), mm(190.0), mm(10.6)));
    }

    // Zero records means that the template gets no dataset at all, which is a different case from
    // an empty one.
    void tallBandRunsIntoMargin_data() {
        QTest::addColumn<int>("records");
        QTest::newRow("without dataset") << 0;
        QTest::newRow("two records of a tall band") << 2;
    }
    // A band of 278.1 mm is higher than the 277.0 mm of printable height, so no page could hold it
    // whole; breaking before it would only leave pages blank.
    void tallBandRunsIntoMargin() {
        QFETCH(int, records);
        MemoryDataset ds(QStringLiteral("Table2"), journalFields(), numberedRows(records));
        ds.open();
        ReportTemplate t(QStringLiteral("QR4"));
        if (records) t.dataset = &ds;
        t.detail = band(QStringLiteral("QRBand2"), BandKind::Detail, 278.1,
                        {rectangle(QStringLiteral("QRShape3"), 2.1, 2.1, 87.0, 137.8)});
        CollectedPages out;
        runReport(t, out, {QDate(2026, 12, 22), false, {}});
        QCOMPARE(out.pages.size(), size_t(1));
        const QList<QRect> boxes = bandBoxes(out.pages[0], mm(190.0));
        // Without a dataset the detail band is printed once, hence at least one box.
        QCOMPARE(boxes.size(), std::max(1, records));
        // From the top margin, 1.1 mm into the bottom margin; a taller band never breaks the page, so a
        // second one follows where the print position stands.
        QCOMPARE(boxes[0], QRect(mm(10.0), mm(10.0), mm(190.0), mm(278.1)));
        // The band ends at 10.0 + 278.1 = 288.1 mm, while the printable area ends at 287.0 mm.
        QCOMPARE(boxes[0].y() + boxes[0].height() - mm(297.0 - 10.0), mm(1.1));
        // The second band starts where the first ended, already below the printable area, and
        // still on page 1.
        if (records == 2) QCOMPARE(boxes[1].y(), mm(288.1));
        // Operation 0 is the band's white box, so the first element's drawing is operation 1.
        const PageOp& rect = out.pages[0].ops[1];
        QCOMPARE(rect.kind, OpKind::Rectangle);
        QCOMPARE(rect.box, QRect(mm(12.1), mm(12.1), mm(87.0), mm(137.8)));
    }

    void pageElementsOnEveryPage() {
        // 39 records are three full pages of 13 (277.0 / 20 = 13.85), so the last page is as full
        // as the others and no fourth one may follow.
        MemoryDataset ds(QStringLiteral("Table6"), journalFields(), numberedRows(39));
        ds.open();
        ReportTemplate t(QStringLiteral("QR12"));
        t.dataset = &ds;
        t.detail =
            band(QStringLiteral("QRBand2"), BandKind::Detail, 20.0,
                 {fieldText(QStringLiteral("QRDBText1"), &ds, QStringLiteral("Nom"), 0.0, 0.0, 5.0, 4.5)});
        // Page elements are placed from the corner of the sheet, without the margins that are
        // added to a band's elements.
        t.pageElements = {
            rectangle(QStringLiteral("QRShape13"), 108.0, 12.7, 87.0, 137.8),
            label(QStringLiteral("QRLabel3"), QStringLiteral("КАРТОЧКА"), 122.8, 21.2, 57.9, 6.6),
            vLine(QStringLiteral("QRShape2"), 92.6, 0.0, 2.4, 277.5, LineStyle::Dotted)};
        CollectedPages out;
        runReport(t, out, {QDate(2026, 12, 22), false, {}});
        QCOMPARE(out.pages.size(), size_t(3)); // 13 bands of 20 mm on a page
        for (const Page& p : out.pages) {
            const auto n = p.ops.size();
            // The indexes below count back from the end and need at least four operations. Three
            // elements make four of them, because the label draws a white box before its text;
            // that box, at n - 3, is not compared.
            QVERIFY(n >= 4);
            // Drawn last, when the page is finished, at sheet positions: rectangle, its label, the line.
            QCOMPARE(p.ops[n - 4].kind, OpKind::Rectangle);
            QCOMPARE(p.ops[n - 4].box, QRect(mm(108.0), mm(12.7), mm(87.0), mm(137.8)));
            QCOMPARE(p.ops[n - 2].kind, OpKind::Text);
            QCOMPARE(p.ops[n - 2].text, QStringLiteral("КАРТОЧКА"));
            QCOMPARE(p.ops[n - 2].box.topLeft(), QPoint(mm(122.8), mm(21.2)));
            QCOMPARE(p.ops[n - 1].kind, OpKind::Line);
            QCOMPARE(p.ops[n - 1].lineStyle, LineStyle::Dotted);
            // The line runs down the middle of its element: 92.6 + 2.4 / 2 = 93.8 mm, with a box
            // of no width.
            QCOMPARE(p.ops[n - 1].box, QRect(mm(93.8), 0, 0, mm(277.5)));
        }
    }

    // A template without a dataset prints the current record of whatever its fields point to. The
    // user may be in the middle of an edit, so the run may neither move the cursor nor end the
    // edit.
    void noDatasetLeavesCursors() {
        MemoryDataset ds(QStringLiteral("Table2"), journalFields(), numberedRows(5));
        ds.open();
        ds.next();
        ds.next(); // on record 3
        ds.edit();
        ds.fieldByName(QStringLiteral("Fabula")).setValue(QStringLiteral("набрано, не сохранено"));
        // Taken after the test's own moves and edit, so that a difference later can come only from
        // the run.
        const int reads = ds.reads;
        ReportTemplate t(QStringLiteral("QR4"));
        t.detail =
            band(QStringLiteral("QRBand2"), BandKind::Detail, 30.0,
                 {fieldText(QStringLiteral("QRDBText1"), &ds, QStringLiteral("Nom"), 0.0, 0.0, 5.0, 4.5),
                  fieldText(QStringLiteral("QRDBText2"), &ds, QStringLiteral("Fabula"), 0.0, 5.0, 5.0, 4.5),
                  fieldText(QStringLiteral("QRDBText3"), &ds, QStringLiteral("Date"), 0.0, 10.0, 5.0, 4.5),
                  fieldText(QStringLiteral("QRDBText4"), &ds, QStringLiteral("Nope"), 0.0, 15.0, 5.0, 4.5),
                  systemDate(QStringLiteral("QRSysData1"), 50.0, 0.0, 17.2, 4.5)});
        CollectedPages out;
        runReport(t, out, {QDate(2026, 12, 22), false, {}});
        QCOMPARE(out.pages.size(), size_t(1));
        // Four texts come from five elements: the field named "Nope" draws nothing and does not
        // stop the run. The typed but unsaved value is printed, and the system date is the one
        // handed to the run, not the clock's.
        QCOMPARE(texts(out.pages[0]),
                 (QStringList{QStringLiteral("3"), QStringLiteral("набрано, не сохранено"),
                              QStringLiteral("03.01.2026"), QStringLiteral("22.12.2026")}));
        QCOMPARE(ds.reads, reads);
        // Still in Edit: the run has neither saved nor dropped what was typed.
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QCOMPARE(ds.fieldByName(QStringLiteral("Nom")).asString(), QStringLiteral("3"));
    }

    // Auto-size: the box takes the width of its text and at least one line's height. Expected widths are
    // from the fonts' own tables: a digit is 1139/2048 em in Liberation Sans, 1024/2048 em in Liberation
    // Serif; a line of Liberation Sans is 1.1172 em (ascender 1854, descender 434).
    void autoSize_data() {
        // heightMm is the height given to the label, boxHeightMm the height its box must end up
        // with. Example: ten digits in 10 pt (3.528 mm) are 10 x 1139 / 2048 x 3.528 = 19.62 mm,
        // within the test's tolerance of the figure in the row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReportFont>("font");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("boxHeightMm");
        QTest::newRow("widens") << QStringLiteral("0000000000") << arial(10) << 4.5 << 19.632 << 4.5;
        QTest::newRow("narrows") << QStringLiteral("00") << arial(10) << 4.5 << 3.926 << 4.5;
        // The label is only 1.0 mm high, so the line height takes over: 1.1172 x 3.528 = 3.94 mm.
        QTest::newRow("one line high at least")
            << QStringLiteral("0000") << arial(10) << 1.0 << 7.853 << 3.944;
        QTest::newRow("serif 12") << QStringLiteral("0000000000") << times(12) << 5.3 << 21.15 << 5.3;
        // Four digits make the widest of the three lines, so the width equals that of the
        // four-digit row above; 12.0 mm hold all three lines and the height stays.
        QTest::newRow("widest line") << QStringLiteral("00\n0000\n0") << arial(10) << 12.0 << 7.853 << 12.0;
    }
    void autoSize() {
        QFETCH(QString, text);
        QFETCH(ReportFont, font);
        QFETCH(double, heightMm);
        QFETCH(double, widthMm);
        QFETCH(double, boxHeightMm);
        ReportTemplate t(QStringLiteral("QR2"));
        // The given width of 5.0 mm matches none of the expected ones, so a box that kept it would
        // fail in each row.
        t.detail = band(QStringLiteral("QRBand1"), BandKind::Detail, 50.0,
                        {label(QStringLiteral("QRLabel1"), text, 20.0, 3.0, 5.0, heightMm, font)});
        CollectedPages out;
        runReport(t, out, {QDate(2026, 12, 22), false, {}});
        const Page& p = out.pages.at(0);
        const PageOp& box = p.ops.at(1);
        QCOMPARE(box.kind, OpKind::WhiteBox);
        QCOMPARE(box.box.topLeft(), QPoint(mm(30.0), mm(13.0))); // keeps its Left and Top
        // Glyph widths are rounded on their way to page units, so the sizes are compared with a
        // tolerance, whereas the position must match exactly.
        QVERIFY2(std::abs(toMm(box.box.width()) - widthMm) < 0.02,
                 qPrintable(QString::number(toMm(box.box.width()))));
        QVERIFY2(std::abs(toMm(box.box.height()) - boxHeightMm) < 0.02,
                 qPrintable(QString::number(toMm(box.box.height()))));
    }

    void linesCutAtBoxHeight_data() {
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<QStringList>("lines");
        // Four lines need 4 x 3.95 = 15.8 mm. That height must hold them all, and 0.1 mm less
        // drops the last one whole instead of cutting through it; in 9.0 mm two lines take 7.9 and
        // a third would need 11.85.
        const QStringList all{QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в"),
                              QStringLiteral("г")};
        // Arial 10 lines are 3.95 mm apart.
        QTest::newRow("first line always") << 1.0 << all.mid(0, 1);
        QTest::newRow("two fit in 9 mm") << 9.0 << all.mid(0, 2);
        QTest::newRow("three in 15.7 mm") << 15.7 << all.mid(0, 3);
        QTest::newRow("all four in 15.8 mm") << 15.8 << all;
    }
    void linesCutAtBoxHeight() {
        QFETCH(double, heightMm);
        QFETCH(QStringList, lines);
        // The memo mixes the three kinds of line end, and each must make one break. Taking "\r\n"
        // as two would put an empty line after the first and push the second line down.
        MemoryDataset ds(QStringLiteral("Table2"), journalFields(),
                         {{QStringLiteral("1"), QDate(), QStringLiteral("а\r\nб\nв\rг")}});
        ds.open();
        ReportTemplate t(QStringLiteral("QR6"));
        t.dataset = &ds;
        t.detail = band(QStringLiteral("QRBand2"), BandKind::Detail, 20.0,
                        {fieldText(QStringLiteral("QRDBText5"), &ds, QStringLiteral("Fabula"), 0.0, 0.0, 50.0,
                                   heightMm)});
        CollectedPages out;
        runReport(t, out, {QDate(2026, 12, 22), false, {}});
        QCOMPARE(texts(out.pages.at(0)), lines);
        const PageOp* first = findText(out.pages[0], lines.front());
        QCOMPARE(first->box.top(), mm(10.0));
        // The second line must start right where the first one's box ends, which also shows that
        // no empty line came between them.
        if (lines.size() > 1)
            QCOMPARE(findText(out.pages[0], lines[1])->box.top(), mm(10.0) + first->box.height());
    }

    void whiteBoxesInDrawingOrder() {
        ReportTemplate t(QStringLiteral("QR12"));
        // The rows are listed against the drawing order on purpose, so that only setDrawingOrder()
        // can bring the long text to the front.
        std::vector<Element> rows{
            label(QStringLiteral("QRLabel2"), QStringLiteral("второй"), 10.0, 0.0, 5.0, 4.5),
            label(QStringLiteral("QRLabel1"), QStringLiteral("очень длинное значение"), 0.0, 0.0, 5.0, 4.5)};
        // Has to come before band(), which is given the rows in the order they then have.
        setDrawingOrder(rows, {QStringLiteral("QRLabel1"), QStringLiteral("QRLabel2")});
        t.detail = band(QStringLiteral("QRBand2"), BandKind::Detail, 10.0, rows);
        CollectedPages out;
        runReport(t, out, {QDate(2026, 12, 22), false, {}});
        const Page& p = out.pages.at(0);
        const PageOp* longText = findText(p, QStringLiteral("очень длинное значение"));
        const PageOp* second = findText(p, QStringLiteral("второй"));
        // Both pointers go into the same list of operations, so comparing them compares the order
        // of drawing.
        QVERIFY(longText && second && longText < second);
        // The later element's white box comes after the earlier text and overlaps it.
        const PageOp* box = before(p, second);
        QCOMPARE(box->kind, OpKind::WhiteBox);
        QVERIFY(box > longText);
        // The long label is given 5 mm but grows with its text past 10 mm, where the second label
        // starts, so the second one's white box covers part of it.
        QVERIFY(box->box.intersects(longText->box));
    }

    // Two runs over the same dataset: the first leaves the cursor at the end, so the second one
    // also shows that a run starts again from the first record.
    void progressAndCancel() {
        MemoryDataset ds(QStringLiteral("Table3"), journalFields(), numberedRows(200));
        ds.open();
        ReportTemplate t(QStringLiteral("QR7"));
        t.dataset = &ds;
        // The total by which the run turns the records done into a percentage.
        t.recordCount = [] { return qint64(200); };
        t.detail =
            band(QStringLiteral("QRBand2"), BandKind::Detail, 10.0,
                 {fieldText(QStringLiteral("QRDBText1"), &ds, QStringLiteral("Nom"), 0.0, 0.0, 5.0, 4.5)});
        CollectedPages out;
        QCOMPARE(runReport(t, out, {QDate(2026, 12, 22), true, {}}), RunResult::Finished);
        // Equal neighbours are allowed, since 200 records share about a hundred percent values;
        // only a step back fails.
        QVERIFY(std::is_sorted(out.progressSeen.begin(), out.progressSeen.end()));
        QCOMPARE(out.progressSeen.front(), 0);
        QCOMPARE(out.progressSeen.back(), 100);
        QVERIFY(!t.running());

        int asked = 0;
        CollectedPages cut;
        bool runningInside = false;
        // Notes whether the template counts as running while the run asks, then says yes on the
        // 60th call only.
        const auto cancelAt60 = [&] {
            runningInside = t.running();
            return ++asked == 60;
        };
        QCOMPARE(runReport(t, cut, {QDate(2026, 12, 22), true, cancelAt60}), RunResult::Cancelled);
        QVERIFY(runningInside);
        QVERIFY(!t.running());
        QCOMPARE(cut.pages.size(), size_t(2)); // 27 bands a page; the third page is never finished
        // At the 60th question 60 records are done and the cursor is already on the next. They
        // make 27 + 27 on the two finished pages and six on the page that is dropped.
        QCOMPARE(ds.fieldByName(QStringLiteral("Nom")).asString(), QStringLiteral("61"));
    }

    // Text lines read back from the spool or a file are shaped again, once for all the pages a printer or
    // the preview draws: the same text in another font, size or style is shaped for that font, and every
    // page looks as the run drew it, whether its lines were shaped before or not.
    void linesReadBackDrawAsTheRunDrew_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("number and date") << QStringLiteral("1234/5-р 31.12.2026");
        QTest::newRow("kerned pairs") << QStringLiteral("AVATAR Type Yo");
        QTest::newRow("Cyrillic") << QStringLiteral("№ 17 О выделении средств ёЁ");
        QTest::newRow("ligatures and marks") << QStringLiteral("fi ffl Й\u0306");
    }
    void linesReadBackDrawAsTheRunDrew() {
        QFETCH(QString, text);
        // The five labels hold the same text, so the text alone cannot identify a shaped line. The
        // first and the last also share their font, which lets one line serve both within a page.
        ReportTemplate t(QStringLiteral("QR2"));
        t.detail = band(QStringLiteral("QRBand1"), BandKind::Detail, 60.0,
                        {label(QStringLiteral("QRLabel1"), text, 20.0, 3.0, 5.0, 4.5, arial(10)),
                         label(QStringLiteral("QRLabel2"), text, 20.0, 13.0, 5.0, 4.5, times(12, Bold)),
                         label(QStringLiteral("QRLabel3"), text, 20.0, 23.0, 5.0, 4.5, arial(10, Italic)),
                         label(QStringLiteral("QRLabel4"), text, 20.0, 33.0, 5.0, 4.5, arial(8, Underline)),
                         label(QStringLiteral("QRLabel5"), text, 20.0, 43.0, 5.0, 4.5, arial(10))});
        const VectorPages made = runPages(t);
        QCOMPARE(made.pages.size(), size_t(1));
        const QImage drawn = renderPage(made.pages[0], 200);
        // The first pass fills it and the two later passes draw from what it holds, so both ways
        // are compared with the run's own drawing.
        TextMeasure shapes; // kept from page to page
        for (int page = 0; page < 3; ++page) {
            const Page readBack = decodePage(encodePage(made.pages[0]));
            // Makes sure the page read back carries no shaped lines of the run; otherwise the
            // comparison would not test shaping again at all.
            QVERIFY(std::none_of(readBack.ops.begin(), readBack.ops.end(),
                                 [](const PageOp& op) { return bool(op.prepared.line); }));
            QCOMPARE(renderPage(readBack, 200, &shapes), drawn);
        }
        // Two blank images would also be equal, so the drawing must differ from an empty page of
        // the same size.
        QVERIFY(drawn != renderPage(Page{made.pages[0].width, made.pages[0].height, {}, {}}, 200));
    }

    // A page drawn straight from the run draws the document the run laid out; a page read back from the
    // spool lays its memo out again, and one saved by the first version (which kept the document's HTML)
    // lays out that HTML. All look the same.
    void richTextFromTheRunDrawsAsReadBack_data() {
        // The formatted row changes face, size, weight, slant and paragraph indents within one
        // memo, and the long one holds more words than its box has room for, so what falls outside
        // must also be treated alike.
        QTest::addColumn<QString>("memo");
        QTest::newRow("plain") << QStringLiteral("О выделении средств на ремонт дороги");
        QTest::newRow("formatted") << QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset204 Times New "
            "Roman;}}\\f0\\fs20 \\b \\'ce \\'f0\\'e5\\'ec\\b0  \\f1\\fs28 \\i \\'e4\\'ee\\'f0\\i0\\par "
            "\\li400\\fi-150 second\\par}");
        QTest::newRow("longer than its box") << QStringLiteral("слово ").repeated(120);
    }
    void richTextFromTheRunDrawsAsReadBack() {
        QFETCH(QString, memo);
        const VectorPages pages = summaryPages(memo);
        QCOMPARE(pages.pages.size(), size_t(1));
        const Page& made = pages.pages[0];
        const auto rich = std::find_if(made.ops.begin(), made.ops.end(),
                                       [](const PageOp& op) { return op.kind == OpKind::RichText; });
        QVERIFY(rich != made.ops.end());
        // Without the run's own document the first drawing would take the same path as the page
        // read back, and the comparison would prove nothing.
        QVERIFY(rich->prepared.document);
        const Page readBack = decodePage(encodePage(made));
        // Comes before the images, so that a loss in the stored data is reported as such and not
        // just as a different picture.
        QCOMPARE(readBack, made);
        const QImage drawn = renderPage(made, 200), redrawn = renderPage(readBack, 200);
        QCOMPARE(drawn, redrawn);
        // Copied from the page read back, not from the run's page: a copy of the latter would
        // still carry the laid-out document beside the changed text.
        Page firstVersion = readBack;
        for (PageOp& op : firstVersion.ops)
            if (op.kind == OpKind::RichText) op.text = rich->prepared.document->toHtml();
        QCOMPARE(renderPage(firstVersion, 200), drawn);
        QVERIFY(drawn != renderPage(Page{made.width, made.height, {}, {}}, 200));
    }

    // A summary's text is as large as its points say, in the unit the run lays it out in: its line as wide
    // and as high above the baseline as the same text in a plain text element of that font.
    void richTextSizedByItsPoints_data() {
        // RTF gives sizes in half points: \fs20 is 10 pt, \fs28 is 14 pt and \fs15 is 7.5 pt, a
        // size that is lost if it is rounded to whole points.
        QTest::addColumn<QString>("memo");
        QTest::addColumn<ReportFont>("font");
        QTest::addColumn<QString>("text");
        // The opening group is left unclosed here; each row ends with the brace that closes it.
        const char* fonts =
            "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset204 Times New "
            "Roman;}}";
        QTest::newRow("Arial 10") << QString::fromLatin1(fonts) + QStringLiteral("\\f0\\fs20 Order 17\\par}")
                                  << arial(10) << QStringLiteral("Order 17");
        QTest::newRow("Times 14 bold")
            << QString::fromLatin1(fonts) + QStringLiteral("\\f1\\fs28\\b Decree\\par}") << times(14, Bold)
            << QStringLiteral("Decree");
        QTest::newRow("Arial 7.5") << QString::fromLatin1(fonts) + QStringLiteral("\\f0\\fs15 1 2 3\\par}")
                                   << arial(7.5) << QStringLiteral("1 2 3");
    }
    void richTextSizedByItsPoints() {
        QFETCH(QString, memo);
        QFETCH(ReportFont, font);
        QFETCH(QString, text);
        const VectorPages pages = summaryPages(memo);
        QCOMPARE(pages.pages.size(), size_t(1));
        const auto& ops = pages.pages[0].ops;
        const auto rich = std::find_if(ops.begin(), ops.end(),
                                       [](const PageOp& op) { return op.kind == OpKind::RichText; });
        QVERIFY(rich != ops.end() && rich->prepared.document);
        QTextDocument& doc = *rich->prepared.document;
        // Called for its effect, not its result: the layout is made on demand, and until something
        // asks for it the block has no lines and lineAt(0) would be invalid.
        doc.documentLayout()->documentSize(); // laid out
        // The texts are short enough for the 135.7 mm box, so the first line of the first block
        // holds the whole text.
        const QTextLine line = doc.begin().layout()->lineAt(0);
        QVERIFY(line.isValid());
        // The plain text goes through the same page font as text elements do, so both sides are in
        // the same unit and need no conversion.
        const ShapedLine plain = shapeLine(toQFont(pageFont(font)), text);
        // naturalTextWidth() is the width the text takes up; width() would give the room the line
        // was offered.
        QCOMPARE(line.naturalTextWidth(), plain.width);
        QCOMPARE(line.ascent(), plain.ascent);
    }
};

// Supplies the application object that fonts, text documents and painting need before any test
// runs.
QTEST_MAIN(TestReportRun)
#include "tst_report_run.moc"
