// The preview window on a real X display without a window manager: it opens maximised, filling the
// screen's available area, and restored it keeps a size in which its tool bar and the page are seen.

#include "PageFixtures.h"
#include "Preview.h"
#include "PreviewDriver.h"

#include <QApplication>
#include <QScreen>
#include <QToolBar>
#include <QtTest>

using namespace report;

class TestReportPreviewWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
                 "run on an X display without a window manager (xvfb-run)");
        QVERIFY(haveReportFonts());
    }

    void opensMaximisedAndRestoresUsable() {
        ReportTemplate t(QStringLiteral("QR5"));
        t.detail = band(QStringLiteral("QRBand1"), BandKind::Detail, 50.0,
                        {label(QStringLiteral("QRLabel1"), QStringLiteral("КАРТОЧКА"), 10.0, 0.0, 5.0, 5.0)});
        QRect opened, restored;
        bool toolBarWhole = false;
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w) || !w->isVisible()) return false;
            QTest::qWait(200); // let the X server report where the window is
            opened = w->geometry();
            w->showNormal();
            QTest::qWait(200);
            restored = w->geometry();
            auto* bar = w->findChild<QToolBar*>();
            QWidget* last = bar->widgetForAction(w->command(QStringLiteral("Close")));
            toolBarWhole = last && last->isVisible() && last->geometry().right() < bar->width();
            w->close();
            return true;
        });
        previewReport(t);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        qInfo("screen %dx%d, opened %dx%d, restored %dx%d", area.width(), area.height(), opened.width(),
              opened.height(), restored.width(), restored.height());
        QCOMPARE(opened.size(), area.size());
        QVERIFY2(restored.width() >= area.width() / 2 && restored.height() >= area.height() / 2,
                 qPrintable(QStringLiteral("%1x%2").arg(restored.width()).arg(restored.height())));
        QVERIFY(toolBarWhole);
    }
};

QTEST_MAIN(TestReportPreviewWindow)
#include "tst_report_preview_window.moc"
