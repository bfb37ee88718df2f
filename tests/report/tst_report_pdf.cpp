// The painter on real output: text read back from a PDF lands where the page model put it, the PDF
// embeds its fonts and gives back Cyrillic text, and a 96-dpi image and a 300-dpi PDF agree on widths.

#include "DeviceWriter.h"
#include "MachineTool.h"
#include "MemoryDataset.h"
#include "PageFixtures.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <numeric>

using namespace report;

namespace {

struct Word {
    QString text;
    QRectF box; // millimetres
};

// A poppler tool's output; every argument that names a file goes as the tool knows it.
QString run(const QString& program, QStringList args) {
    for (QString& a : args)
        if (QDir::isAbsolutePath(a)) a = machinetool::toolPath(a);
    const machinetool::Result r = machinetool::run(program, args);
    if (!r.finished || r.exitCode != 0) return {};
    return QString::fromUtf8(r.output);
}

QList<Word> pdfWords(const QString& pdf, const QString& html) {
    run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    const double k = 25.4 / 72;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QPointF a(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k);
        const QPointF b(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k);
        words << Word{m.captured(5), QRectF(a, b)};
    }
    return words;
}

void writePdf(const VectorPages& pages, const QString& path, int dpi) {
    QPdfWriter pdf(path);
    pdf.setResolution(dpi);
    const auto& first = pages.pages.front();
    writePages(pdf, first.width > first.height ? QPageLayout::Landscape : QPageLayout::Portrait, pages);
}

// The characters a PDF's fonts map their glyphs back to (the targets of every ToUnicode map).
QList<uint> toUnicodeTargets(const QString& pdf) {
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    QList<uint> targets;
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (qsizetype at = bytes.indexOf("stream"); at >= 0; at = bytes.indexOf("stream", at + 6)) {
        qsizetype from = at + 6;
        if (bytes.mid(from, 2) == "\r\n")
            from += 2;
        else if (bytes[from] == '\n')
            ++from;
        const qsizetype end = bytes.indexOf("endstream", from);
        if (end < 0) break;
        // A stream is stored as it is or deflated; qUncompress wants the expected size in front.
        const QByteArray stored = bytes.mid(from, end - from);
        QString cmap = QString::fromLatin1(stored);
        if (!cmap.contains(QStringLiteral("begincmap")))
            cmap = QString::fromLatin1(qUncompress(QByteArray::fromHex("00100000") + stored));
        if (!cmap.contains(QStringLiteral("begincmap"))) continue;
        const bool ranges = cmap.contains(QStringLiteral("beginbfrange"));
        for (const QString& line : cmap.split(u'\n')) {
            QStringList codes;
            for (auto m = hex.globalMatch(line); m.hasNext();)
                codes << m.next().captured(1);
            if (codes.size() < 2 || line.contains(QStringLiteral("codespacerange"))) continue;
            if (cmap.indexOf(line) < cmap.indexOf(QStringLiteral("endcodespacerange"))) continue;
            for (const QString& c : codes.mid(ranges && codes.size() >= 3 ? 2 : 1))
                targets << c.toUInt(nullptr, 16);
        }
    }
    return targets;
}

// The centre of the ink in a column range of an image, weighted by darkness.
double inkCentreX(const QImage& img, int x0, int x1, int y0, int y1) {
    double sum = 0, weight = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double dark = 255 - qGray(img.pixel(x, y));
            sum += dark * x;
            weight += dark;
        }
    return weight > 0 ? sum / weight : -1;
}

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        if (!haveReportFonts())
            QFAIL("fonts Liberation Sans and Liberation Serif are missing (fonts-liberation2)");
        if (!machinetool::installed(QStringLiteral("pdftotext")))
            QFAIL("pdftotext is missing (poppler-utils)");
    }

    void textPositions_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("dpi");
        QTest::newRow("portrait 300 dpi") << false << 300;
        QTest::newRow("landscape 1200 dpi") << true << 1200;
        QTest::newRow("portrait 72 dpi") << false << 72;
    }
    void textPositions() {
        QFETCH(bool, landscape);
        QFETCH(int, dpi);
        MemoryDataset ds(QStringLiteral("Table2"), journalFields(),
                         {{QStringLiteral("1234/к"), QDate(2026, 12, 1), QStringLiteral("Заявление")}});
        ds.open();
        ReportTemplate t(QStringLiteral("QR4"));
        if (landscape) t.pageSetup.orientation = QPageLayout::Landscape;
        t.title = band(QStringLiteral("QRBand1"), BandKind::Title, 26.2,
                       {label(QStringLiteral("QRLabel1"), QStringLiteral("ЖУРНАЛ"), 127.0, 0.0, 24.1, 6.6,
                              arial(16, Bold)),
                        systemDate(QStringLiteral("QRSysData1"), 150.0, 2.1, 17.2, 4.5),
                        label(QStringLiteral("QRLabel6"), QStringLiteral("КОНТРОЛЬНАЯ"), 16.9, 10.6, 57.9,
                              6.6, times(12, Bold))});
        t.detail =
            band(QStringLiteral("QRBand2"), BandKind::Detail, 40.0,
                 {fieldText(QStringLiteral("QRDBText1"), &ds, QStringLiteral("Nom"), 19.1, 3.3, 6.9, 5.3),
                  fieldText(QStringLiteral("QRDBText2"), &ds, QStringLiteral("Date"), 65.6, 3.3, 6.9, 5.3),
                  fieldText(QStringLiteral("QRDBText3"), &ds, QStringLiteral("Fabula"), 100.0, 20.0, 6.9, 5.3,
                            times(10, Italic)),
                  label(QStringLiteral("QRLabel17"), QStringLiteral("Контроль"), 55.0, 30.2, 13.2, 4.5,
                        arial(8))});
        t.pageElements = {label(QStringLiteral("QRLabel3"), QStringLiteral("Исполнитель"), 122.8, 180.0, 50.0,
                                6.6, times(12))};
        const VectorPages pages = runPages(t);
        const QString pdf = dir_.filePath(QStringLiteral("positions.pdf"));
        writePdf(pages, pdf, dpi);
        const QList<Word> words = pdfWords(pdf, dir_.filePath(QStringLiteral("positions.html")));

        int checked = 0;
        double worst = 0;
        for (const PageOp& op : pages.pages[0].ops) {
            if (op.kind != OpKind::Text) continue;
            const auto w =
                std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == op.text; });
            QVERIFY2(w != words.end(), qPrintable(op.text + QStringLiteral(" is not in the PDF")));
            const QRectF model(toMm(op.box.x()), toMm(op.box.y()), toMm(op.box.width()),
                               toMm(op.box.height()));
            const auto near = [](double a, double b) { return std::abs(a - b) <= 0.3; };
            const QString where = QStringLiteral("%1: pdf %2,%3-%4,%5 model %6,%7-%8,%9")
                                      .arg(op.text)
                                      .arg(w->box.left())
                                      .arg(w->box.top())
                                      .arg(w->box.right())
                                      .arg(w->box.bottom())
                                      .arg(model.left())
                                      .arg(model.top())
                                      .arg(model.right())
                                      .arg(model.bottom());
            QVERIFY2(near(w->box.left(), model.left()) && near(w->box.right(), model.right()),
                     qPrintable(where));
            QVERIFY2(near(w->box.top(), model.top()) && near(w->box.bottom(), model.bottom()),
                     qPrintable(where));
            for (double d : {w->box.left() - model.left(), w->box.right() - model.right(),
                             w->box.top() - model.top(), w->box.bottom() - model.bottom()})
                worst = std::max(worst, std::abs(d));
            ++checked;
        }
        QCOMPARE(checked, 8);
        qInfo("largest distance between PDF and page model: %.3f mm", worst);
    }

    void fontsEmbedded() {
        ReportTemplate t(QStringLiteral("QR2"));
        t.detail = band(
            QStringLiteral("QRBand1"), BandKind::Detail, 50.0,
            {label(QStringLiteral("QRLabel1"), QStringLiteral("Ёлка ёжик"), 10.0, 0.0, 5.0, 5.0, arial(10)),
             label(QStringLiteral("QRLabel2"), QStringLiteral("Щётка"), 10.0, 10.0, 5.0, 5.0,
                   times(12, Bold))});
        const VectorPages pages = runPages(t);
        const QString pdf = dir_.filePath(QStringLiteral("fonts.pdf"));
        writePdf(pages, pdf, 300);
        const QString text = machinetool::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Ёлка ёжик")) && text.contains(QStringLiteral("Щётка")),
                 qPrintable(text));
        const QStringList rows =
            run(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QCOMPARE(rows.size(), 2);
        // A PDF names a face without its spaces: "LiberationSans", "ArialMT", "TimesNewRomanPS-BoldMT".
        QStringList faces{fontfaces::drawnWith(QStringLiteral("Arial")),
                          fontfaces::drawnWith(QStringLiteral("Times New Roman"))};
        for (QString& face : faces)
            face.remove(u' ');
        for (const QString& row : rows) {
            QVERIFY2(row.contains(faces[0]) || row.contains(faces[1]), qPrintable(row));
            // Columns: name, type, encoding, emb, sub, uni, object, ID.
            const QStringList cols = row.split(u' ', Qt::SkipEmptyParts);
            QVERIFY2(cols.size() >= 7 && cols[cols.size() - 5] == QStringLiteral("yes"), qPrintable(row));
        }
    }

    // Text copied out of the PDF reads as printed: no glyph maps back to a tab, words stand apart.
    void copiedTextHasSpaces() {
        MemoryDataset ds(
            QStringLiteral("Table2"), journalFields(),
            {{QStringLiteral("1"), QDate(), QStringLiteral("Краткое содержание письма гражданина")}});
        ds.open();
        ReportTemplate t(QStringLiteral("QR4"));
        t.detail = band(QStringLiteral("QRBand1"), BandKind::Detail, 60.0,
                        {label(QStringLiteral("QRLabel1"), QStringLiteral("Специально для администрации"),
                               10.0, 0.0, 5.0, 5.0, arial(10)),
                         label(QStringLiteral("QRLabel2"), QStringLiteral("Контрольная карточка"), 10.0, 10.0,
                               5.0, 5.0, times(12, Bold)),
                         fieldRichText(QStringLiteral("QRDBRichText1"), &ds, QStringLiteral("Fabula"), 10.0,
                                       20.0, 150.0, 20.0, times(10))});
        const VectorPages pages = runPages(t);
        const QString pdf = dir_.filePath(QStringLiteral("copied.pdf"));
        writePdf(pages, pdf, 1200);
        const QList<uint> targets = toUnicodeTargets(pdf);
        QVERIFY2(targets.size() > 20, "no ToUnicode maps read from the PDF");
        QVERIFY2(!targets.contains(0x09), "a glyph maps back to a tab");
        const QString text = machinetool::pdfText(pdf).simplified();
        for (const char* line :
             {"Специально для администрации", "Контрольная карточка", "Краткое содержание письма гражданина"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(text));
    }

    // A long line between two bars: the distance between the bars is the text's width, measured to a
    // fraction of a pixel from the bars' ink centres.
    void sameWidthsAt96And300Dpi_data() {
        QTest::addColumn<ReportFont>("font");
        QTest::newRow("arial 10") << arial(10);
        QTest::newRow("times 12 bold") << times(12, Bold);
        QTest::newRow("arial 8") << arial(8);
    }
    void sameWidthsAt96And300Dpi() {
        QFETCH(ReportFont, font);
        const QString text =
            QStringLiteral("|Указание ответственного исполнителя о мерах в случаях нарушения срока|");
        ReportTemplate t(QStringLiteral("QR2"));
        t.detail = band(QStringLiteral("QRBand1"), BandKind::Detail, 50.0,
                        {label(QStringLiteral("QRLabel1"), text, 5.0, 10.0, 5.0, 5.0, font)});
        const VectorPages pages = runPages(t);
        const PageOp* op = findText(pages.pages[0], text);
        QVERIFY(op);
        const QImage direct = renderPage(pages.pages[0], 96);
        const QString pdf = dir_.filePath(QStringLiteral("widths.pdf"));
        writePdf(pages, pdf, 300);
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-gray"),
             QStringLiteral("-singlefile"), pdf, dir_.filePath(QStringLiteral("widths"))});
        const QImage fromPdf(dir_.filePath(QStringLiteral("widths.pgm")));
        QVERIFY(!fromPdf.isNull());

        const double px = 25.4 / 96;
        const int y0 = int(toMm(op->box.y()) / px), y1 = int(toMm(op->box.bottom()) / px) + 1;
        const auto barsApart = [&](const QImage& img) {
            const int left = int(toMm(op->box.x()) / px);
            const int right = int(toMm(op->box.x() + op->box.width()) / px);
            const double a = inkCentreX(img, left - 3, left + 4, y0, y1);
            const double b = inkCentreX(img, right - 4, right + 3, y0, y1);
            return (b - a) * px;
        };
        const double imageWidth = barsApart(direct), pdfWidth = barsApart(fromPdf);
        qInfo("between the bars: 96 dpi image %.3f mm, 300 dpi PDF %.3f mm", imageWidth, pdfWidth);
        // Windows' own font engine draws the glyphs of a screen image on its pixel grid: there the bars
        // stand within a pixel of where the PDF puts them (Qt's FreeType engine under the same system
        // keeps them within 0.1 mm); on paper a pixel is a few hundredths of a millimetre.
#ifdef Q_OS_WIN
        const double limit = px;
#else
        const double limit = 0.1;
#endif
        QVERIFY2(std::abs(imageWidth - pdfWidth) <= limit,
                 qPrintable(
                     QStringLiteral("96 dpi image %1 mm, 300 dpi PDF %2 mm").arg(imageWidth).arg(pdfWidth)));
        // And both are the width the run measured, less one bar's advance.
        QVERIFY2(std::abs(imageWidth - toMm(op->box.width())) < 1.0, qPrintable(QString::number(imageWidth)));
    }

    // A later element's white box hides what an earlier one drew there; what it does not cover stays.
    void laterWhiteBoxCovers() {
        const auto make = [](bool both) {
            ReportTemplate t(QStringLiteral("QR12"));
            std::vector<Element> rows;
            if (both)
                rows.push_back(label(QStringLiteral("QRLabel1"), QStringLiteral("длинная организация"), 0.0,
                                     0.0, 5.0, 4.5));
            rows.push_back(
                label(QStringLiteral("QRLabel2"), QStringLiteral("исполнитель"), 15.0, 0.0, 5.0, 4.5));
            t.detail = band(QStringLiteral("QRBand2"), BandKind::Detail, 10.0, rows);
            return runPages(t);
        };
        const VectorPages both = make(true), alone = make(false);
        const PageOp* box = before(both.pages[0], findText(both.pages[0], QStringLiteral("исполнитель")));
        const QImage a = renderPage(both.pages[0], 300), b = renderPage(alone.pages[0], 300);
        const double s = 300 / unitsPerInch;
        const QRect covered(int(box->box.x() * s) + 1, int(box->box.y() * s) + 1,
                            int(box->box.width() * s) - 2, int(box->box.height() * s) - 2);
        QCOMPARE(a.copy(covered), b.copy(covered));
        const QRect before(int(mm(10.0) * s), covered.y(), int(mm(5.0) * s) - 2, covered.height());
        QVERIFY(a.copy(before) != b.copy(before)); // the earlier text is there left of the box
    }

    // A dotted separator looks dotted wherever it is drawn: along the line the ink comes in dots with
    // gaps between them, both of a size that reads on the screen and at 300 dpi, whatever the
    // resolution the PDF was written at.
    void dottedLineLooksDotted_data() {
        QTest::addColumn<int>("writtenDpi"); // 0: drawn straight into a screen image
        QTest::addColumn<int>("seenDpi");
        QTest::newRow("screen 96 dpi") << 0 << 96;
        QTest::newRow("PDF of 1200 dpi at 300 dpi") << 1200 << 300;
        QTest::newRow("PDF of 300 dpi at 300 dpi") << 300 << 300;
    }
    void dottedLineLooksDotted() {
        QFETCH(int, writtenDpi);
        QFETCH(int, seenDpi);
        ReportTemplate t(QStringLiteral("QR5"));
        t.detail = band(QStringLiteral("QRBand1"), BandKind::Detail, 30.0,
                        {hLine(QStringLiteral("QRShape1"), 20.0, 10.0, 100.0, 2.0, LineStyle::Dotted)});
        const VectorPages pages = runPages(t);
        QImage img;
        if (writtenDpi == 0) {
            img = renderPage(pages.pages[0], seenDpi);
        } else {
            const QString pdf = dir_.filePath(QStringLiteral("dotted.pdf"));
            writePdf(pages, pdf, writtenDpi);
            run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(seenDpi), QStringLiteral("-gray"),
                 QStringLiteral("-singlefile"), pdf, dir_.filePath(QStringLiteral("dotted"))});
            img = QImage(dir_.filePath(QStringLiteral("dotted.pgm")));
        }
        QVERIFY(!img.isNull());
        // The line's row: 10 mm margin + 10 mm + half of 2 mm; read the darkest of the rows about it.
        const double px = 25.4 / seenDpi;
        const int y = int(21.0 / px);
        const int x0 = int(31.0 / px), x1 = int(129.0 / px); // inside the line's 30..130 mm
        QVector<int> ink;
        for (int x = x0; x < x1; ++x) {
            int darkest = 255;
            for (int dy = -2; dy <= 2; ++dy)
                darkest = std::min(darkest, qGray(img.pixel(x, y + dy)));
            ink << (darkest < 160 ? 1 : 0);
        }
        // Runs of ink and of paper along the line.
        QVector<int> dots, gaps;
        for (int i = 0; i < ink.size();) {
            int j = i;
            while (j < ink.size() && ink[j] == ink[i])
                ++j;
            if (i > 0 && j < ink.size()) (ink[i] ? dots : gaps) << j - i; // whole runs only
            i = j;
        }
        QVERIFY2(!dots.isEmpty() && !gaps.isEmpty(), "the line is solid or missing");
        const double dotMm = std::accumulate(dots.begin(), dots.end(), 0.0) / dots.size() * px;
        const double gapMm = std::accumulate(gaps.begin(), gaps.end(), 0.0) / gaps.size() * px;
        qInfo("%lld dots over 98 mm, dot %.3f mm, gap %.3f mm", qint64(dots.size()), dotMm, gapMm);
        // 0.3 mm dots 0.5 mm apart: about 122 dots over 98 mm; each gap at least a pixel wide.
        QVERIFY2(dots.size() > 100 && dots.size() < 140, qPrintable(QString::number(dots.size())));
        QVERIFY2(*std::min_element(gaps.begin(), gaps.end()) >= 1, "dots run together");
        QVERIFY2(std::abs(dotMm - 0.3) <= px && std::abs(gapMm - 0.5) <= px,
                 qPrintable(QStringLiteral("dot %1 mm, gap %2 mm").arg(dotMm).arg(gapMm)));
    }

    // Rich text wraps to its box and what does not fit the box height is not drawn.
    void richTextCutAtBottom_data() {
        QTest::addColumn<double>("heightMm");
        QTest::newRow("10 mm") << 10.0;
        QTest::newRow("25 mm") << 25.0;
    }
    void richTextCutAtBottom() {
        QFETCH(double, heightMm);
        QString memo;
        for (int i = 0; i < 40; ++i)
            memo += QStringLiteral("Краткое содержание документа номер %1. ").arg(i);
        MemoryDataset ds(QStringLiteral("Table2"), journalFields(), {{QStringLiteral("1"), QDate(), memo}});
        ds.open();
        ReportTemplate t(QStringLiteral("QR4"));
        t.detail = band(QStringLiteral("QRBand2"), BandKind::Detail, 100.0,
                        {fieldRichText(QStringLiteral("QRDBRichText1"), &ds, QStringLiteral("Fabula"), 8.5,
                                       3.9, 76.5, heightMm, times(10))});
        const VectorPages pages = runPages(t);
        const QImage img = renderPage(pages.pages[0], 300);
        const auto inkRows = [&](double fromMm, double toMm_, double leftMm, double rightMm) {
            const double k = 300 / 25.4;
            int rows = 0;
            for (int y = int(fromMm * k); y < int(toMm_ * k); ++y)
                for (int x = int(leftMm * k); x < int(rightMm * k); ++x)
                    if (qGray(img.pixel(x, y)) < 128) {
                        ++rows;
                        break;
                    }
            return rows;
        };
        const double top = 10.0 + 3.9, bottom = top + heightMm;
        QVERIFY(inkRows(top, bottom, 18.5, 18.5 + 76.5) > 0);
        QCOMPARE(inkRows(bottom + 0.1, 110.0, 0.0, 210.0), 0);         // nothing below the box
        QCOMPARE(inkRows(top, bottom, 18.5 + 76.6, 210.0), 0);         // wrapped inside its width
        QVERIFY(inkRows(bottom - 3.0, bottom, 18.5, 18.5 + 76.5) > 0); // filled to its bottom
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
