// The program's windows under a real window manager (openbox on an X display of the test's own), read
// back from the window manager's own state, not Qt's: the window the clerk activates comes to the front
// and takes the keys, the decree table window being a window of its own while the small windows that
// lie over the main window stay above it; the preview opens maximised by the window manager, with its
// title bar on the screen and its caption, and restores to a usable size; on a small screen (1024 x 768,
// or 1366 x 768 at 150 %) every command of the preview and of the decree table window stays reachable.
// The screen is given by VEDOMIR_SCREEN ("1280x1024", "1366x768@1.5"); with VEDOMIR_SHOTS naming a
// folder, pictures of the screen are written there.

#include "DemoData.h"
#include "PreviewDriver.h"
#include "Program.h"
#include "TDecreePage.h"
#include "TForm15.h"
#include "TForm27.h"
#include "TOutgoingPage.h"
#include "XSession.h"

#include "DBNavigator.h"
#include "ScreenFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

XSession* x = nullptr;
QSize screenSize(1280, 1024);
double scale = 1;

quint64 id(QWidget* w) {
    return quint64(w->window()->winId());
}

// The window's place in the window manager's stack, from the bottom; -1 when it does not manage it.
qsizetype level(QWidget* w) {
    return x->stacking().indexOf(id(w));
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT
    QTemporaryDir base_;
    std::unique_ptr<Program> p_;
    QStringList boxes_;
    QStringList keysTo_; // the windows that got each key pressed

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && o->isWidgetType())
            keysTo_ << static_cast<QWidget*>(o)->window()->objectName();
        return false;
    }

    void shot(const QString& name) {
        const QString folder = qEnvironmentVariable("VEDOMIR_SHOTS");
        if (folder.isEmpty()) return;
        QTest::qWait(300);
        const QString tag = QStringLiteral("%1x%2%3")
                                .arg(screenSize.width())
                                .arg(screenSize.height())
                                .arg(scale != 1 ? QStringLiteral("@%1").arg(scale) : QString());
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name, tag)));
    }

    // Activates the window through the window manager and waits until the program has it active.
    bool activate(QWidget* w) {
        if (!x->activate(id(w))) return false;
        return QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == w->window() && x->active() == id(w); }, 5000);
    }

    // The key goes, as the clerk's keyboard sends it, to a window of the program: its name.
    QString keyGoesTo(const QString& key) {
        keysTo_.clear();
        if (!x->key(key)) return QStringLiteral("xdotool failed");
        (void)QTest::qWaitFor([&] { return !keysTo_.isEmpty(); }, 3000);
        return keysTo_.value(0);
    }

    // The commands of the preview's tool bar that are not seen on it (behind its extension button).
    static QString hiddenCommands(report::PreviewWindow* w) {
        QString hidden;
        auto* bar = w->findChild<QToolBar*>();
        for (QAction* a : bar->actions()) {
            QWidget* b = bar->widgetForAction(a);
            if (!b || !b->isVisible() || b->geometry().right() >= bar->width())
                hidden += a->objectName() + u' ';
        }
        return hidden;
    }

    // Where the window manager has put the window, frame included, lies in the screen's available area.
    static bool onScreen(QWidget* w, QString* where) {
        const QRect frame = x->frameOnScreen(id(w));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect areaPx(area.topLeft() * scale, area.size() * scale);
        *where = QStringLiteral("%1: frame %2,%3 %4x%5 on %6x%7")
                     .arg(w->objectName())
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(areaPx.width())
                     .arg(areaPx.height());
        return areaPx.adjusted(-1, -1, 1, 1).contains(frame);
    }

private slots:
    void initTestCase() {
        demodata::fill(base_.path(), QDate(2026, 12, 22));
        p_ = program::create(base_.path());
        ui::keepOnScreen(*p_->Form1);
        p_->Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(p_->Form1.get()));
        QVERIFY(activate(p_->Form1.get()));
        qApp->installEventFilter(this);
    }
    void init() {
        boxes_.clear();
        answerErrorBoxes(boxes_);
    }
    void cleanup() {
        stopWatching();
        QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.join(u'\n')));
    }
    void cleanupTestCase() {
        qApp->removeEventFilter(this);
        p_.reset();
    }

    // The decree table window covers the main window; activated through the window manager, the main
    // window comes to the front and the clerk's keys go there, and back again.
    void activatedWindowComesToFront() {
        TForm1* main = p_->Form1.get();
        TForm27* table = p_->Form27.get();
        p_->Form1->TabSheet3->showPage();
        QTest::mouseClick(main->DecreePage->BitBtn9, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(table));
        QVERIFY(activate(table));
        QVERIFY2(level(table) > level(main), "the decree table window is under the main window");
        shot(QStringLiteral("Form27-over-Form1"));
        QCOMPARE(keyGoesTo(QStringLiteral("Down")), QStringLiteral("Form27"));

        QVERIFY(activate(main));
        QVERIFY2(
            level(main) > level(table),
            qPrintable(QStringLiteral("the active main window stays under the decree table window (%1, %2)")
                           .arg(level(main))
                           .arg(level(table))));
        QVERIFY(table->isVisible());
        shot(QStringLiteral("Form1-over-Form27"));
        QCOMPARE(keyGoesTo(QStringLiteral("Shift")), QStringLiteral("Form1"));

        QVERIFY(activate(table));
        QVERIFY(level(table) > level(main));
        table->close();
    }

    // The small windows that lie over the main window stay above it when it is activated.
    void smallWindowsStayAboveTheMainWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("co-executors") << "Form6";
        QTest::newRow("organisation") << "Form15";
        QTest::newRow("about") << "Form8";
    }
    void smallWindowsStayAboveTheMainWindow() {
        QFETCH(QString, window);
        TForm1* main = p_->Form1.get();
        QWidget* shown = nullptr;
        if (window == "Form6") {
            main->TabSheet3->showPage();
            QTest::mouseClick(main->DecreePage->BitBtn1, Qt::LeftButton);
            shown = p_->Form6.get();
        } else if (window == "Form15") {
            main->TabSheet1->showPage();
            QTest::mouseClick(main->OutgoingPage->SpeedButton12, Qt::LeftButton);
            shown = p_->Form15.get();
        } else {
            main->findChild<QAction*>(QStringLiteral("N17"))->trigger();
            shown = p_->Form8.get();
        }
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QVERIFY(QTest::qWaitFor([&] { return level(shown) >= 0; }, 3000));
        QVERIFY(activate(main));
        QTest::qWait(200);
        QVERIFY2(level(shown) > level(main),
                 qPrintable(window + QStringLiteral(" fell behind the main window")));
        if (window == "Form15") p_->DM->Table8.cancel();
        shown->close();
        main->TabSheet3->showPage();
    }

    // "Реестр": the preview is maximised by the window manager, its title bar on the screen with the
    // program's name; restored, it keeps a usable size inside the screen and its caption; every command
    // of its tool bar is seen, maximised and restored, none hidden behind the bar's extension button.
    void previewMaximisedByTheWindowManager() {
        QStringList maximised, restored;
        QString caption, restoredCaption, opened, normal, hidden, hiddenRestored;
        bool openedOnScreen = false, normalOnScreen = false;
        QSize normalSize;
        whilePreviewing([&](report::PreviewWindow* w) {
            if (!runEnded(w) || !w->isVisible()) return false;
            (void)QTest::qWaitFor(
                [&] { return x->state(id(w)).contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")); },
                3000);
            QTest::qWait(300);
            maximised = x->state(id(w));
            caption = x->name(id(w));
            openedOnScreen = onScreen(w, &opened);
            hidden = hiddenCommands(w);
            shot(QStringLiteral("preview-maximised"));
            w->showNormal();
            (void)QTest::qWaitFor(
                [&] { return !x->state(id(w)).contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")); },
                3000);
            QTest::qWait(300);
            restored = x->state(id(w));
            restoredCaption = x->name(id(w));
            normalOnScreen = onScreen(w, &normal);
            normalSize = x->frameOnScreen(id(w)).size();
            hiddenRestored = hiddenCommands(w);
            shot(QStringLiteral("preview-restored"));
            w->close();
            return true;
        });
        QTest::mouseClick(p_->Form1->DecreePage->BitBtn2, Qt::LeftButton);
        QVERIFY2(maximised.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
                     maximised.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")),
                 qPrintable(maximised.join(u',')));
        QVERIFY2(openedOnScreen, qPrintable(opened));
        QCOMPARE(caption, QStringLiteral("Делопроизводство Ворнеталь"));
        QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("not seen on the tool bar: ") + hidden));
        QVERIFY2(!restored.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")),
                 qPrintable(restored.join(u',')));
        QVERIFY2(normalOnScreen, qPrintable(normal));
        const QSize screen = screenSize;
        QVERIFY2(normalSize.width() >= screen.width() / 2 && normalSize.height() >= screen.height() / 2,
                 qPrintable(normal));
        QCOMPARE(restoredCaption, caption);
        QVERIFY2(hiddenRestored.isEmpty(),
                 qPrintable(QStringLiteral("restored, not seen: ") + hiddenRestored));
    }

    // The decree table window on the screen, every command of it reachable: its navigator is in the
    // screen (scrolled to, where the window is smaller than its controls), and a real click on its "next"
    // button moves the journal.
    void tableWindowReachable() {
        TForm27* table = p_->Form27.get();
        p_->Form1->TabSheet3->showPage();
        QTest::mouseClick(p_->Form1->DecreePage->BitBtn9, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(table));
        QVERIFY(activate(table));
        QTest::qWait(300);
        QString where;
        QVERIFY2(onScreen(table, &where), qPrintable(where));
        for (QScrollBar* bar : table->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible()) bar->setValue(bar->maximum());
        QTest::qWait(200);
        shot(QStringLiteral("Form27-navigator"));
        DBNavigator* nav = table->DBNavigator1;
        QWidget* next = nav->findChild<QWidget*>(QStringLiteral("Next"));
        QVERIFY(next);
        const QRect seen(QPoint(0, 0), table->size());
        const QRect button(next->mapTo(table, QPoint(0, 0)), next->size());
        QVERIFY2(seen.contains(button), "the navigator's next button is outside the window");
        p_->DM->Table3.first();
        const QString before = p_->DM->Table3.fieldByName(QStringLiteral("Nom")).asString();
        const QPoint centre = next->mapToGlobal(next->rect().center());
        QVERIFY(x->click(QPoint(int(centre.x() * scale), int(centre.y() * scale))));
        QVERIFY(QTest::qWaitFor(
            [&] { return p_->DM->Table3.fieldByName(QStringLiteral("Nom")).asString() != before; }, 3000));
        table->close();
    }
};

int main(int argc, char** argv) {
    const QString screen = qEnvironmentVariable("VEDOMIR_SCREEN", QStringLiteral("1280x1024"));
    const QStringList size = screen.section(u'@', 0, 0).split(u'x');
    screenSize = QSize(size.value(0).toInt(), size.value(1).toInt());
    scale = screen.contains(u'@') ? screen.section(u'@', 1).toDouble() : 1.0;
    XSession session;
    const QString started = session.start(screenSize);
    if (!started.isEmpty()) {
        qCritical("%s", qPrintable(started));
        return 1;
    }
    x = &session;
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (scale != 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    QApplication app(argc, argv);
    TestWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_manager.moc"
