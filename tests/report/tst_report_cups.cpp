// Printing through a real print queue: the default destination of a CUPS scheduler of the test's own (a
// queue without hardware margins, printing into a file) gets the pages through the same code path as the
// preview's print command, and the sheet it makes has the boxes where the page model put them. Each
// print's sheet is its own: the queue's file is emptied before each print and read once the job is done.

#include "PrintRun.h"
#include "PrintedSheets.h"
#include "PrivateCups.h"
#include "ReportTemplate.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace report;

class TestReportCups : public QObject {
    Q_OBJECT
    PrivateCups cups_;
    QTemporaryDir work_;
    const QString queue_ = QStringLiteral("VedomirPDF");

private slots:
    void initTestCase() {
#ifdef Q_OS_WIN
        // The scheduler is the machine's Linux CUPS; a Windows program prints through the Windows
        // spooler, which wine gives no queue of this scheduler.
        QSKIP("a private CUPS scheduler is Linux's print path: not under wine");
#endif
        const QString started = cups_.start();
        QVERIFY2(started.isEmpty(), qPrintable(started));
        const QString added = cups_.addQueue(queue_, QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd"));
        QVERIFY2(added.isEmpty(), qPrintable(added + QStringLiteral(" (printer-driver-cups-pdf)")));
    }

    // Two prints one after the other, each with its frame elsewhere.
    void printsToTheDefaultQueue_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("first print") << 10.0 << 10.0;
        QTest::newRow("second print") << 30.0 << 15.0;
    }
    void printsToTheDefaultQueue() {
        QFETCH(double, left);
        QFETCH(double, top);
        // The frame's top left corner stands 10 mm (the margin) further from the paper's edges.
        ReportTemplate t(QStringLiteral("QRCups"));
        t.title = Band{};
        t.title->height = mm(60.0);
        t.title->elements.push_back(rectangle(QStringLiteral("QRShape1"), left, top, 50, 30));
        t.detail.height = mm(10.0);

        cups_.clearOutput(queue_);
        QVERIFY(printReport(t)); // no printer named: the default destination
        QVERIFY2(cups_.waitIdle(), "the job did not finish within a minute");
        const QList<QImage> sheets = printed::sheets(cups_.outputOf(queue_), work_.path());
        QCOMPARE(sheets.size(), 1);
        const QSizeF size = printed::sizeMm(sheets[0]);
        QVERIFY2(std::abs(size.width() - 210) < 0.3 && std::abs(size.height() - 297) < 0.3,
                 qPrintable(QStringLiteral("sheet %1 x %2 mm").arg(size.width()).arg(size.height())));
        const QRectF frame = printed::inkBounds(sheets[0], QRectF(0, 0, 210, 297));
        qInfo("frame corner on the printed sheet: %.3f mm, %.3f mm", frame.left(), frame.top());
        // Within the 300-dpi pixel that holds the corner, or the one before it (the renderer puts a
        // hairline on the lower pixel when it lies on a pixel's edge).
        const double pixel = 25.4 / printed::dpi;
        QVERIFY2(std::abs(frame.left() - (10 + left)) <= 1.5 * pixel &&
                     std::abs(frame.top() - (10 + top)) <= 1.5 * pixel,
                 qPrintable(QStringLiteral("frame at %1, %2 mm").arg(frame.left()).arg(frame.top())));
    }
};

QTEST_MAIN(TestReportCups)
#include "tst_report_cups.moc"
