// Printing through a real print queue: the system's default printer (a PDF queue set up by
// scripts/setup-print-queue) gets the pages through the same code path as the preview's print command,
// and the sheet it makes has the boxes where the page model put them.

#include "PrintRun.h"
#include "ReportTemplate.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>

using namespace report;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first dark column and row of the ink in an image, in millimetres at the given resolution.
QPointF firstInk(const QImage& img, double dpi) {
    int left = img.width(), top = img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    const double k = 25.4 / dpi;
    return {left * k, top * k};
}

} // namespace

class TestReportCups : public QObject {
    Q_OBJECT

private slots:
    // The queue names its files by the job, so a second print takes the name of the first one's file,
    // which the first row leaves in the folder: the printed file is known by its time, not its name.
    void printsToTheDefaultQueue_data() {
        QTest::addColumn<bool>("leaveFile");
        QTest::newRow("first print") << true;
        QTest::newRow("over the file an earlier print left") << false;
    }

    void printsToTheDefaultQueue() {
        QFETCH(bool, leaveFile);
        const QString dest = run(QStringLiteral("lpstat"), {QStringLiteral("-d")});
        if (!dest.contains(QStringLiteral("destination:")))
            QFAIL("no default print queue: run scripts/setup-print-queue (cups, printer-driver-cups-pdf)");

        // A frame whose top left corner stands 20 mm from the paper's edges: 10 mm margin + 10 mm.
        ReportTemplate t(QStringLiteral("QRCups"));
        t.title = Band{};
        t.title->height = mm(60.0);
        t.title->elements.push_back(rectangle(QStringLiteral("QRShape1"), 10, 10, 50, 30));
        t.detail.height = mm(10.0);

        const QDir out(QDir::homePath() + QStringLiteral("/PDF"));
        // File times may keep whole seconds only.
        QDateTime started = QDateTime::currentDateTime();
        started.setTime(QTime(started.time().hour(), started.time().minute(), started.time().second()));
        QVERIFY(printReport(t));

        QString printed;
        for (int i = 0; i < 300 && printed.isEmpty(); ++i) {
            QTest::qWait(100);
            for (const QFileInfo& f : out.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time))
                if (f.lastModified() >= started) printed = f.filePath();
        }
        QVERIFY2(!printed.isEmpty(), "the queue wrote no PDF within 30 s");
        QTest::qWait(500); // the writer closes its file after naming it
        const double dpi = 300;
        const QString png = QDir::temp().filePath(QStringLiteral("vedomir-cups-page"));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), printed, png});
        QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        QVERIFY(qAbs(page.width() * 25.4 / dpi - 210) < 1); // A4 portrait
        const QPointF corner = firstInk(page, dpi);
        qInfo("frame corner on the printed sheet: %.3f mm, %.3f mm", corner.x(), corner.y());
        QVERIFY2(qAbs(corner.x() - 20) < 0.3 && qAbs(corner.y() - 20) < 0.3,
                 qPrintable(QStringLiteral("frame at %1, %2 mm").arg(corner.x()).arg(corner.y())));
        QFile::remove(png + QStringLiteral(".png"));
        if (!leaveFile) QFile::remove(printed);
    }
};

QTEST_MAIN(TestReportCups)
#include "tst_report_cups.moc"
