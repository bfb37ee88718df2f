// The forms on the drivers of real office printers: a CUPS scheduler of the test's own with file-device
// queues on CUPS's Generic PostScript and HP LaserJet (PCL) drivers, whose printers cannot print to the
// paper's edge. The decree card and both journal registers go through the print command's code path to
// each queue and to a PDF file; the sheets come out A4 in the form's orientation, with the ink where the
// PDF has it, nothing cut inside the printable area; a page range prints exactly its pages, and a
// printer without A4 sheets is refused with a message, never printed on.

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
        t.printChoices.fromPage = from;
        t.printChoices.toPage = to;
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
        for (const auto& [queue, border] : {std::pair{QStringLiteral("VedomirPS"), postScriptBorder},
                                            std::pair{QStringLiteral("VedomirPCL"), laserJetBorder}}) {
            const QString driver = queue == QLatin1String("VedomirPS") ? QStringLiteral("PostScript")
                                                                       : QStringLiteral("LaserJet");
            QTest::addRow("%s decree card", qPrintable(driver)) << queue << border << 0;
            QTest::addRow("%s letters register", qPrintable(driver)) << queue << border << 1;
            QTest::addRow("%s decree register", qPrintable(driver)) << queue << border << 2;
        }
    }
    void formsOnEveryDriver() {
        QFETCH(QString, queue);
        QFETCH(QMarginsF, border);
        QFETCH(int, form);
        ReportTemplate& t = this->form(form);
        const bool landscape = t.pageSetup.orientation == QPageLayout::Landscape;
        const QList<QImage> pdf = print(t, QString());
        QList<QImage> paper = print(t, queue);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(paper.size(), pdf.size());
        // The printable area on the form's own sheet: a landscape form lies turned on the paper.
        const QMarginsF b =
            landscape ? QMarginsF(border.bottom(), border.left(), border.top(), border.right()) : border;
        const QSizeF sheet = landscape ? QSizeF(297, 210) : QSizeF(210, 297);
        const QRectF printable =
            QRectF(QPointF(0, 0), sheet).marginsRemoved(b + QMarginsF(0.3, 0.3, 0.3, 0.3));
        double worst = 0;
        qint64 unmatched = 0;
        for (qsizetype i = 0; i < pdf.size(); ++i) {
            const QSizeF paperSize = printed::sizeMm(paper[i]);
            QVERIFY2(std::abs(paperSize.width() - 210) < 0.3 && std::abs(paperSize.height() - 297) < 0.3,
                     qPrintable(
                         QStringLiteral("sheet %1 x %2 mm").arg(paperSize.width()).arg(paperSize.height())));
            const QImage seen = landscape ? paper[i].transformed(QTransform().rotate(90)) : paper[i];
            QCOMPARE(printed::sizeMm(seen).toSize(), printed::sizeMm(pdf[i]).toSize());
            // The ink's extent and, cell by cell, where its ink lies.
            const QRectF a = printed::inkBounds(pdf[i], printable), c = printed::inkBounds(seen, printable);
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
            QVERIFY2(!a.isEmpty(), qPrintable(where));
            for (double d :
                 {a.left() - c.left(), a.top() - c.top(), a.right() - c.right(), a.bottom() - c.bottom()}) {
                worst = std::max(worst, std::abs(d));
                QVERIFY2(std::abs(d) <= 0.1, qPrintable(where));
            }
            // Every mark of the PDF is on the printed sheet, and the printed sheet has nothing else: each
            // ink pixel of one has ink of the other within two pixels (0.17 mm; the renderers round the
            // edges of the same glyph a pixel apart).
            const qint64 missing = printed::unmatchedInk(pdf[i], seen, printable, 2);
            const qint64 extra = printed::unmatchedInk(seen, pdf[i], printable, 2);
            unmatched = std::max({unmatched, missing, extra});
            QVERIFY2(
                missing == 0 && extra == 0,
                qPrintable(QStringLiteral("sheet %1: %2 pixels of the PDF's ink missing, %3 pixels more ink")
                               .arg(i + 1)
                               .arg(missing)
                               .arg(extra)));
        }
        qInfo("%lld sheets, ink extent within %.3f mm of the PDF's, %lld pixels unmatched within 0.17 mm",
              qint64(pdf.size()), worst, unmatched);
        QVERIFY(errors_.isEmpty());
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

    // Pages 2 to 3 of the decree register: exactly those two sheets, the same as the PDF's.
    void pageRangePrintsItsPages_data() {
        QTest::addColumn<QString>("queue");
        QTest::newRow("PostScript") << QStringLiteral("VedomirPS");
        QTest::newRow("LaserJet") << QStringLiteral("VedomirPCL");
    }
    void pageRangePrintsItsPages() {
        QFETCH(QString, queue);
        const QList<QImage> all = print(*decrees_, QString());
        QVERIFY2(all.size() >= 3, qPrintable(QString::number(all.size())));
        const QList<QImage> range = print(*decrees_, queue, 2, 3);
        QCOMPARE(range.size(), 2);
        const QRectF area(15, 15, 267, 180);
        for (int i = 0; i < 2; ++i) {
            const QImage seen = range[i].transformed(QTransform().rotate(90));
            const qint64 missing = printed::unmatchedInk(all[i + 1], seen, area, 2);
            const qint64 extra = printed::unmatchedInk(seen, all[i + 1], area, 2);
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
};

QTEST_MAIN(TestReportsPrinters)
#include "tst_reports_printers.moc"
