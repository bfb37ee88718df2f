// The forms on the drivers of real office printers: a CUPS scheduler of the test's own with file-device
// queues on CUPS's Generic PostScript and HP LaserJet (PCL) drivers, whose printers cannot print to the
// paper's edge, and on the PostScript driver with 12.7 mm of unprintable border on every side. The
// decree card and both journal registers go through the print command's code path to each queue and to
// a PDF file; the sheets come out A4 in the form's orientation with every mark of the PDF on them and
// inside what the printer prints: as the PDF has it where the printer reaches the form's marks, else the
// PDF scaled about the sheet's centre, by the same amount on every sheet, and the clerk told so once. A
// page range prints exactly its pages; a printer without A4 sheets, or one leaving too little of the
// sheet, is refused with a message, never printed on.

#include "Application.h"
#include "PreviewDriver.h"
#include "PrintRun.h"
#include "PrintedSheets.h"
#include "PrivateCups.h"
#include "ReportsFixture.h"
#include "TQR5.h"
#include "TQR6.h"
#include "TQR7.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// The unprintable border of each driver on the portrait sheet, in millimetres: left, top, right, bottom.
const QMarginsF postScriptBorder(4.24, 4.24, 4.24, 4.24);
const QMarginsF laserJetBorder(6.35, 12.7, 6.35, 12.7);
const QMarginsF wideBorder(12.7, 12.7, 12.7, 12.7);

} // namespace

class TestReportsPrinters : public QObject {
    Q_OBJECT
    Application app_;
    PrivateCups cups_;
    QTemporaryDir work_;
    std::unique_ptr<Journals> journals_;
    std::unique_ptr<ReportTemplate> card_, letters_, decrees_;
    QStringList errors_;

    ReportTemplate& form(int i) { return i == 0 ? *card_ : i == 1 ? *letters_ : *decrees_; }

    // The sheets of a print to the queue (empty: to a PDF file), landscape ones turned back the way the
    // form reads (CUPS turns a landscape page a quarter turn anticlockwise onto the portrait paper).
    QList<QImage> print(ReportTemplate& t, const QString& queue, int from = 0, int to = 0) {
        t.printChoices = {};
        if (from > 0) t.printChoices.pages.addRange(from, to);
        QString out;
        if (queue.isEmpty()) {
            out = work_.filePath(QStringLiteral("%1.pdf").arg(t.objectName()));
            t.printChoices.outputFile = out;
        } else {
            t.printChoices.printerName = queue;
            cups_.clearOutput(queue);
            out = cups_.outputOf(queue);
        }
        if (!printReport(t)) return {};
        if (!queue.isEmpty() && !cups_.waitIdle()) return {};
        return printed::sheets(out, work_.path());
    }

private slots:
    void initTestCase() {
#ifdef Q_OS_WIN
        // The scheduler is the machine's Linux CUPS; a Windows program prints through the Windows
        // spooler, which wine gives no queue of this scheduler.
        QSKIP("a private CUPS scheduler is Linux's print path: not under wine");
#endif
        QVERIFY(haveFonts());
        app_.setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
        const QString started = cups_.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        for (const auto& [queue, model] : {std::pair{"VedomirPS", "drv:///sample.drv/generic.ppd"},
                                           std::pair{"VedomirPCL", "drv:///sample.drv/laserjet.ppd"},
                                           std::pair{"VedomirLabel", "drv:///sample.drv/dymo.ppd"}}) {
            const QString added = cups_.addQueue(QString::fromLatin1(queue), QString::fromLatin1(model));
            QVERIFY2(added.isEmpty(), qPrintable(added));
        }
        for (const auto& [queue, border] :
             {std::pair{"VedomirWide", 12.7}, std::pair{"VedomirNarrow", 60.0}}) {
            const QString added = cups_.addQueue(QString::fromLatin1(queue),
                                                 QStringLiteral("drv:///sample.drv/generic.ppd"), border);
            QVERIFY2(added.isEmpty(), qPrintable(added));
        }
        journals_ = std::make_unique<Journals>();
        for (int i = 1; i <= 40; ++i) {
            addRecord(journals_->dm->Table3, registerRecord(true, i));
            addRecord(journals_->dm->Table2, registerRecord(false, i));
        }
        journals_->dm->Table3.first();
        card_ = std::make_unique<TQR5>(*journals_->dm);
        letters_ = std::make_unique<TQR6>(*journals_->dm);
        decrees_ = std::make_unique<TQR7>(*journals_->dm);
    }
    void init() {
        errors_.clear();
        answerErrorBoxes(errors_);
    }
    void cleanup() {
        stopWatching();
    }

    void formsOnEveryDriver_data() {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QMarginsF>("border");
        QTest::addColumn<int>("form");
        for (const auto& [queue, border, driver] : {std::tuple{"VedomirPS", postScriptBorder, "PostScript"},
                                                    std::tuple{"VedomirPCL", laserJetBorder, "LaserJet"},
                                                    std::tuple{"VedomirWide", wideBorder, "12.7 mm"}}) {
            QTest::addRow("%s decree card", driver) << QString::fromLatin1(queue) << border << 0;
            QTest::addRow("%s letters register", driver) << QString::fromLatin1(queue) << border << 1;
            QTest::addRow("%s decree register", driver) << QString::fromLatin1(queue) << border << 2;
        }
    }
    void formsOnEveryDriver() {
        QFETCH(QString, queue);
        QFETCH(QMarginsF, border);
        QFETCH(int, form);
        ReportTemplate& t = this->form(form);
        const bool landscape = t.pageSetup.orientation == QPageLayout::Landscape;
        const QList<QImage> pdf = print(t, QString());
        const QString pdfPath = t.printChoices.outputFile;
        QVERIFY(!pdf.isEmpty());
        QVERIFY(errors_.isEmpty());
        QList<QImage> paper = print(t, queue);
        QCOMPARE(paper.size(), pdf.size());
        // The printable area on the form's own sheet: a landscape form lies turned on the paper.
        const QMarginsF b =
            landscape ? QMarginsF(border.bottom(), border.left(), border.top(), border.right()) : border;
        const QSizeF sheet = landscape ? QSizeF(297, 210) : QSizeF(210, 297);
        const QRectF whole(QPointF(0, 0), sheet);
        const QRectF printable = whole.marginsRemoved(b - QMarginsF(0.1, 0.1, 0.1, 0.1));
        // The scale the printed sheets show, from the extent of their ink against the PDF's.
        QList<QImage> seen;
        double scale = 0;
        for (qsizetype i = 0; i < pdf.size(); ++i) {
            const QSizeF paperSize = printed::sizeMm(paper[i]);
            QVERIFY2(std::abs(paperSize.width() - 210) < 0.3 && std::abs(paperSize.height() - 297) < 0.3,
                     qPrintable(
                         QStringLiteral("sheet %1 x %2 mm").arg(paperSize.width()).arg(paperSize.height())));
            seen << (landscape ? paper[i].transformed(QTransform().rotate(90)) : paper[i]);
            QCOMPARE(printed::sizeMm(seen[i]).toSize(), printed::sizeMm(pdf[i]).toSize());
            const QRectF a = printed::inkBounds(pdf[i], whole), c = printed::inkBounds(seen[i], whole);
            const QString where = QStringLiteral("sheet %1: PDF ink %2,%3-%4,%5 mm, printed %6,%7-%8,%9 mm")
                                      .arg(i + 1)
                                      .arg(a.left())
                                      .arg(a.top())
                                      .arg(a.right())
                                      .arg(a.bottom())
                                      .arg(c.left())
                                      .arg(c.top())
                                      .arg(c.right())
                                      .arg(c.bottom());
            QVERIFY2(!a.isEmpty() && !c.isEmpty(), qPrintable(where));
            QVERIFY2(printable.contains(c),
                     qPrintable(where + QStringLiteral(": ink outside what the printer prints")));
            const double sx = c.width() / a.width(), sy = c.height() / a.height();
            QVERIFY2(std::abs(sx - sy) < 0.004, qPrintable(where));
            if (i == 0) scale = sx;
            QVERIFY2(std::abs(sx - scale) < 0.004, qPrintable(where + QStringLiteral(": scaled otherwise")));
        }
        const bool scaled = scale < 0.995;
        // Every mark of the PDF is on the printed sheet, where the PDF scaled as printed has it, and the
        // printed sheet has nothing else: each ink pixel of one has ink of the other within two pixels
        // (0.17 mm; the renderers round the edges of the same glyph a pixel apart), three where the PDF
        // is rendered scaled (0.25 mm: the glyphs are rounded at another size, to a pixel of another grid).
        const QList<QImage> expected = scaled ? printed::scaledSheets(pdfPath, work_.path(), scale) : pdf;
        const int radius = scaled ? 3 : 2;
        QCOMPARE(expected.size(), pdf.size());
        qint64 unmatched = 0;
        for (qsizetype i = 0; i < pdf.size(); ++i) {
            const qint64 missing = printed::unmatchedInk(expected[i], seen[i], whole, radius);
            const qint64 extra = printed::unmatchedInk(seen[i], expected[i], whole, radius);
            unmatched = std::max({unmatched, missing, extra});
            QVERIFY2(
                missing == 0 && extra == 0,
                qPrintable(QStringLiteral("sheet %1: %2 pixels of the PDF's ink missing, %3 pixels more ink")
                               .arg(i + 1)
                               .arg(missing)
                               .arg(extra)));
        }
        qInfo("%lld sheets at %.1f %%, %lld pixels unmatched within %d pixels", qint64(pdf.size()),
              scale * 100, unmatched, radius);
        // A scaled print is told once, naming the printer and how far the pages were scaled.
        if (scaled) {
            QCOMPARE(errors_.size(), 1);
            const QString percent = QStringLiteral("%1 %").arg(int(scale * 100 + 0.5));
            const QString percentBelow = QStringLiteral("%1 %").arg(int(scale * 100 + 0.5) - 1);
            QVERIFY2(
                errors_[0].startsWith(Application::title() + QStringLiteral(": Принтер «%1»").arg(queue)) &&
                    (errors_[0].contains(percent) || errors_[0].contains(percentBelow)),
                qPrintable(errors_[0]));
        } else {
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        }
        // Text reaches a PostScript printer as outline fonts, not as bitmaps of the driver's resolution.
        if (queue == QLatin1String("VedomirPS")) {
            QFile ps(cups_.outputOf(queue));
            QVERIFY(ps.open(QIODevice::ReadOnly));
            const QByteArray program = ps.readAll();
            QVERIFY2(!program.contains("/FontType 3 ") && !program.contains("/FontType 3\n"),
                     "the fonts came out as bitmaps (Type 3)");
            QVERIFY(program.contains("/FontType 42"));
        }
    }

    // Pages 2 to 3 of the decree register: exactly those two sheets, the same as the whole register's.
    void pageRangePrintsItsPages_data() {
        QTest::addColumn<QString>("queue");
        QTest::newRow("PostScript") << QStringLiteral("VedomirPS");
        QTest::newRow("LaserJet") << QStringLiteral("VedomirPCL");
    }
    void pageRangePrintsItsPages() {
        QFETCH(QString, queue);
        const QList<QImage> all = print(*decrees_, queue);
        QVERIFY2(all.size() >= 3, qPrintable(QString::number(all.size())));
        const QList<QImage> range = print(*decrees_, queue, 2, 3);
        QCOMPARE(range.size(), 2);
        const QRectF area(0, 0, 210, 297);
        for (int i = 0; i < 2; ++i) {
            const qint64 missing = printed::unmatchedInk(all[i + 1], range[i], area, 1);
            const qint64 extra = printed::unmatchedInk(range[i], all[i + 1], area, 1);
            QVERIFY2(missing == 0 && extra == 0,
                     qPrintable(QStringLiteral("sheet %1 is not page %2: %3 pixels missing, %4 more")
                                    .arg(i + 1)
                                    .arg(i + 2)
                                    .arg(missing)
                                    .arg(extra)));
        }
    }

    // A printer that has no A4 sheets is told about in the error box; nothing is printed on it.
    void printerWithoutA4Refused() {
        cups_.clearOutput(QStringLiteral("VedomirLabel"));
        card_->printChoices = {};
        card_->printChoices.printerName = QStringLiteral("VedomirLabel");
        QVERIFY(!printReport(*card_));
        QVERIFY(cups_.waitIdle());
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].startsWith(Application::title() + QStringLiteral(": Принтер «VedomirLabel»")) &&
                     errors_[0].contains(QStringLiteral("A4")),
                 qPrintable(errors_[0]));
        QVERIFY(!QFile::exists(cups_.outputOf(QStringLiteral("VedomirLabel"))));
    }

    // A printer that prints too little of the sheet for the form, even scaled, is refused in the error box,
    // naming it and its margins; nothing is printed on it.
    void printerWithTooLittleOfTheSheetRefused() {
        cups_.clearOutput(QStringLiteral("VedomirNarrow"));
        card_->printChoices = {};
        card_->printChoices.printerName = QStringLiteral("VedomirNarrow");
        QVERIFY(!printReport(*card_));
        QVERIFY(cups_.waitIdle());
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].startsWith(Application::title() + QStringLiteral(": Принтер «VedomirNarrow»")) &&
                     errors_[0].contains(QStringLiteral("слева 60,0 мм, сверху 60,0 мм")) &&
                     errors_[0].contains(QStringLiteral("не напечатан")),
                 qPrintable(errors_[0]));
        QVERIFY(!QFile::exists(cups_.outputOf(QStringLiteral("VedomirNarrow"))));
    }
};

QTEST_MAIN(TestReportsPrinters)
#include "tst_reports_printers.moc"
