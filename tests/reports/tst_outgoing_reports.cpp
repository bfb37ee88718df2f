// The outgoing letter QR2 and the printed outgoing register QR12: every element as their tables give
// it, drawn on the page in its order at its place; the letter over an empty register and over a record
// being edited, long memos cut at their boxes; the register's lines in the order of the register, a
// long organisation name covered by the later columns, and the register left on its last record; the
// print buttons' previews.

#include "ElementTable.h"
#include "PreviewDriver.h"
#include "ReportsFixture.h"

#include "Preview.h"

#include "Application.h"
#include "Dataset.h"
#include "ReportFont.h"
#include "TQR12.h"
#include "TQR2.h"
#include "UiFixture.h"

#include <QRegularExpression>
#include <QtTest>

using namespace report;

namespace {

// QR2, detail band QRBand1, from the band's top-left corner. A blank font is Times New Roman 14.
const char* const letterRows = R"(
| `QRLabel3` | label | "АДМИНИСТРАЦИЯ ЯРВЕЛЬСКОГО РАЙОНА" | 42.3 | 4.2 | 120.1 | 6.4 | Times New Roman 16 |  |
| `QRLabel4` | label | "Тальвинской области" | 80.4 | 12.7 | 43.1 | 6.4 | Times New Roman 16 |  |
| `QRLabel1` | label | the address line | 23.3 | 27.5 | 155.3 | 4.5 | Arial 9 italic |  |
| `QRShape1` | horizontal line | — | 0.0 | 33.9 | 190.8 | 2.4 | — | the line lies 35.1 mm below the band's top |
| `QRLabel2` | label | "№" | 19.1 | 40.2 | 5.0 | 5.8 | Times New Roman 14 underlined |  |
| `QRDBText1` | field text | `Nom_icx` | 25.4 | 40.2 | 18.5 | 5.8 | Times New Roman 14 underlined |  |
| `QRDBText4` | field text | `Date` | 129.1 | 40.2 | 9.3 | 5.8 | Times New Roman 14 underlined |  |
| `QRDBRichText2` | field rich text | `Adres` | 105.8 | 52.9 | 82.8 | 38.4 |  |  |
| `QRDBRichText1` | field rich text | `Fabula` | 4.2 | 91.0 | 184.4 | 101.9 |  |  |
| `QRDBRichText3` | field rich text | `Doljn` | 6.4 | 228.6 | 99.7 | 13.0 |  |  |
| `QRDBText2` | field text | `Fam` | 152.4 | 235.0 | 9.0 | 5.8 |  |  |
| `QRDBText3` | field text | `Isp` | 6.4 | 251.9 | 6.6 | 5.8 |  |  |
| `QRDBText5` | field text | `N_tel` | 6.4 | 260.4 | 10.8 | 5.8 |  |  |
)";

// QR12, title band QRBand1 (11.4 mm high).
const char* const registerTitleRows = R"(
| `QRSysData1` | system value (date) | current date | 158.8 | 0.0 | 9.5 | 4.5 | report font (Arial 10) |  |
| `QRLabel1` | label | "Реестр исходящих документов" | 61.4 | 2.1 | 66.1 | 6.1 | Times New Roman 14 |  |
)";

// QR12, detail band QRBand2 (6.4 mm high).
const char* const registerLineRows = R"(
| `QRDBText1` | field text | `Nom_icx` | 0.0 | 0.0 | 11.1 | 4.5 | Arial 8 | drawn 1st |
| `QRDBText2` | field text | `Date` | 12.7 | 0.0 | 6.1 | 4.5 | Arial 8 | drawn 2nd |
| `QRDBText3` | field text | `Naim` | 33.9 | 0.0 | 6.4 | 4.5 | Arial 8 | drawn 3rd |
| `QRDBText5` | field text | `Isp` | 146.1 | 0.0 | 4.0 | 4.5 | Arial 8 | drawn 5th |
| `QRDBText4` | field text | `N_tel` | 167.2 | 0.0 | 6.6 | 4.5 | Arial 8 | drawn 4th |
)";

// The rows in the order the notes say they are drawn ("drawn 1st" ...), else in table order.
QList<Row> drawingOrder(QList<Row> rows) {
    static const QRegularExpression nth(QStringLiteral(R"(drawn (\d+))"));
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return nth.match(a.notes).captured(1).toInt() < nth.match(b.notes).captured(1).toInt();
    });
    return rows;
}

// A font cell: family, size and the style words; "report font" is Arial 10; blank is `blank`.
std::optional<ReportFont> cellFont(const Row& r, const ReportFont& blank) {
    if (r.font == QStringLiteral("—")) return std::nullopt;
    if (r.font.isEmpty()) return blank;
    if (r.font.startsWith(QStringLiteral("report font"))) return arial(10);
    static const QRegularExpression re(QStringLiteral(R"(^(Arial|Times New Roman) (\d+)((?: \w+)*)$)"));
    const auto m = re.match(r.font);
    if (!m.hasMatch()) return ReportFont{QStringLiteral("unreadable ") + r.font, 0, 0};
    unsigned style = Regular;
    for (const QString& w : m.captured(3).split(u' ', Qt::SkipEmptyParts))
        style |= w == "bold"         ? unsigned(Bold)
                 : w == "italic"     ? unsigned(Italic)
                 : w == "underlined" ? unsigned(Underline)
                                     : 0x100u;
    return ReportFont{m.captured(1), m.captured(2).toDouble(), style};
}

QString fontText(const std::optional<ReportFont>& f) {
    return f ? QStringLiteral("%1 %2 style %3").arg(f->family).arg(f->points).arg(f->style)
             : QStringLiteral("no font");
}

QString box(double l, double t, double w, double h) {
    return QStringLiteral("%1 %2 %3 %4").arg(mm(l)).arg(mm(t)).arg(mm(w)).arg(mm(h));
}

// Each element as a row would say it: name, kind, content (a label's text or a field's name), box in
// units, the font it prints in, and the dataset a field reads. A label whose text the table leaves to
// us is compared by name and place only.
QStringList describe(const Band& band, const ReportFont& reportFont) {
    QStringList out;
    const ReportFont inherited = band.font.value_or(reportFont);
    for (const Element& e : band.elements) {
        const bool shape = !e.isText() && e.kind != ElementKind::FieldRichText;
        const QString content = e.kind == ElementKind::SystemDate ? QString() : e.text;
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6")
                   .arg(e.name, kindName(e.kind), content,
                        QStringLiteral("%1 %2 %3 %4").arg(e.left).arg(e.top).arg(e.width).arg(e.height),
                        shape ? fontText(std::nullopt) : fontText(e.font.value_or(inherited)),
                        e.dataset ? e.dataset->name() : QString());
    }
    return out;
}

QStringList describe(const QList<Row>& rows, const ReportFont& blank, const Band& band) {
    QStringList out;
    for (const Row& r : rows) {
        QString content = r.isField() ? r.field() : r.kind == "label" ? r.content : QString();
        // The address line's text is ours to choose.
        if (r.kind == "label" && !r.content.isEmpty() && r.font.contains("italic"))
            for (const Element& e : band.elements)
                if (e.name == r.name) content = e.text;
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6")
                   .arg(r.name, r.kind, content, box(r.left, r.top, r.width, r.height),
                        fontText(cellFont(r, blank)), r.isField() ? QStringLiteral("Table6") : QString());
    }
    return out;
}

// What the rows should draw from `origin`, and what the page's operations from `at` drew: a text
// element its white box and line at its corner in its font, a rich text its box, a line its middle; an
// empty value nothing.
struct Walk {
    QStringList actual, expected;
};

void walk(const Page& page, qsizetype& at, const QList<Row>& rows, QPoint origin, const ReportFont& blank,
          const std::function<QString(const Row&)>& value, Walk& out) {
    auto op = [&](qsizetype i) -> const PageOp* { return i < page.ops.size() ? &page.ops[i] : nullptr; };
    auto fontOfOp = [&](const PageOp* o) {
        const PageFont f = page.fonts.value(o->font);
        return QStringLiteral("%1 %2u style %3").arg(f.family).arg(f.size).arg(f.style);
    };
    for (const Row& r : rows) {
        const QPoint corner(origin.x() + mm(r.left), origin.y() + mm(r.top));
        const std::optional<ReportFont> rf = cellFont(r, blank);
        const QString where = r.name + QStringLiteral(": ");
        if (r.isText()) {
            const QString text = value(r);
            if (text.isEmpty()) continue;
            const PageFont pf = pageFont(*rf);
            out.expected << where + QStringLiteral("\"%1\" at %2,%3 in %4 %5u style %6")
                                        .arg(text)
                                        .arg(corner.x())
                                        .arg(corner.y())
                                        .arg(pf.family)
                                        .arg(pf.size)
                                        .arg(pf.style);
            const PageOp* w = op(at);
            const PageOp* t = op(at + 1);
            if (!w || !t || w->kind != OpKind::WhiteBox || t->kind != OpKind::Text) {
                out.actual << where + QStringLiteral("no white box and text at op %1").arg(at++);
                continue;
            }
            const bool sameCorner = w->box.topLeft() == t->box.topLeft();
            out.actual << where + QStringLiteral("\"%1\" at %2,%3 in %4%5")
                                      .arg(t->text)
                                      .arg(t->box.x())
                                      .arg(t->box.y())
                                      .arg(fontOfOp(t),
                                           sameCorner ? QString() : QStringLiteral(", box elsewhere"));
            at += 2;
        } else if (r.kind == "field rich text") {
            if (value(r).isEmpty()) continue;
            const QRect b(corner, QSize(mm(r.width), mm(r.height)));
            out.expected << where + QStringLiteral("rich text in %1,%2 %3x%4")
                                        .arg(b.x())
                                        .arg(b.y())
                                        .arg(b.width())
                                        .arg(b.height());
            const PageOp* t = op(at++);
            out.actual << where + (t && t->kind == OpKind::RichText
                                       ? QStringLiteral("rich text in %1,%2 %3x%4")
                                             .arg(t->box.x())
                                             .arg(t->box.y())
                                             .arg(t->box.width())
                                             .arg(t->box.height())
                                       : QStringLiteral("no rich text"));
        } else {
            const QRect line(corner.x(), corner.y() + mm(r.height) / 2, mm(r.width), 0);
            out.expected
                << where + QStringLiteral("line %1,%2 %3 long").arg(line.x()).arg(line.y()).arg(line.width());
            const PageOp* l = op(at++);
            out.actual << where + (l && l->kind == OpKind::Line ? QStringLiteral("line %1,%2 %3 long")
                                                                      .arg(l->box.x())
                                                                      .arg(l->box.y())
                                                                      .arg(l->box.width())
                                                                : QStringLiteral("no line"));
        }
    }
}

// One outgoing record, every field its own text; memos plain, as the page's memos store them.
const QVariantMap letterRecord{{"Nom_icx", "И-17"},
                               {"Date", QDate(2026, 3, 4)},
                               {"Adres", "Начальнику МУП «Водоканал»\nГусеву П. С."},
                               {"Fabula", "О ремонте водопровода на ул. Речной"},
                               {"Naim", "Водоканал"},
                               {"Doljn", "Глава района"},
                               {"Fam", "Ершов"},
                               {"Isp", "Петрова"},
                               {"N_tel", "2-15-00"}};

QString printed(const QVariantMap& record, const Row& r) {
    if (r.kind == "label") return r.content;
    if (r.kind.startsWith("system value")) return runDay.toString(QStringLiteral("dd.MM.yyyy"));
    const QVariant v = record.value(r.field());
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

const ReportFont letterBlank = times(14);

} // namespace

class TestOutgoingReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!haveFonts()) QFAIL("fonts Liberation Sans and Liberation Serif are missing (fonts-liberation2)");
    }
    void cleanup() { QVERIFY(!openPreview()); }

    void letterTemplate() {
        Journals j;
        TQR2 t(*j.dm);
        QCOMPARE(t.objectName(), QStringLiteral("QR2"));
        QVERIFY(!t.dataset);
        QVERIFY(!t.title);
        QVERIFY(t.pageElements.empty());
        QCOMPARE(t.pageSetup.orientation, QPageLayout::Portrait);
        QCOMPARE(t.detail.name, QStringLiteral("QRBand1"));
        QCOMPARE(t.detail.kind, BandKind::Detail);
        QCOMPARE(t.detail.height, mm(276.0));
        QCOMPARE(describe(t.detail, t.font), describe(parseRows(letterRows), letterBlank, t.detail));
        // The address line is ours: one line with an address, a telephone and an e-mail address.
        const Element& address = t.detail.elements[2];
        QCOMPARE(address.name, QStringLiteral("QRLabel1"));
        QVERIFY(!address.text.contains(u'\n'));
        QVERIFY(address.text.contains(QStringLiteral("тел.")));
        QVERIFY(address.text.contains(u'@'));
    }

    void registerTemplate() {
        Journals j;
        TQR12 t(*j.dm);
        QCOMPARE(t.objectName(), QStringLiteral("QR12"));
        QCOMPARE(t.dataset, &j.dm->Table6);
        QCOMPARE(t.pageSetup.orientation, QPageLayout::Portrait);
        QVERIFY(t.pageElements.empty());
        QVERIFY(t.title);
        QCOMPARE(t.title->name, QStringLiteral("QRBand1"));
        QCOMPARE(t.title->kind, BandKind::Title);
        QCOMPARE(t.title->height, mm(11.4));
        QCOMPARE(t.detail.name, QStringLiteral("QRBand2"));
        QCOMPARE(t.detail.height, mm(6.4));
        QCOMPARE(describe(*t.title, t.font), describe(parseRows(registerTitleRows), arial(10), *t.title));
        QCOMPARE(describe(t.detail, t.font),
                 describe(drawingOrder(parseRows(registerLineRows)), arial(10), t.detail));
    }

    // The one page of the letter: the band's white area from the top margin, then each element as its
    // row says, at the band's corner; with every field filled, and over an empty register.
    void letterPage_data() {
        QTest::addColumn<bool>("filled");
        QTest::newRow("every field filled") << true;
        QTest::newRow("empty register") << false;
    }
    void letterPage() {
        QFETCH(bool, filled);
        Journals j;
        if (filled) addRecord(j.dm->Table6, letterRecord);
        TQR2 t(*j.dm);
        const std::vector<Page> pages = run(t);
        QCOMPARE(pages.size(), size_t(1));
        const Page& page = pages[0];
        QCOMPARE(QSize(page.width, page.height), QSize(mm(210.0), mm(297.0)));
        QCOMPARE(page.ops.value(0).kind, OpKind::WhiteBox);
        QCOMPARE(page.ops.value(0).box, QRect(mm(10.0), mm(10.0), mm(190.0), mm(276.0)));
        QList<Row> rows = parseRows(letterRows);
        rows[2].content = t.detail.elements[2].text; // our address line
        const QVariantMap record = filled ? letterRecord : QVariantMap();
        Walk w;
        qsizetype at = 1;
        walk(
            page, at, rows, QPoint(mm(10.0), mm(10.0)), letterBlank,
            [&](const Row& r) { return printed(record, r); }, w);
        QCOMPARE(w.actual, w.expected);
        QCOMPARE(at, page.ops.size());
        // The rule lies 35.1 mm below the band's top.
        QVERIFY(std::any_of(page.ops.begin(), page.ops.end(), [](const PageOp& o) {
            return o.kind == OpKind::Line && o.box.y() == mm(10.0 + 35.1);
        }));
    }

    // The letter reads the record as it stands, typed values included; it saves and moves nothing.
    void letterOfARecordBeingEdited() {
        Journals j;
        addRecord(j.dm->Table6, letterRecord);
        addRecord(j.dm->Table6, {{"Nom_icx", "И-18"}, {"Isp", "Орлова"}});
        Table& t6 = j.dm->Table6;
        t6.first();
        t6.edit();
        t6.fieldByName("Isp").setText(QStringLiteral("Новикова"));
        TQR2 t(*j.dm);
        const QStringList printedTexts = texts(run(t).at(0));
        QVERIFY(printedTexts.contains(QStringLiteral("Новикова")));
        QVERIFY(printedTexts.contains(QStringLiteral("И-17")));
        QVERIFY(!printedTexts.contains(QStringLiteral("Орлова")));
        QCOMPARE(t6.state(), Dataset::State::Edit);
        QCOMPARE(t6.fieldByName("Nom_icx").asString(), QStringLiteral("И-17"));
        t6.cancel();
    }

    // An addressee block or content longer than its box is cut at the box; the letter stays one page.
    void longMemosStayInTheirBoxes() {
        Journals j;
        QStringList many;
        for (int i = 1; i <= 60; ++i)
            many << QStringLiteral("строка %1").arg(i);
        QVariantMap v = letterRecord;
        v["Adres"] = many.mid(0, 20).join(u'\n');
        v["Fabula"] = many.join(u'\n');
        addRecord(j.dm->Table6, v);
        TQR2 t(*j.dm);
        const std::vector<Page> pages = run(t);
        QCOMPARE(pages.size(), size_t(1));
        QList<QRect> boxes;
        for (const PageOp& o : pages[0].ops)
            if (o.kind == OpKind::RichText) boxes << o.box;
        QCOMPARE(boxes.value(0), QRect(mm(10 + 105.8), mm(10 + 52.9), mm(82.8), mm(38.4)));
        QCOMPARE(boxes.value(1), QRect(mm(10 + 4.2), mm(10 + 91.0), mm(184.4), mm(101.9)));
        // Drawn, the content's last lines do not reach below its box: the signer's position is clear.
        const QImage image = render(pages[0], 100);
        QVERIFY(inked(image, 100, QRectF(14.2, 101.0, 184.4, 20)));
        QVERIFY(!inked(image, 100, QRectF(14.2, 10 + 91.0 + 101.9 + 0.5, 184.4, 228.6 - 91.0 - 101.9 - 1.0)));
    }

    // The register: the title once, then one line per record in the order of the primary index, each
    // line 6.4 mm under the last, every element as its row says; an empty register prints the title and
    // one empty line. The run leaves the register on its last record.
    void registerPage_data() {
        QTest::addColumn<int>("records");
        QTest::newRow("three records") << 3;
        QTest::newRow("empty register") << 0;
    }
    void registerPage() {
        QFETCH(int, records);
        Journals j;
        const QList<QVariantMap> lines{{{"Nom_icx", "10"},
                                        {"Date", QDate(2026, 2, 1)},
                                        {"Naim", "Водоканал"},
                                        {"Isp", "Петров"},
                                        {"N_tel", "2-11"}},
                                       {{"Nom_icx", "12"},
                                        {"Date", QDate(2026, 2, 2)},
                                        {"Naim", "Горгаз"},
                                        {"Isp", "Орлова"},
                                        {"N_tel", "2-12"}},
                                       {{"Nom_icx", "9"},
                                        {"Date", QDate(2026, 2, 3)},
                                        {"Naim", "Энергосбыт"},
                                        {"Isp", "Зуев"},
                                        {"N_tel", "2-13"}}};
        for (int i = records - 1; i >= 0; --i)
            addRecord(j.dm->Table6, lines[i]);
        j.dm->Table6.first();
        TQR12 t(*j.dm);
        const std::vector<Page> pages = run(t);
        QCOMPARE(pages.size(), size_t(1));
        const Page& page = pages[0];
        Walk w;
        qsizetype at = 0;
        auto whiteBand = [&](double top, double height) {
            const PageOp* o = at < page.ops.size() ? &page.ops[at] : nullptr;
            w.expected << QStringLiteral("band at %1, %2 high").arg(mm(top)).arg(mm(height));
            w.actual << (o && o->kind == OpKind::WhiteBox
                             ? QStringLiteral("band at %1, %2 high").arg(o->box.y()).arg(o->box.height())
                             : QStringLiteral("no band"));
            ++at;
        };
        whiteBand(10.0, 11.4);
        walk(
            page, at, parseRows(registerTitleRows), QPoint(mm(10.0), mm(10.0)), arial(10),
            [](const Row& r) { return printed({}, r); }, w);
        const QList<Row> lineRows = drawingOrder(parseRows(registerLineRows));
        for (int i = 0; i < std::max(records, 1); ++i) {
            const double top = 10.0 + 11.4 + 6.4 * i;
            whiteBand(top, 6.4);
            const QVariantMap record = records ? lines[i] : QVariantMap();
            walk(
                page, at, lineRows, QPoint(mm(10.0), mm(top)), arial(10),
                [&](const Row& r) { return printed(record, r); }, w);
        }
        QCOMPARE(w.actual, w.expected);
        QCOMPARE(at, page.ops.size());
        if (records) {
            QVERIFY(j.dm->Table6.eof());
            QCOMPARE(j.dm->Table6.fieldByName("Nom_icx").asString(), QStringLiteral("9"));
        }
    }

    // A name of the full 155 characters runs on past the executor's and the telephone's columns; they
    // are drawn after it and paint their boxes white over it.
    void longOrganisationNameIsCovered() {
        Journals j;
        const QString name = QString(QStringLiteral("Ш")).repeated(155);
        addRecord(j.dm->Table6, {{"Nom_icx", "1"}, {"Naim", name}, {"Isp", "Зуев"}, {"N_tel", "2-13"}});
        TQR12 t(*j.dm);
        const Page page = run(t).at(0);
        qsizetype nameAt = -1, telAt = -1, ispAt = -1;
        for (qsizetype i = 0; i < page.ops.size(); ++i) {
            if (page.ops[i].kind != OpKind::Text) continue;
            if (page.ops[i].text == name) nameAt = i;
            if (page.ops[i].text == "2-13") telAt = i;
            if (page.ops[i].text == "Зуев") ispAt = i;
        }
        QVERIFY(nameAt > 0 && telAt > nameAt && ispAt > telAt);
        const QRect nameLine = page.ops[nameAt].box;
        QCOMPARE(nameLine.x(), mm(10 + 33.9));
        QVERIFY(nameLine.right() > mm(10 + 167.2 + 6.6));
        for (qsizetype at : {telAt, ispAt})
            QVERIFY(nameLine.intersects(page.ops[at - 1].box)); // the white box before each line
    }

    // "Печать" previews the letter; "Реестр исходящих" first settles the register (a change is saved),
    // and leaves it on its last record.
    void printButtonsPreview() {
        Application app;
        Journals j;
        addRecord(j.dm->Table6, {{"Nom_icx", "1"}, {"Isp", "Петров"}});
        addRecord(j.dm->Table6, {{"Nom_icx", "2"}, {"Isp", "Орлова"}});
        Table& t6 = j.dm->Table6;
        t6.first();
        t6.edit();
        t6.fieldByName("Isp").setText(QStringLiteral("Петрова"));
        TQR2 qr2(*j.dm);
        TQR12 qr12(*j.dm);
        whilePreviewing([&](report::PreviewWindow* w) {
            if (!runEnded(w)) return false;
            w->close();
            return true;
        });
        report::previewReport(qr2);
        QCOMPARE(t6.state(), Dataset::State::Edit);
        whilePreviewing([&](report::PreviewWindow* w) {
            if (!runEnded(w)) return false;
            w->close();
            return true;
        });
        report::previewReport(qr12);
        QCOMPARE(t6.state(), Dataset::State::Browse);
        QCOMPARE(t6.fieldByName("Nom_icx").asString(), QStringLiteral("2"));
        Table check(QStringLiteral("Check"), j.dm->database, t6.definition());
        check.open();
        QCOMPARE(check.fieldByName("Isp").asString(), QStringLiteral("Петрова"));
    }

    // A pending record that cannot be saved (its number and date are already taken): the register
    // reports the error and opens no preview; the record stays as typed.
    void registerOfAnUnsavableRecordOpensNoPreview() {
        Application app;
        app.setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
        Journals j;
        addRecord(j.dm->Table6, {{"Nom_icx", "1"}, {"Date", QDate(2026, 2, 1)}});
        Table& t6 = j.dm->Table6;
        t6.insert();
        t6.fieldByName("Nom_icx").setText(QStringLiteral("1"));
        t6.fieldByName("Date").setValue(QDate(2026, 2, 1));
        TQR12 qr12(*j.dm);
        auto box = answerNextModal(QMessageBox::Ok);
        auto previewed = std::make_shared<bool>(false);
        whilePreviewing([previewed](report::PreviewWindow* w) {
            *previewed = true;
            w->close();
            return true;
        });
        Application::guard([&] { report::previewReport(qr12); });
        QTRY_VERIFY(box->seen);
        QVERIFY(!*previewed);
        QCOMPARE(box->icon, QMessageBox::Critical);
        QCOMPARE(t6.state(), Dataset::State::Insert);
        t6.cancel();
    }
};

QTEST_MAIN(TestOutgoingReports)
#include "tst_outgoing_reports.moc"
