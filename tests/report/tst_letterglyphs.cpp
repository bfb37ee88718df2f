// Lines put together from their letters' glyphs: exactly the glyphs and places of the line shaped whole,
// or not put together at all.

#include "GlyphText.h"
#include "LetterGlyphs.h"
#include "PageFixtures.h"
#include "ReportFont.h"

#include <QtTest>

using namespace report;
Q_DECLARE_METATYPE(report::ReportFont)

namespace {

struct Glyphs {
    QList<quint32> indexes;
    QList<QPointF> positions;
};

// What drawing the line puts down, whatever runs carry it.
Glyphs glyphsOf(const ShapedLine& line) {
    Glyphs g;
    for (const QGlyphRun& run : line.runs) {
        g.indexes << run.glyphIndexes();
        g.positions << run.positions();
    }
    return g;
}

} // namespace

class TestLetterGlyphs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        installFontSubstitutes();
        if (!haveReportFonts())
            QFAIL(qPrintable(QStringLiteral("no face draws %1 (fonts-liberation2)")
                                 .arg(fontfaces::missingFaces().join(QStringLiteral(", ")))));
    }
    void composedAsShapedWhole_data();
    void composedAsShapedWhole();
};

void TestLetterGlyphs::composedAsShapedWhole_data() {
    QTest::addColumn<ReportFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("composed"); // whether the line must be put together (else: either way)
    const std::pair<const char*, ReportFont> fonts[] = {{"Arial 8", arial(8)},
                                                        {"Arial 16 bold", arial(16, Bold)},
                                                        {"Times 10 italic", times(10, Italic)},
                                                        {"Arial 8 underlined", arial(8, Underline)}};
    for (const auto& named : fonts) {
        const char* name = named.first;
        const ReportFont& font = named.second;
        // The register's face sets no pair of digits apart; the serif's italic does (and is shaped whole).
        const bool plain = font.family == u"Arial" && !(font.style & Underline);
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(
                       qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), QString::fromUtf8(what))))
                   << font;
        };
        row("a number") << QStringLiteral("1234567890") << plain;
        row("a date") << QStringLiteral("01.12.2026") << plain;
        row("a register number") << QStringLiteral("481516-р") << false;
        row("a name") << QStringLiteral("Сидоренко") << false;
        row("a name with initials") << QStringLiteral("Петров А. В.") << false;
        row("words") << QStringLiteral("О ремонте дороги 17") << false;
        row("kerning pairs") << QStringLiteral("AVATAR To Ty") << false;
        row("a ligature") << QStringLiteral("office fjord") << false;
        row("a combining accent") << QStringLiteral("сто\u0301л") << false;
        row("another script") << QStringLiteral("No. \u05e9\u05dc\u05d5\u05dd 5") << false;
        row("trailing spaces") << QStringLiteral("12  ") << false;
        row("one letter") << QStringLiteral("Ё") << plain;
    }
}

void TestLetterGlyphs::composedAsShapedWhole() {
    QFETCH(ReportFont, font);
    QFETCH(QString, text);
    QFETCH(bool, composed);
    const QFont qfont = toQFont(pageFont(font));
    LetterGlyphs letters(qfont);
    // The letters seen before in other lines, as in a run.
    for (const QString& before : {QStringLiteral("2026"), QStringLiteral("АВ"), QStringLiteral("AT")})
        letters.compose(before);
    const std::optional<ShapedLine> put = letters.compose(text);
    if (composed) QVERIFY(put);
    if (!put) return;
    const ShapedLine whole = shapeLine(qfont, text);
    QCOMPARE(put->width, whole.width);
    QCOMPARE(put->ascent, whole.ascent);
    QVERIFY(put->decorations.isEmpty());
    const Glyphs a = glyphsOf(*put), b = glyphsOf(whole);
    QCOMPARE(a.indexes, b.indexes);
    QCOMPARE(a.positions, b.positions);
    // Every line whose pairs shape otherwise together than apart is shaped whole.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QString pair = text.mid(i - 1, 2);
        QCOMPARE(shapeLine(qfont, pair).width,
                 shapeLine(qfont, pair.left(1)).width + shapeLine(qfont, pair.right(1)).width);
    }
}

QTEST_MAIN(TestLetterGlyphs)
#include "tst_letterglyphs.moc"
