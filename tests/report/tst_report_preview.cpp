// The preview operation and its window, driven by real clicks and key presses: it returns only when
// the window is closed, shows pages as they are made, zooms, pages through, saves and loads prepared
// pages, refuses a damaged file, and closing during the run cancels it.

#include "MachineTool.h"
#include "MemoryDataset.h"
#include "PageFixtures.h"
#include "PageView.h"
#include "Preview.h"
#include "PreviewDriver.h"
#include "PreviewWindow.h"

#include "Application.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>

using namespace report;

namespace {

struct Register {
    MemoryDataset ds{QStringLiteral("Table3"), journalFields(), numberedRows(60)};
    ReportTemplate t{QStringLiteral("QR7")};
    explicit Register(int records = 60) {
        ds.rows_ = numberedRows(records);
        ds.open();
        t.dataset = &ds;
        t.recordCount = [this] { return qint64(ds.rows_.size()); };
        t.pageSetup.orientation = QPageLayout::Landscape;
        t.title = band(QStringLiteral("QRBand1"), BandKind::Title, 26.2,
                       {label(QStringLiteral("QRLabel1"), QStringLiteral("ЖУРНАЛ"), 127.0, 0.0, 24.1, 6.6,
                              arial(16, Bold))});
        t.detail =
            band(QStringLiteral("QRBand2"), BandKind::Detail, 10.6,
                 {fieldText(QStringLiteral("QRDBText1"), &ds, QStringLiteral("Nom"), 2.1, 0.0, 5.8, 4.5)});
    }
};

// Counts the paint events of a widget.
struct PaintCount : QObject {
    int paints = 0;
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QStringList errors_; // "caption: text" of each error box
    Application app_;

private slots:
    void initTestCase() {
        // No print system: every print here goes to a PDF file, but one that asks for a printer finds none.
        qputenv("CUPS_SERVER", QDir::temp().filePath(QStringLiteral("vedomir-no-cups/socket")).toLocal8Bit());
        QVERIFY(haveReportFonts());
        app_.setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
    }
    void init() {
        errors_.clear();
        answerErrorBoxes(errors_);
    }
    void cleanup() {
        stopWatching();
        QVERIFY(!openPreview());
    }

    void returnsOnlyWhenClosed() {
        Register r; // 60 records: 12 on page 1, 17 on each of the next, 14 on page 4
        bool closedSeen = false;
        QList<int> visited;
        QString status;
        double widthFit = 0, wholeFit = 0, actual = 0;
        whilePreviewing([&](PreviewWindow* w) {
            if (!w->command(QStringLiteral("Print"))->isEnabled()) return false; // the run is still going
            PageView* v = w->view();
            v->setFocus();
            const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(v, k, m);
                visited << v->current();
            };
            key(Qt::Key_End);
            key(Qt::Key_PageUp);
            key(Qt::Key_Home);
            key(Qt::Key_PageDown);
            key(Qt::Key_PageDown, Qt::ControlModifier);
            key(Qt::Key_PageDown); // stays on the last page
            key(Qt::Key_PageUp, Qt::ControlModifier);
            clickCommand(w, "NextPage");
            visited << v->current();
            clickCommand(w, "LastPage");
            visited << v->current();
            status = w->statusText();
            widthFit = v->scale() * mm(297.0); // page width zoom is the first zoom
            clickCommand(w, "WholePage");
            wholeFit = v->scale();
            clickCommand(w, "Actual");
            actual = v->scale();
            clickCommand(w, "PageWidth");
            QObject::connect(w, &PreviewWindow::closed, [&] { closedSeen = true; });
            QTest::keyClick(v, Qt::Key_Escape);
            return true;
        });
        previewReport(r.t);
        QVERIFY(closedSeen); // previewReport returned after the window had closed
        QCOMPARE(visited, (QList<int>{3, 2, 0, 1, 3, 3, 0, 1, 3}));
        QVERIFY2(status.contains(QStringLiteral("Страница 4 из 4")), qPrintable(status));
        QVERIFY(widthFit > 0);
        QVERIFY(wholeFit > 0 && wholeFit * mm(297.0) <= widthFit + 1);
        QCOMPARE(actual, QApplication::primaryScreen()->logicalDotsPerInchX() / unitsPerInch);
        QCOMPARE(r.ds.fieldByName(QStringLiteral("Nom")).asString(), QStringLiteral("60"));
    }

    // While the run adds pages after the one shown, that page stays as it was and is not drawn again (a
    // page read back from the spool is drawn afresh each time); the shown page is drawn when it comes, and
    // when the clerk turns to another.
    void shownPageNotDrawnAgainAsPagesCome() {
        VectorPages pages;
        Page page;
        page.width = mm(210.0);
        page.height = mm(297.0);
        page.ops << PageOp::line(QRect(mm(10.0), mm(10.0), mm(100.0), 0), LineStyle::Solid);
        PageView view;
        view.resize(400, 300);
        PaintCount count(view.viewport());
        view.setPages(&pages);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto comes = [&] {
            pages.pages.push_back(page);
            view.pagesChanged();
            QCoreApplication::processEvents();
        };
        const int empty = count.paints;
        comes();
        const int firstShown = count.paints;
        QVERIFY(firstShown > empty);
        for (int i = 0; i < 5; ++i)
            comes();
        QCOMPARE(count.paints, firstShown);
        view.setCurrent(3);
        QCoreApplication::processEvents();
        QVERIFY(count.paints > firstShown);
    }

    void closingDuringRunCancels() {
        Register r(5000);
        int pagesWhenClosed = 0;
        bool secondReturned = false, printDuringRun = true;
        QString statusDuringRun;
        whilePreviewing([&](PreviewWindow* w) {
            if (w->pages().pageCount() < 2) return false;
            printDuringRun = w->command(QStringLiteral("Print"))->isEnabled();
            statusDuringRun = w->statusText();
            // A second request for the running template changes nothing and returns at once.
            previewReport(r.t);
            secondReturned = true;
            pagesWhenClosed = w->pages().pageCount();
            w->close();
            return true;
        });
        previewReport(r.t);
        QVERIFY(secondReturned);
        QVERIFY(!printDuringRun);
        QVERIFY2(statusDuringRun.contains(QStringLiteral("Подготовлено")), qPrintable(statusDuringRun));
        QVERIFY(pagesWhenClosed >= 2);
        QVERIFY(!r.t.running());
        // The run stopped soon after the close, far from the last record.
        QVERIFY(r.ds.fieldByName(QStringLiteral("Nom")).asString().toInt() < 1000);
    }

    void saveThenLoad() {
        Register r;
        const QString path = dir_.filePath(QStringLiteral("register.vpg"));
        std::vector<Page> shown;
        int loadedCount = 0, shownAfterLoad = -1;
        bool same = true;
        bool setupAfterLoad = true, printAfterLoad = false;
        whilePreviewing([&](PreviewWindow* w) {
            if (!w->command(QStringLiteral("Print"))->isEnabled()) return false;
            for (int i = 0; i < w->pages().pageCount(); ++i)
                shown.push_back(*w->pages().page(i));
            w->chooseFile = [&](bool) { return path; };
            clickCommand(w, "Save");
            w->view()->setCurrent(2);
            clickCommand(w, "Load");
            loadedCount = w->pages().pageCount();
            shownAfterLoad = w->view()->current();
            for (int i = 0; i < loadedCount; ++i)
                same = same && *w->pages().page(i) == shown[size_t(i)];
            setupAfterLoad = w->command(QStringLiteral("PrinterSetup"))->isEnabled();
            printAfterLoad = w->command(QStringLiteral("Print"))->isEnabled();
            clickCommand(w, "Close");
            return true;
        });
        previewReport(r.t);
        QCOMPARE(loadedCount, 4);
        QVERIFY(same);
        QCOMPARE(shownAfterLoad, 0); // a loaded file shows its first page
        QVERIFY(!setupAfterLoad);
        QVERIFY(printAfterLoad);
        QVERIFY(errors_.isEmpty());
    }

    void damagedFileRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("foreign") << QByteArray("%PDF-1.4\n...") << QStringLiteral("не является файлом");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("не существует");
    }
    void damagedFileRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Register r(20);
        const QString path = dir_.filePath(QStringLiteral("bad-%1.vpg").arg(QTest::currentDataTag()));
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        int before = 0, after = 0;
        whilePreviewing([&](PreviewWindow* w) {
            if (!w->command(QStringLiteral("Print"))->isEnabled()) return false;
            before = w->pages().pageCount();
            w->chooseFile = [&](bool) { return path; };
            clickCommand(w, "Load");
            after = w->pages().pageCount();
            w->close();
            return true;
        });
        previewReport(r.t);
        // The program's own error box: its title as caption, the message with a full stop.
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].startsWith(QStringLiteral("Делопроизводство Ворнеталь: ")) &&
                     errors_[0].contains(message) && errors_[0].endsWith(u'.'),
                 qPrintable(errors_[0]));
        QCOMPARE(after, before); // the pages shown stay
    }

    // Printer set-up offers the whole report as the page range, 1 to the page count, and says that it
    // sets up: its title and its accepting button promise no print, and accepting it prints nothing.
    void printerSetupOffersEveryPage() {
#ifdef Q_OS_WIN
        // Windows' print dialog is the system's own window, without Qt's widgets to read.
        QSKIP("the print dialog on Windows is the system's own");
#endif
        Register r; // four pages
        const QString pdf = dir_.filePath(QStringLiteral("setup.pdf"));
        r.t.printChoices.outputFile = pdf;
        QStringList range;
        QString title, accept;
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            onPrintDialog([&](QPrintDialog* dialog) {
                for (auto* box : dialog->findChildren<QSpinBox*>())
                    range << box->objectName() + u'=' + QString::number(box->value());
                title = dialog->windowTitle();
                QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                accept = ok->text();
                QTest::mouseClick(ok, Qt::LeftButton);
            });
            clickCommand(w, "PrinterSetup");
            w->close();
            return true;
        });
        previewReport(r.t);
        QVERIFY2(range.contains(QStringLiteral("from=1")) && range.contains(QStringLiteral("to=4")),
                 qPrintable(range.join(u' ')));
        QCOMPARE(title, QStringLiteral("Настройка принтера"));
        QCOMPARE(accept, QStringLiteral("&Выбрать"));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(errors_.isEmpty());
    }

    // The pages listed in printer set-up's «Страницы» are printed, those and no other, in their order;
    // a listed page beyond the report is not made up.
    void listedPagesPrinted_data() {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QList<int>>("printed");
        QTest::newRow("1,3") << "1,3" << QList<int>{1, 3};
        QTest::newRow("2-4") << "2-4" << QList<int>{2, 3, 4};
        QTest::newRow("4,1-2") << "4,1-2" << QList<int>{1, 2, 4};
        QTest::newRow("3,9") << "3,9" << QList<int>{3};
    }
    void listedPagesPrinted() {
#ifdef Q_OS_WIN
        // The pages are listed in Windows' print dialog, the system's own window without Qt's widgets.
        QSKIP("the print dialog on Windows is the system's own");
#endif
        QFETCH(QString, listed);
        QFETCH(QList<int>, printed);
        Register r; // four pages: numbers 1-15, 16-32, 33-49, 50-60
        const QString pdf = dir_.filePath(QStringLiteral("listed-%1.pdf").arg(QTest::currentDataTag()));
        r.t.printChoices.outputFile = pdf;
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            onPrintDialog([&](QPrintDialog* dialog) {
                auto* pages = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
                auto* list = dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
                QVERIFY(pages && list);
                QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(4, pages->height() / 2));
                list->selectAll();
                QTest::keyClicks(list, listed);
                QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                  Qt::LeftButton);
            });
            clickCommand(w, "PrinterSetup");
            // Qt's dialog forgets a PDF file it was given; the print goes to one all the same.
            r.t.printChoices.outputFile = pdf;
            clickCommand(w, "Print");
            w->close();
            return true;
        });
        previewReport(r.t);
        QVERIFY(errors_.isEmpty());
        const QStringList sheets = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(sheets.size(), printed.size());
        // Each page is told by its first number, which no other page shows.
        const int firstOf[] = {1, 16, 33, 50};
        for (qsizetype i = 0; i < printed.size(); ++i)
            for (int page = 1; page <= 4; ++page) {
                const QRegularExpression number(QStringLiteral("(^|\\s)%1(\\s|$)").arg(firstOf[page - 1]));
                QVERIFY2(
                    number.match(sheets[i]).hasMatch() == (page == printed[i]),
                    qPrintable(QStringLiteral("sheet %1, page %2: %3").arg(i + 1).arg(page).arg(sheets[i])));
            }
    }

    // "Печать" prints the pages the preview shows, as they were made: the report does not run again, so
    // a record changed since is printed as the preview shows it.
    void printPrintsThePagesShown() {
        Register r(20);
        const QString pdf = dir_.filePath(QStringLiteral("printed.pdf"));
        r.t.printChoices.outputFile = pdf;
        bool readAgain = false;
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            r.ds.rows_[19][0] = QStringLiteral("777"); // the data change after the preview was made
            const int reads = r.ds.reads;
            clickCommand(w, "Print");
            readAgain = r.ds.reads != reads;
            w->close();
            return true;
        });
        previewReport(r.t);
        const QString text = pdfText(pdf);
        QVERIFY2(!text.contains(QStringLiteral("777")) && text.contains(QStringLiteral("ЖУРНАЛ")) &&
                     text.contains(QStringLiteral("20")),
                 qPrintable(text));
        QCOMPARE(text.count(u'\f'), 2); // 15 + 5 records: two pages
        QVERIFY(!readAgain);
        QVERIFY(errors_.isEmpty());
    }

    // With no print system reachable (this test's CUPS_SERVER names a socket nobody listens on), "Печать"
    // says so in the error box, once, and nothing is reported printed.
    void noPrinterReachable() {
        Register r(20);
        r.t.printChoices = {}; // the system's default printer
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            clickCommand(w, "Print");
            w->close();
            return true;
        });
        previewReport(r.t);
        QCOMPARE(errors_,
                 QStringList{QStringLiteral(
                     "Делопроизводство Ворнеталь: Не удаётся напечатать отчёт: принтер недоступен.")});
    }

private:
    // Runs `step` on the print dialog once it is up (the printer set-up's modal loop holds the test's).
    void onPrintDialog(std::function<void(QPrintDialog*)> step) {
        auto* watcher = new QTimer(&watchers());
        QObject::connect(watcher, &QTimer::timeout, watcher, [step, watcher] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            watcher->stop();
            step(dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        watcher->start(5);
    }

    static QString pdfText(const QString& pdf) {
        return machinetool::pdfText(pdf, {QStringLiteral("-layout")});
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_report_preview.moc"
