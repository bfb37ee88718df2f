// The six registers of documents under control against their element tables: every element drawn where
// its row puts it, in its font and drawing order, the detail band repeated at its height for every row
// of the query, the title once; and a query without rows giving one page with an empty row.

#include "PageSink.h"
#include "QueriesFixture.h"
#include "RegisterRows.h"
#include "RegisterTables.h"
#include "ReportRun.h"
#include "TextMeasure.h"

#include <QFontDatabase>
#include <QtTest>

using namespace report;

namespace {

struct Pages : PageSink {
    std::vector<Page> pages;
    void addPage(Page&& p) override { pages.push_back(std::move(p)); }
};

const QDate runDate(2026, 12, 22);

// One register with the query it reads, run as its dialog runs it.
struct Register {
    ReportTemplate* t = nullptr;
    Query* query = nullptr;
    QString dateParameter;
};

Register registerOf(QueriesFixture& fx, const QString& name) {
    if (name == "QR10") return {fx.QR10.get(), &fx.DM->Query1, "D"};
    if (name == "QR11") return {fx.QR11.get(), &fx.DM->Query2, "D"};
    if (name == "QR13") return {fx.QR13.get(), &fx.DM->Query3, "K"};
    if (name == "QR14") return {fx.QR14.get(), &fx.DM->Query5, "D"};
    if (name == "QR15") return {fx.QR15.get(), &fx.DM->Query6, "D"};
    return {fx.QR16.get(), &fx.DM->Query7, "D"};
}

std::vector<Page> runRegister(const Register& r, bool byExecutor, const QString& executor) {
    QList<QPair<QString, QVariant>> params{{r.dateParameter, QDate::currentDate()}};
    if (byExecutor) params.prepend({"I", executor});
    r.query->run(params);
    Pages out;
    runReport(*r.t, out, {runDate, false, {}});
    return std::move(out.pages);
}

QString at(Units x, Units y) {
    return QStringLiteral("(%1, %2)").arg(toMm(x), 0, 'f', 2).arg(toMm(y), 0, 'f', 2);
}
QString size(Units w, Units h) {
    return QStringLiteral("%1 x %2").arg(toMm(w), 0, 'f', 2).arg(toMm(h), 0, 'f', 2);
}
QString fontText(const PageFont& f) {
    return QStringLiteral("%1 %2 %3").arg(f.family).arg(f.size).arg(f.style);
}

// What the page shows, operation by operation: band backgrounds, text elements (white box and line),
// rich texts.
QStringList describePage(const Page& page) {
    QStringList out;
    for (qsizetype i = 0; i < page.ops.size(); ++i) {
        const PageOp& op = page.ops[i];
        const PageOp* next = i + 1 < page.ops.size() ? &page.ops[i + 1] : nullptr;
        if (op.kind == OpKind::WhiteBox && next && next->kind == OpKind::Text &&
            next->box.topLeft() == op.box.topLeft()) {
            out << QStringLiteral("text %1 box height %2 «%3» %4")
                       .arg(at(op.box.x(), op.box.y()))
                       .arg(toMm(op.box.height()), 0, 'f', 2)
                       .arg(next->text, fontText(page.fonts[next->font]));
            ++i;
        } else if (op.kind == OpKind::WhiteBox) {
            out << QStringLiteral("band %1 %2")
                       .arg(at(op.box.x(), op.box.y()), size(op.box.width(), op.box.height()));
        } else if (op.kind == OpKind::RichText) {
            out << QStringLiteral("rich %1 %2 %3")
                       .arg(at(op.box.x(), op.box.y()), size(op.box.width(), op.box.height()),
                            fontText(page.fonts[op.font]));
        } else {
            out << QStringLiteral("unexpected operation %1").arg(int(op.kind));
        }
    }
    return out;
}

// The same, as the rows say a band should print at `top` with the given field values.
void describeBand(QStringList& out, const QList<ElementRow>& rows, const QString& order, double heightMm,
                  Units top, const ReportFont& blank, const ReportFont& band,
                  const QHash<QString, QString>& values) {
    TextMeasure measure;
    out << QStringLiteral("band %1 %2").arg(at(mm(10.0), top), size(mm(190.0), mm(heightMm)));
    for (const QString& name : order.split(QStringLiteral(", "))) {
        auto row =
            std::find_if(rows.begin(), rows.end(), [&](const ElementRow& r) { return r.name == name; });
        if (row == rows.end()) {
            out << "no row " + name;
            continue;
        }
        const PageFont font = pageFont(rowFont(*row, blank, band));
        const Units x = mm(10.0) + mm(row->left), y = top + mm(row->top);
        if (row->kind == "field rich text") {
            out << QStringLiteral("rich %1 %2 %3")
                       .arg(at(x, y), size(mm(row->width), mm(row->height)), fontText(font));
            continue;
        }
        QString text = row->content;
        if (row->kind == "field text") text = values.value(row->content);
        if (row->kind.startsWith("system value")) text = runDate.toString("dd.MM.yyyy");
        if (text.isEmpty()) continue; // an empty value draws nothing
        out << QStringLiteral("text %1 box height %2 «%3» %4")
                   .arg(at(x, y))
                   .arg(toMm(std::max(mm(row->height), measure.lineHeight(font))), 0, 'f', 2)
                   .arg(text, fontText(font));
    }
}

// Each element of a band as the template holds it: name, kind, content and box.
QStringList describeTemplate(const Band& band) {
    static const char* const kinds[] = {"label",           "field text",    "field rich text",    "rectangle",
                                        "horizontal line", "vertical line", "system value (date)"};
    QStringList out;
    for (const Element& e : band.elements)
        out << QStringLiteral("%1 %2 «%3» %4 %5")
                   .arg(e.name, kinds[int(e.kind)],
                        e.kind == ElementKind::SystemDate ? "current date" : e.text, at(e.left, e.top),
                        size(e.width, e.height));
    return out;
}

QStringList describeRows(const QList<ElementRow>& rows, const QString& order) {
    QStringList out;
    for (const QString& name : order.split(QStringLiteral(", ")))
        for (const ElementRow& r : rows)
            if (r.name == name)
                out << QStringLiteral("%1 %2 «%3» %4 %5")
                           .arg(r.name, r.kind, r.content, at(mm(r.left), mm(r.top)),
                                size(mm(r.width), mm(r.height)));
    return out;
}

} // namespace

class TestControlRegisters : public QObject {
    Q_OBJECT
    std::unique_ptr<QueriesFixture> fx;

private slots:
    void initTestCase() {
        installFontSubstitutes();
        const QStringList families = QFontDatabase::families();
        if (!families.contains("Liberation Sans") || !families.contains("Liberation Serif"))
            QFAIL("fonts Liberation Sans and Liberation Serif are missing (fonts-liberation2)");
    }
    void init() { fx = std::make_unique<QueriesFixture>(); }
    void cleanup() { fx.reset(); }

    void elements_data() {
        QTest::addColumn<QString>("name");
        for (const RegisterTable& t : registerTables)
            QTest::newRow(t.name) << QString(t.name);
    }

    // Two rows under control: the title once, then the detail band for each, one under the other.
    void elements() {
        QFETCH(QString, name);
        const RegisterTable& table = registerTable(name.toLatin1().constData());
        Table& journal = fx->journal(table.journal);
        const QString yesterday = dateText(QDate::currentDate().addDays(-1));
        QHash<QString, QString> values{
            {"Date", "05.01.2026"}, {"Nom_a", "А-17"},    {"Date_a", "03.01.2026"}, {"Isp", "Петров"},
            {"Arh", "Д-9"},         {"Nom_org", "Орг-5"}, {"Fabula", "Сводка"},     {"Control", yesterday}};
        for (const char* nom : {"101", "102"}) {
            journal.insert();
            journal.fieldByName("Nom").setText(nom);
            for (auto it = values.begin(); it != values.end(); ++it)
                if (Field* f = journal.findField(it.key())) f->setText(it.value());
            journal.post();
        }
        const Register r = registerOf(*fx, name);
        const std::vector<Page> pages = runRegister(r, table.byExecutor, "Петров");
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(pages[0].width, mm(210.0)); // portrait
        QCOMPARE(pages[0].height, mm(297.0));

        const QList<ElementRow> titleRows = parseElementRows(table.titleRows);
        const QList<ElementRow> detailRows = parseElementRows(table.detailRows);
        QVERIFY(!titleRows.isEmpty() && !detailRows.isEmpty());
        QStringList expected;
        const Units detailTop = mm(10.0) + mm(table.titleHeight);
        values.insert("Nom", "101");
        describeBand(expected, titleRows, table.titleOrder, table.titleHeight, mm(10.0), table.titleBlank,
                     table.titleBlank, values);
        describeBand(expected, detailRows, table.detailOrder, table.detailHeight, detailTop,
                     table.detailBlank, table.detailBand, values);
        values.insert("Nom", "102");
        describeBand(expected, detailRows, table.detailOrder, table.detailHeight,
                     detailTop + mm(table.detailHeight), table.detailBlank, table.detailBand, values);
        QCOMPARE(describePage(pages[0]), expected);

        // The widths of text boxes do not show on the page (they take their text's width): the template's.
        QCOMPARE(describeTemplate(*r.t->title), describeRows(titleRows, table.titleOrder));
        QCOMPARE(describeTemplate(r.t->detail), describeRows(detailRows, table.detailOrder));
        QCOMPARE(r.t->title->name, QStringLiteral("QRBand1"));
        QCOMPARE(r.t->detail.name, QStringLiteral("QRBand2"));
        QCOMPARE(r.t->objectName(), name);
    }

    void emptyQuery_data() { elements_data(); }

    // No record under control: one page with the title (an empty executor) and one empty row.
    void emptyQuery() {
        QFETCH(QString, name);
        const RegisterTable& table = registerTable(name.toLatin1().constData());
        fx->add(fx->journal(table.journal),
                {{"Nom", "7"}, {"Isp", "Петров"}, {"Control", dateText(QDate::currentDate().addDays(1))}});
        const std::vector<Page> pages = runRegister(registerOf(*fx, name), table.byExecutor, "Петров");
        QCOMPARE(pages.size(), size_t(1));
        QStringList expected;
        describeBand(expected, parseElementRows(table.titleRows), table.titleOrder, table.titleHeight,
                     mm(10.0), table.titleBlank, table.titleBlank, {});
        expected << QStringLiteral("band %1 %2")
                        .arg(at(mm(10.0), mm(10.0) + mm(table.titleHeight)),
                             size(mm(190.0), mm(table.detailHeight)));
        QCOMPARE(describePage(pages[0]), expected);
    }
};

QTEST_MAIN(TestControlRegisters)
#include "tst_control_registers.moc"
