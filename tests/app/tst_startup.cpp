// The whole program over a database folder of its own: start-up on the decree page with today's date,
// both journals on their last record, the main menu, modal and modeless windows from it, and a start-up
// that fails over a missing folder.

#include "BaseFolder.h"
#include "DatabaseFolder.h"
#include "DbFixture.h"
#include "DemoData.h"
#include "Program.h"
#include "UiFixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The program's own database folder for one test. On Linux it follows $HOME, which the test points at a
// temporary folder; on Windows it is fixed (c:\Tavrix\base), so a test may use it only where this
// computer has none (a real office's folder is never touched), and removes what it made there.
class OwnFolder {
public:
    OwnFolder() {
#ifdef Q_OS_WIN
        QDir tavrix = QFileInfo(program::databaseFolder()).dir();
        tavrixMade_ = !tavrix.exists();
        free_ = !QFileInfo::exists(program::databaseFolder());
#else
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toUtf8());
#endif
    }
    ~OwnFolder() {
#ifdef Q_OS_WIN
        if (free_) QDir(program::databaseFolder()).removeRecursively();
        if (tavrixMade_) QFileInfo(program::databaseFolder()).dir().removeRecursively();
#else
        qputenv("HOME", oldHome_);
#endif
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    bool free() const {
        return free_;
    }
    // What the folder's path begins with.
    QString root() const {
#ifdef Q_OS_WIN
        return QDir::toNativeSeparators(program::databaseFolder());
#else
        return home_.path();
#endif
    }

private:
#ifdef Q_OS_WIN
    bool tavrixMade_ = false;
#else
    QTemporaryDir home_;
    QByteArray oldHome_;
#endif
    bool free_ = true;
};

#define OWN_FOLDER(f)                                                                                        \
    OwnFolder f;                                                                                             \
    if (!f.free()) QSKIP("this computer has a database folder c:\\Tavrix\\base: the test leaves it alone")

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void opensOnTheDecreePageWithBothJournalsOnTheirLastRecord_data() { engines::only(); }
    void opensOnTheDecreePageWithBothJournalsOnTheirLastRecord();
    void mainMenu_data();
    void mainMenu();
    void pageItemsSwitchPagesOnly_data();
    void pageItemsSwitchPagesOnly();
    void referenceListIsModal_data();
    void referenceListIsModal();
    void aboutIsModeless();
    void organisationsAlreadyOpenCannotBeModal();
    void disabledAndEmptyItemsDoNothing_data();
    void disabledAndEmptyItemsDoNothing();
    void startedCopyIsNamedByWho_data() { engines::only(); }
    void startedCopyIsNamedByWho();
    void startupOverAMissingFolderFails();
    void startupOverAFolderWithoutARightFails_data();
    void startupOverAFolderWithoutARightFails();
    void runShowsTheMainWindowUntilItIsClosed();

private:
    QTemporaryDir dir;
    std::unique_ptr<Program> p;
    // False when the engine is the server and the test was given none.
    bool start(const QString& engine = QStringLiteral("files"));
    void choose(QMenu* entry, QAction* item);
    QString lastNom(Table TDM::*table);
};

void TestStartup::cleanup() {
    p.reset();
    QVERIFY(noWindowLeft());
}

bool TestStartup::start(const QString& engine) {
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path() + "/base");
    if (!useEngine(engine, dir.path() + "/base")) return false;
    demodata::fill(dir.path() + "/base", QDate::currentDate());
    p = program::create(dir.path() + "/base");
    p->Form1->show();
    return QTest::qWaitForWindowActive(p->Form1.get());
}

QString TestStartup::lastNom(Table TDM::*table) {
    TDM other(dir.path() + "/base");
    (other.*table).last();
    return (other.*table).fieldByName("Nom").asString();
}

// Through the real menu: open the entry on the menu bar, click the item in its list.
void TestStartup::choose(QMenu* entry, QAction* item) {
    QMenuBar* bar = p->Form1->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry->menuAction()).center());
    QTRY_VERIFY(entry->isVisible());
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->actionGeometry(item).center());
}

void TestStartup::opensOnTheDecreePageWithBothJournalsOnTheirLastRecord() {
    QFETCH(QString, engine);
    if (!start(engine)) {
        QVERIFY2(engine == u"server", "the main window did not come up");
        QSKIP(NO_PG_SERVER);
    }
    TForm1& f = *p->Form1;
    QCOMPARE(f.PageControl1->currentWidget(), f.TabSheet3);
    QCOMPARE(f.DateTimePicker1->date(), QDate::currentDate());
    QCOMPARE(f.DateTimePicker1->parentWidget(), f.TabSheet3);
    QTRY_VERIFY(p->DM->Table3.eof());
    QVERIFY(p->DM->Table2.eof());
    QCOMPARE(p->DM->Table3.fieldByName("Nom").asString(), lastNom(&TDM::Table3));
    QCOMPARE(p->DM->Table2.fieldByName("Nom").asString(), lastNom(&TDM::Table2));
    QVERIFY(p->DM->Table3.recordCount() > 1);
    // Switching pages later moves no journal.
    p->DM->Table3.first();
    p->DM->Table2.first();
    QTabBar* tabs = f.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(f.PageControl1->currentWidget(), f.TabSheet2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QVERIFY(p->DM->Table3.bof());
    QVERIFY(p->DM->Table2.bof());
    QCOMPARE(tabs->tabText(0), QStringLiteral("Регистрация постановлений, распоряжений губернатора и главы"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Регистрация писем, заявлений, жалоб граждан"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Исходящие документы"));
    QCOMPARE(f.windowTitle(),
             QStringLiteral("Делопроизводство. Журнал регистрации входящих и исходящих документов"));
    QCOMPARE(f.PageControl1->size(), QSize(792, 406));
}

void TestStartup::mainMenu_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items"); // name=caption, with "-" after a disabled one
    QTest::newRow("N1") << "N1"
                        << "Журналы"
                        << QStringList{"N4=Постановления Губернатора и главы", "N3=Письма и жалобы",
                                       "N21=Исходящие"};
    QTest::newRow("N9") << "N9"
                        << "Запросы" << QStringList{"N13=Письма и жалобы-", "N14=Постановления-"};
    QTest::newRow("N18") << "N18"
                         << "Справочники"
                         << QStringList{"N19=Исполнителей", "N20=Кураторов", "N5=Типов документов",
                                        "N6=Организаций"};
    QTest::newRow("N15") << "N15"
                         << "О программе" << QStringList{"N16=Помощь", "N17=Автор"};
}

void TestStartup::mainMenu() {
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QVERIFY(start());
    static const QStringList order{"N1", "N9", "N18", "N15"};
    QList<QAction*> top = p->Form1->menuBar()->actions();
    QCOMPARE(top.size(), order.size());
    QAction* e = top.at(order.indexOf(entry));
    QCOMPARE(e->objectName(), entry);
    QCOMPARE(e->text(), caption);
    QVERIFY(e->isEnabled());
    QStringList shown;
    for (QAction* a : e->menu()->actions()) {
        shown << a->objectName() + "=" + a->text() + (a->isEnabled() ? "" : "-");
        QVERIFY(a->shortcut().isEmpty());
    }
    QCOMPARE(shown, items);
}

void TestStartup::pageItemsSwitchPagesOnly_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("page");
    QTest::newRow("N3") << "N3"
                        << "TabSheet2";
    QTest::newRow("N21") << "N21"
                         << "TabSheet1";
    QTest::newRow("N4") << "N4"
                        << "TabSheet3";
}

void TestStartup::pageItemsSwitchPagesOnly() {
    QFETCH(QString, item);
    QFETCH(QString, page);
    QVERIFY(start());
    TForm1& f = *p->Form1;
    if (item == "N4") f.TabSheet1->showPage();
    p->DM->Table3.first();
    choose(f.N1, f.findChild<QAction*>(item));
    QTRY_COMPARE(f.PageControl1->currentWidget()->objectName(), page);
    QVERIFY(p->DM->Table3.bof());
}

void TestStartup::referenceListIsModal_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("N19") << "N19"
                         << "Form3";
    QTest::newRow("N20") << "N20"
                         << "Form4";
    QTest::newRow("N5") << "N5"
                        << "Form10";
    QTest::newRow("N6") << "N6"
                        << "Form15";
}

void TestStartup::referenceListIsModal() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    QVERIFY(start());
    QString opened;
    bool mainEnabled = true;
    onNextModal([&](QWidget* modal) {
        opened = modal->objectName();
        mainEnabled = takesClicks(p->Form1.get());
        modal->close();
    });
    choose(p->Form1->N18, p->Form1->findChild<QAction*>(item));
    QTRY_COMPARE(opened, window);
    QVERIFY(!mainEnabled);
    QTRY_VERIFY(takesClicks(p->Form1.get()));
}

void TestStartup::aboutIsModeless() {
    QVERIFY(start());
    choose(p->Form1->N15, p->Form1->N17);
    QTRY_VERIFY(p->Form8->isVisible());
    QVERIFY(p->Form1->isEnabled());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    choose(p->Form1->N15, p->Form1->N17); // again: brought to the front, still one window
    QVERIFY(QTest::qWaitForWindowActive(p->Form8.get()));
    p->Form8->close();
}

void TestStartup::organisationsAlreadyOpenCannotBeModal() {
    QVERIFY(start());
    Application::showModeless(p->Form15.get()); // as the outgoing page's "Добавить" opens it
    p->Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p->Form1.get()));
    auto box = answerNextModal(QMessageBox::Ok);
    choose(p->Form1->N18, p->Form1->N6);
    QTRY_VERIFY(box->seen);
    QCOMPARE(box->text, QStringLiteral("Cannot make a visible window modal."));
    QCOMPARE(box->caption, QStringLiteral("Делопроизводство Ворнеталь"));
    QVERIFY(p->Form15->isVisible());
    QCOMPARE(p->Form15->windowModality(), Qt::NonModal);
    QVERIFY(p->Form1->isEnabled());
    p->Form15->close();
}

void TestStartup::disabledAndEmptyItemsDoNothing_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("N13") << "N13";
    QTest::newRow("N14") << "N14";
    QTest::newRow("N16") << "N16";
}

void TestStartup::disabledAndEmptyItemsDoNothing() {
    QFETCH(QString, item);
    QVERIFY(start());
    QAction* a = p->Form1->findChild<QAction*>(item);
    QMenu* entry = item == "N16" ? p->Form1->N15 : p->Form1->N9;
    choose(entry, a);
    QTest::qWait(50);
    if (entry->isVisible()) QTest::keyClick(entry, Qt::Key_Escape);
    QTRY_VERIFY(!entry->isVisible());
    QList<QWidget*> visible;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) visible << w;
    QCOMPARE(visible, QList<QWidget*>{p->Form1.get()});
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// The entry of the program with its database folder missing: the start-up box, no main window, code 1.
// A copy of the program that has started is among the copies `vedomir-base who` names (on the table
// files by its process, which it wrote into the folder's register; on the server by its session), and is
// gone from them once it ends.
void TestStartup::startedCopyIsNamedByWho() {
    QFETCH(QString, engine);
    if (!start(engine)) {
        QVERIFY2(engine == u"server", "the main window did not come up");
        QSKIP(NO_PG_SERVER);
    }
    const auto who = [&] {
        QProcess tool;
        // Read as text: a Windows console program ends its lines with "\r\n".
        tool.start(QStringLiteral(VEDOMIR_BASE), {"who", dir.path() + "/base"},
                   QIODevice::ReadOnly | QIODevice::Text);
        tool.waitForFinished(60000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    };
    const QString running = who();
    QCOMPARE(running.count(u'\n'), 2);
    QVERIFY2(running.endsWith(" (vedomir)\n"), qPrintable(running));
    if (engine == u"files")
        QVERIFY2(running.contains(QStringLiteral(", процесс %1, с ").arg(QCoreApplication::applicationPid())),
                 qPrintable(running));
    p.reset();
    const QString ended = who();
    QVERIFY2(ended.endsWith("с базой сейчас не работает ни одна копия программы\n"), qPrintable(ended));
}

void TestStartup::startupOverAMissingFolderFails() {
    OWN_FOLDER(own);
    QStringList visibleAtBox;
    auto box = answerNextModal(QMessageBox::Ok);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!QApplication::activeModalWidget() || !visibleAtBox.isEmpty()) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) visibleAtBox << w->objectName();
    });
    probe.start(1);
    int code = program::run(program::databaseFolder());
    QCOMPARE(code, 1);
    QVERIFY(box->seen);
    QCOMPARE(box->caption, QStringLiteral("Application Error"));
    QVERIFY2(box->text.contains(own.root()), qPrintable(box->text));
    QVERIFY(!visibleAtBox.contains("Form1"));
}

void TestStartup::startupOverAFolderWithoutARightFails_data() {
    QTest::addColumn<QString>("file"); // "" for the folder itself
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("error"); // %1 is the folder or the file
    QTest::newRow("read-only folder")
        << "" << 0555
        << "Нет права на запись в папку базы данных «%1»: без него программа не "
           "может сохранять записи.";
    QTest::newRow("folder that cannot be listed")
        << "" << 0333 << "Нет права на чтение папки базы данных «%1».";
    QTest::newRow("read-only table file") << "Icx.DB" << 0444 << "Нет права на запись в файл таблицы «%1».";
}

// A folder the program may not write: the start-up box names the folder or file and the missing right,
// and no main window comes up. Root may write anywhere, so as root the program runs as "nobody".
void TestStartup::startupOverAFolderWithoutARightFails() {
#ifdef Q_OS_WIN
    // The rights are set here as Unix permissions, taken away from a user the test switches to. Windows
    // keeps rights in lists of its own, and wine runs every program as the Unix user that started it.
    QSKIP("Unix permissions and users: not on Windows");
#else
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(QString, error);
    QTemporaryDir home;
    const QString folder = home.path() + "/base";
    QDir().mkpath(folder);
    demodata::fill(folder, QDate::currentDate());
    const QString target = file.isEmpty() ? folder : folder + u'/' + file;
    const passwd* nobody = ::getpwnam("nobody");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        QVERIFY(nobody);
        QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
        for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotDot))
            QVERIFY(::chown(QFile::encodeName(folder + u'/' + entry).constData(), nobody->pw_uid,
                            nobody->pw_gid) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(mode)) == 0);
    auto box = answerNextModal(QMessageBox::Ok);
    QString shown;
    QTimer closer; // a start-up that goes through must not hang the test
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Form1" && w->isVisible()) {
                shown = w->objectName();
                w->close();
            }
    });
    closer.start(10);
    if (asRoot) QVERIFY(::seteuid(nobody->pw_uid) == 0);
    const int code = program::run(folder);
    if (asRoot) QVERIFY(::seteuid(0) == 0);
    ::chmod(QFile::encodeName(target).constData(), 0755);
    QCOMPARE(shown, QString());
    QCOMPARE(code, 1);
    QVERIFY(box->seen);
    QCOMPARE(box->caption, QStringLiteral("Application Error"));
    QCOMPARE(box->text, "DbError: " + error.arg(QDir::toNativeSeparators(target)));
#endif
}

void TestStartup::runShowsTheMainWindowUntilItIsClosed() {
    OWN_FOLDER(own);
    QDir().mkpath(program::databaseFolder());
    basefolder::create(program::databaseFolder());
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Form1" && w->isVisible() && shown.isEmpty()) {
                shown = w->windowTitle();
                w->close();
            }
    });
    closer.start(10);
    int code = program::run(program::databaseFolder());
    QCOMPARE(code, 0);
    QCOMPARE(shown, QStringLiteral("Делопроизводство. Журнал регистрации входящих и исходящих документов"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
