// The journal registers: every element of their title and detail bands as their tables give them,
// drawn in their order on landscape pages; 15 decrees on page 1 and 17 on each later page, 12 and 14
// letters; the title on page 1 only; an empty journal as one page with an empty line; the order of the
// current index; the journal left on its last record; and "Реестр" settling the pending record first.

#include "ElementTable.h"
#include "PreviewDriver.h"
#include "ReportsFixture.h"

#include "Preview.h"

#include "DbError.h"
#include "ReportFont.h"
#include "TQR6.h"
#include "TQR7.h"

#include <QtTest>

using namespace report;

namespace {

// Decree register QR7, title band QRBand1.
const char* const decreeTitle = R"(
| `QRLabel1` | label | "ЖУРНАЛ" | 127.0 | 0.0 | 24.1 | 6.6 | Arial 16 bold | |
| `QRSysData1` | system value (date) | current date | 251.9 | 2.1 | 17.2 | 4.5 | report font | |
| `QRLabel2` | label | "регистрации постановлений,распоряжений  Губернатора, " | 86.8 | 6.3 | 113.2 | 5.3 | Arial 11 bold | no blank after the comma, two blanks before "Губернатора", one blank at the end |
| `QRLabel13` | label | "Главы администрации " | 116.4 | 10.6 | 45.5 | 5.0 | Arial 11 bold | one blank at the end |
| `QRShape1` | horizontal line | — | 2.1 | 16.9 | 275.4 | 2.4 | — | line at 18.1 mm |
| `QRLabel3` | label | "№" | 4.2 | 19.1 | 3.7 | 4.5 | | |
| `QRLabel4` | label | "Дата" | 12.7 | 19.1 | 7.1 | 4.5 | | |
| `QRLabel5` | label | "№ адм" | 25.4 | 19.1 | 9.8 | 4.5 | | |
| `QRLabel6` | label | "Дата адм" | 38.1 | 19.1 | 13.2 | 4.5 | | |
| `QRLabel8` | label | "Тип документа" | 59.3 | 19.1 | 20.4 | 4.5 | | |
| `QRLabel9` | label | "Краткое содержание" | 143.9 | 19.1 | 28.6 | 4.5 | | |
| `QRLabel10` | label | "Кому отписано" | 222.2 | 19.1 | 20.9 | 4.5 | | |
| `QRLabel12` | label | "Архив" | 245.5 | 19.1 | 9.0 | 4.5 | | |
| `QRLabel7` | label | "№ исх" | 266.7 | 19.1 | 9.3 | 4.5 | | |
| `QRShape2` | horizontal line | — | 2.1 | 23.3 | 275.4 | 2.4 | — | line at 24.5 mm |
)";

// Decree register QR7, detail band QRBand2 (fields of Table3).
const char* const decreeDetail = R"(
| `QRDBText1` | field text | `Nom` | 2.1 | 0.0 | 5.8 | 4.5 | | |
| `QRDBText2` | field text | `Date` | 10.6 | 0.0 | 6.1 | 4.5 | | |
| `QRDBText3` | field text | `Nom_a` | 25.4 | 0.0 | 9.0 | 4.5 | | |
| `QRDBText4` | field text | `Date_a` | 38.1 | 0.0 | 9.3 | 4.5 | | |
| `QRDBText6` | field text | `Tip` | 55.0 | 0.0 | 4.0 | 4.5 | | |
| `QRDBRichText1` | field rich text | `Fabula` | 91.0 | 0.0 | 135.7 | 10.8 | Arial 6 | the box (10.8 mm) reaches just below the band (10.6 mm) |
| `QRDBText7` | field text | `Isp` | 226.5 | 0.0 | 4.0 | 4.5 | | |
| `QRDBText9` | field text | `Arh` | 243.4 | 0.0 | 5.0 | 4.5 | | |
| `QRDBText5` | field text | `Nom_isx` | 268.8 | 0.0 | 11.1 | 4.5 | | |
| `QRShape3` | horizontal line | — | 2.1 | 8.5 | 275.4 | 2.4 | — | line at 9.7 mm, through the lowest part of the summary's box |
)";

// Letters register QR6, title band QRBand1.
const char* const lettersTitle = R"(
| `QRLabel1` | label | "ЖУРНАЛ" | 131.2 | 2.1 | 24.1 | 6.6 | Arial 16 bold | |
| `QRSysData1` | system value (date) | current date | 256.1 | 2.1 | 9.5 | 4.5 | report font | |
| `QRLabel2` | label | "регистрации писем, заявлений,жалоб граждан  " | 99.5 | 8.5 | 101.3 | 5.3 | Arial 12 bold | no blank after the second comma, two blanks at the end |
| `QRShape1` | horizontal line | — | 2.1 | 16.9 | 273.3 | 2.4 | — | line at 18.1 mm |
| `QRLabel3` | label | "№" | 4.2 | 19.1 | 3.7 | 4.5 | | |
| `QRLabel4` | label | "Дата" | 12.7 | 19.1 | 7.1 | 4.5 | | |
| `QRLabel5` | label | "№ адм" | 27.5 | 19.1 | 9.8 | 4.5 | | |
| `QRLabel6` | label | "Дата адм" | 40.2 | 19.1 | 13.2 | 4.5 | | |
| `QRLabel7` | label | "ФИО" | 65.6 | 19.1 | 6.9 | 4.5 | | |
| `QRLabel9` | label | "Краткое содержание" | 118.5 | 19.1 | 28.6 | 4.5 | | |
| `QRLabel10` | label | "Кому отписано" | 199.0 | 19.1 | 20.9 | 4.5 | | |
| `QRLabel11` | label | "Куратор" | 222.2 | 19.1 | 11.6 | 4.5 | | |
| `QRLabel12` | label | "Архив" | 243.4 | 19.1 | 9.0 | 4.5 | | |
| `QRLabel13` | label | "№ исх" | 260.4 | 19.1 | 9.3 | 4.5 | | |
| `QRShape2` | horizontal line | — | 2.1 | 23.3 | 273.3 | 2.4 | — | line at 24.5 mm |
)";

// Letters register QR6, detail band QRBand2 (fields of Table2).
const char* const lettersDetail = R"(
| `QRDBText1` | field text | `Nom` | 2.1 | 0.0 | 5.8 | 4.5 | | |
| `QRDBText2` | field text | `Date` | 10.6 | 0.0 | 6.1 | 4.5 | | |
| `QRDBText3` | field text | `Nom_a` | 27.5 | 0.0 | 9.0 | 4.5 | | |
| `QRDBText4` | field text | `Date_a` | 40.2 | 0.0 | 9.3 | 4.5 | | |
| `QRDBText5` | field text | `Zaiav` | 59.3 | 0.0 | 7.4 | 4.5 | | |
| `QRDBRichText1` | field rich text | `Fabula` | 95.2 | 0.0 | 101.9 | 10.8 | Arial 8 | |
| `QRDBText7` | field text | `Isp` | 199.0 | 0.0 | 4.0 | 4.5 | | |
| `QRDBText8` | field text | `Kurator` | 222.2 | 0.0 | 9.8 | 4.5 | | |
| `QRDBText9` | field text | `Arh` | 241.3 | 0.0 | 5.0 | 4.5 | | |
| `QRDBText10` | field text | `Nom_isx` | 262.5 | 0.0 | 11.1 | 4.5 | | |
| `QRShape3` | horizontal line | — | 2.1 | 10.6 | 273.3 | 2.4 | — | line at 11.8 mm, below the summary's box |
)";

// A blank font cell of the register tables.
const ReportFont blankFont = arial(8);

// What each register is made of, from its tables and drawing orders as written.
struct RegisterTables {
    QList<Row> title, detail; // in drawing order
    double detailHeight;
    QString dataset;

    explicit RegisterTables(bool decree) {
        if (decree) {
            title = inOrder(
                byName(parseRows(decreeTitle)),
                names("QRLabel1, QRLabel2, QRShape1, QRSysData1, QRLabel3, QRLabel4, QRLabel5, QRLabel6, "
                      "QRShape2, QRLabel8, QRLabel9, QRLabel10, QRLabel12, QRLabel13, QRLabel7"));
            detail = inOrder(
                byName(parseRows(decreeDetail)),
                names("QRDBText1, QRDBText2, QRDBText3, QRDBText4, QRDBText6, QRDBRichText1, QRDBText7, "
                      "QRDBText9, QRShape3, QRDBText5"));
            detailHeight = 10.6;
            dataset = QStringLiteral("Table3");
        } else {
            title = inOrder(
                byName(parseRows(lettersTitle)),
                names("QRLabel1, QRLabel2, QRShape1, QRSysData1, QRLabel3, QRLabel4, QRLabel5, QRLabel6, "
                      "QRShape2, QRLabel7, QRLabel9, QRLabel10, QRLabel11, QRLabel12, QRLabel13"));
            detail = inOrder(
                byName(parseRows(lettersDetail)),
                names("QRDBText1, QRDBText2, QRDBText3, QRDBText4, QRDBText5, QRDBRichText1, QRDBText7, "
                      "QRDBText8, QRDBText9, QRShape3, QRDBText10"));
            detailHeight = 12.7;
            dataset = QStringLiteral("Table2");
        }
    }
};

QString printed(const QVariantMap& record, const Row& r) {
    if (r.kind.startsWith(QStringLiteral("system value")))
        return runDay.toString(QStringLiteral("dd.MM.yyyy"));
    const QVariant v = record.value(r.field());
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

// A register template over a journal of its own.
struct Register {
    Journals journals;
    bool decree;
    std::unique_ptr<ReportTemplate> t;
    Table* journal;
    explicit Register(bool d)
        : decree(d)
        , t(d ? std::unique_ptr<ReportTemplate>(new TQR7(*journals.dm))
              : std::unique_ptr<ReportTemplate>(new TQR6(*journals.dm)))
        , journal(d ? &journals.dm->Table3 : &journals.dm->Table2) {}
    void fill(int records) {
        for (int i = 1; i <= records; ++i)
            addRecord(*journal, registerRecord(decree, i));
    }
    void preview() { report::previewReport(*t); }
};

// The detail bands of a page: their white areas across the printable width.
QList<QRect> detailBands(const Page& page, double heightMm) {
    QList<QRect> out;
    for (const PageOp& op : page.ops)
        if (op.kind == OpKind::WhiteBox && op.box.width() == mm(277.0) && op.box.height() == mm(heightMm))
            out << op.box;
    return out;
}

// The journal numbers printed, in drawing order.
QStringList journalNumbers(const Page& page) {
    static const QRegularExpression nom(QStringLiteral("^\\d{3}$"));
    QStringList out;
    for (const QString& t : texts(page))
        if (nom.match(t).hasMatch()) out << t;
    return out;
}

} // namespace

class TestRegisters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!haveFonts()) QFAIL("fonts Liberation Sans and Liberation Serif are missing (fonts-liberation2)");
    }
    void cleanup() { QVERIFY(!openPreview()); }

    void templateElements_data() {
        QTest::addColumn<bool>("decree");
        QTest::newRow("QR6, letters register") << false;
        QTest::newRow("QR7, decree register") << true;
    }
    void templateElements() {
        QFETCH(bool, decree);
        Register r(decree);
        const ReportTemplate& t = *r.t;
        const RegisterTables tables(decree);
        QCOMPARE(t.objectName(), QString(decree ? "QR7" : "QR6"));
        QCOMPARE(t.dataset, static_cast<Dataset*>(r.journal));
        QCOMPARE(t.pageSetup.orientation, QPageLayout::Landscape);
        QVERIFY(t.pageElements.empty());
        QVERIFY(t.title);
        QCOMPARE(t.title->name, QStringLiteral("QRBand1"));
        QCOMPARE(t.title->kind, BandKind::Title);
        QCOMPARE(t.title->height, mm(26.2));
        QCOMPARE(t.detail.name, QStringLiteral("QRBand2"));
        QCOMPARE(t.detail.kind, BandKind::Detail);
        QCOMPARE(t.detail.height, mm(tables.detailHeight));
        QCOMPARE(describeElements(t.title->elements, t.title->font.value_or(t.font)),
                 describeRows(tables.title, blankFont, tables.dataset));
        QCOMPARE(describeElements(t.detail.elements, t.detail.font.value_or(t.font)),
                 describeRows(tables.detail, blankFont, tables.dataset));
    }

    // Page 1: the title band at the top margin, then one detail band right under it; every element drawn
    // as its row says. An empty journal prints the title and one detail band with empty fields.
    void drawnBands_data() {
        QTest::addColumn<bool>("decree");
        QTest::addColumn<bool>("empty");
        QTest::newRow("QR6, one letter") << false << false;
        QTest::newRow("QR6, empty journal") << false << true;
        QTest::newRow("QR7, one decree") << true << false;
        QTest::newRow("QR7, empty journal") << true << true;
    }
    void drawnBands() {
        QFETCH(bool, decree);
        QFETCH(bool, empty);
        Register r(decree);
        const QVariantMap record = empty ? QVariantMap() : registerRecord(decree, 1);
        if (!empty) addRecord(*r.journal, record);
        const std::vector<Page> pages = run(*r.t);
        QCOMPARE(pages.size(), size_t(1));
        const Page& page = pages[0];
        QCOMPARE(QSize(page.width, page.height), QSize(mm(297.0), mm(210.0)));
        const RegisterTables tables(decree);
        const auto value = [&](const Row& row) { return printed(record, row); };

        Drawn drawn;
        QVERIFY(page.ops.size() > 2);
        QCOMPARE(page.ops[0].kind, OpKind::WhiteBox);
        QCOMPARE(page.ops[0].box, QRect(mm(10.0), mm(10.0), mm(277.0), mm(26.2)));
        qsizetype at = 1;
        walkOps(page, at, tables.title, QPoint(mm(10.0), mm(10.0)), blankFont, value, drawn);
        QCOMPARE(page.ops.value(at).kind, OpKind::WhiteBox);
        QCOMPARE(page.ops.value(at).box, QRect(mm(10.0), mm(36.2), mm(277.0), mm(tables.detailHeight)));
        ++at;
        walkOps(page, at, tables.detail, QPoint(mm(10.0), mm(36.2)), blankFont, value, drawn);
        QCOMPARE(drawn.actual, drawn.expected);
        QCOMPARE(at, page.ops.size());
    }

    // 190.0 mm of printable height: under the title 15 decree lines of 10.6 mm or 12 letter lines of
    // 12.7 mm, on later pages 17 or 14; later pages begin with records, without heading or captions.
    void recordsPerPage_data() {
        QTest::addColumn<bool>("decree");
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("QR7, 15 decrees fit on one page") << true << 15 << QList<int>{15};
        QTest::newRow("QR7, the 16th begins page 2") << true << 16 << QList<int>{15, 1};
        QTest::newRow("QR7, two full pages") << true << 32 << QList<int>{15, 17};
        QTest::newRow("QR7, the 33rd begins page 3") << true << 33 << QList<int>{15, 17, 1};
        QTest::newRow("QR6, 12 letters fit on one page") << false << 12 << QList<int>{12};
        QTest::newRow("QR6, 13 letters need two pages") << false << 13 << QList<int>{12, 1};
        QTest::newRow("QR6, the 27th begins page 3") << false << 27 << QList<int>{12, 14, 1};
    }
    void recordsPerPage() {
        QFETCH(bool, decree);
        QFETCH(int, records);
        QFETCH(QList<int>, perPage);
        Register r(decree);
        r.fill(records);
        r.journal->first();
        const std::vector<Page> pages = run(*r.t);
        const double height = RegisterTables(decree).detailHeight;

        QList<int> counts;
        QStringList order;
        for (const Page& p : pages) {
            counts << int(detailBands(p, height).size());
            order += journalNumbers(p);
        }
        QCOMPARE(counts, perPage);
        QStringList all;
        for (int i = 1; i <= records; ++i)
            all << number(i);
        QCOMPARE(order, all);

        QCOMPARE(detailBands(pages[0], height).front().top(), mm(36.2));
        QVERIFY(texts(pages[0]).contains(QStringLiteral("ЖУРНАЛ")));
        for (size_t p = 1; p < pages.size(); ++p) {
            QCOMPARE(pages[p].ops.front().box, QRect(mm(10.0), mm(10.0), mm(277.0), mm(height)));
            const QStringList t = texts(pages[p]);
            for (const char* heading : {"ЖУРНАЛ", "№", "Дата", "Краткое содержание", "Архив"})
                QVERIFY2(!t.contains(QString::fromUtf8(heading)), heading);
        }
        // The run leaves the journal on its last record.
        QCOMPARE(r.journal->fieldByName("Nom").asString(), number(records));
        QVERIFY(r.journal->eof());
    }

    // The register follows the journal's current index, e.g. after a click into "№ администрации".
    void orderOfTheCurrentIndex_data() {
        QTest::addColumn<bool>("decree");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("expected");
        // Administration numbers run against the journal numbers; applicants are set per number below.
        QTest::newRow("QR7, primary index") << true << QString() << QStringList{"001", "002", "003", "004"};
        QTest::newRow("QR7, administration number")
            << true << "na" << QStringList{"004", "003", "002", "001"};
        QTest::newRow("QR6, administration number")
            << false << "na" << QStringList{"004", "003", "002", "001"};
        QTest::newRow("QR6, applicant") << false << "Fam" << QStringList{"003", "001", "004", "002"};
    }
    void orderOfTheCurrentIndex() {
        QFETCH(bool, decree);
        QFETCH(QString, index);
        QFETCH(QStringList, expected);
        Register r(decree);
        const QStringList admin{"Б-4", "Б-3", "Б-2", "Б-1"};
        const QStringList applicants{"Борисов", "Яковлев", "Алексеева", "Ёлкин"};
        for (int i = 1; i <= 4; ++i) {
            QVariantMap v = registerRecord(decree, i);
            v.insert("Nom_a", admin[i - 1]);
            if (!decree) v.insert("Zaiav", applicants[i - 1]);
            addRecord(*r.journal, v);
        }
        r.journal->setIndexName(index);
        r.journal->first();
        r.journal->next(); // the register starts from the first record wherever the journal stands
        const std::vector<Page> pages = run(*r.t);
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(journalNumbers(pages[0]), expected);
        QCOMPARE(r.journal->fieldByName("Nom").asString(), expected.back());
    }

    // "Реестр" settles the pending record before the walk: saved when it holds changes, dropped when
    // not; the preview lists the journal as stored and the page is left on the last record.
    void registerButtonSettlesFirst_data() {
        QTest::addColumn<bool>("decree");
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QStringList>("listed");
        for (bool decree : {false, true}) {
            const char* name = decree ? "QR7" : "QR6";
            QTest::addRow("%s, changed record saved", name)
                << decree << false << true << QStringList{"001", "003", "102"};
            QTest::addRow("%s, new record saved", name)
                << decree << true << true << QStringList{"001", "002", "003", "004"};
            QTest::addRow("%s, untouched new record dropped", name)
                << decree << true << false << QStringList{"001", "002", "003"};
        }
    }
    void registerButtonSettlesFirst() {
        QFETCH(bool, decree);
        QFETCH(bool, inserting);
        QFETCH(bool, modified);
        QFETCH(QStringList, listed);
        Register r(decree);
        r.fill(3);
        r.journal->first();
        r.journal->next();
        if (inserting) {
            r.journal->insert();
            if (modified)
                for (auto [k, v] : registerRecord(decree, 4).asKeyValueRange())
                    r.journal->fieldByName(k).setValue(v);
        } else {
            r.journal->edit();
            r.journal->fieldByName("Nom").setValue(number(102));
        }
        QStringList shown;
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            for (int i = 0; i < w->pages().pageCount(); ++i)
                shown += journalNumbers(*w->pages().page(i));
            w->close();
            return true;
        });
        r.preview();
        QCOMPARE(shown, listed);
        QCOMPARE(r.journal->state(), Dataset::State::Browse);
        QCOMPARE(r.journal->recordCount(), qint64(listed.size()));
        QCOMPARE(r.journal->fieldByName("Nom").asString(), listed.back());
    }

    // A pending record that the table refuses (its key is taken) is reported by the button and no
    // preview comes up; the record stays pending with what was typed.
    void registerButtonRefusedSave() {
        for (bool decree : {false, true}) {
            Register r(decree);
            r.fill(2);
            r.journal->insert();
            for (auto [k, v] : registerRecord(decree, 2).asKeyValueRange())
                r.journal->fieldByName(k).setValue(v);
            bool opened = false;
            whilePreviewing([&](PreviewWindow* w) {
                opened = true;
                w->close();
                return true;
            });
            QVERIFY_THROWS_EXCEPTION(DbError, r.preview());
            QCoreApplication::processEvents();
            QVERIFY(!opened);
            QCOMPARE(r.journal->state(), Dataset::State::Insert);
            QCOMPARE(r.journal->fieldByName("Nom").asString(), number(2));
            r.journal->cancel();
        }
    }
};

QTEST_MAIN(TestRegisters)
#include "tst_reports_registers.moc"
