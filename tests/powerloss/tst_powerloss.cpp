// A power cut in the middle of the program's work, in the way of SQLite's own crash tests: the real
// code saves records, backs a folder up, imports, creates and saves prepared pages in a process whose
// file calls a preload library records (FileRecorder.cpp); the folder is then rebuilt as a power cut at
// every sync, every name made, renamed or removed, and points between would leave it, under each model of
// what the disk had not kept (CrashLog.h), and each state is judged by the program's own check and by the
// saves and operations the process had said were done. Nothing said done may be missing, no folder may
// be neither the old one nor the new one, and no table may be damaged.

#include "BaseFolder.h"
#include "CrashLog.h"
#include "DbError.h"
#include "DemoData.h"
#include "FolderCheck.h"
#include "Import.h"
#include "JournalMode.h"
#include "OfficeTables.h"
#include "PageStore.h"
#include "ReportFileError.h"
#include "TDM.h"
#include "Tables.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using crashlog::Model;

namespace {

const QString base = QStringLiteral("base");

// Runs programs at once under the recorder over `root` (each a program and its arguments); returns
// their record, ending with a mark "done" when every one exited with 0 (its last word to the
// administrator comes after every entry).
QList<crashlog::Entry> recorded(const QString& root, const QList<QStringList>& runs,
                                bool refuseFolderSync = false) {
    const QString log = root + QStringLiteral(".log");
    QFile::remove(log);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (refuseFolderSync) env.insert(QStringLiteral("POWERLOSS_REFUSE_FOLDER_SYNC"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(POWERLOSS_RECORDER));
    env.insert(QStringLiteral("POWERLOSS_ROOT"), root);
    env.insert(QStringLiteral("POWERLOSS_LOG"), log);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& run : runs) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(env);
        processes.back()->setWorkingDirectory(root);
        processes.back()->start(run.first(), run.mid(1));
    }
    bool done = true;
    for (const auto& p : processes) {
        if (!p->waitForFinished(120000)) p->kill();
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            qWarning().noquote() << p->arguments() << "failed:" << p->readAllStandardError();
            done = false;
        }
    }
    QList<crashlog::Entry> entries = crashlog::read(log);
    QFile::remove(log);
    if (done) entries << crashlog::Entry{crashlog::Op::Mark, 0, 0, 0, {}, {}, "done"};
    return entries;
}

// What the check says of every table of the folder: empty `damage` when all are sound.
struct Checked {
    QString damage;
    QMap<QString, qint64> records;
};

Checked check(const QString& folder) {
    Checked c;
    QStringList found;
    for (const foldercheck::TableReport& t : foldercheck::run(folder, tables::all())) {
        c.records[t.fileName] = t.records;
        if (!t.problems.isEmpty())
            found << t.fileName + QStringLiteral(": ") + t.problems.join(QStringLiteral("; "));
    }
    c.damage = found.join(QStringLiteral(" | "));
    return c;
}

QString damage(const QString& folder) {
    return check(folder).damage;
}

bool hasTable(const QString& folder) {
    return QFileInfo(folder).isDir() && !basefolder::existingTables(folder).isEmpty();
}

// The hidden folders beside `folder` that an operation builds in.
QStringList hiddenBeside(const QString& folder) {
    const QFileInfo info(folder);
    return QDir(info.absolutePath())
        .entryList({u'.' + info.fileName() + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A folder made whole by an operation: the old state is no tables at all, the new one every table sound
// with the records the completed run left. After "done" only the new one will do; from the old one the
// next run of the operation must go through (a half-made hidden folder left by the cut does not stop it).
// The operation run again on a state the cut left with no table: it must go through, make the folder
// the completed run made, and leave no hidden folder of its own beside it.
QString rerun(const QString& folder, const QMap<QString, qint64>& made,
              const std::function<void(const QString&)>& again, QString& problem) {
    try {
        again(folder);
    } catch (const Error& e) {
        problem = QStringLiteral("the next run refused: ") + e.message();
        return QStringLiteral("old, next run refused");
    }
    if (const Checked c = check(folder); !c.damage.isEmpty() || c.records != made) {
        problem = QStringLiteral("the next run made a wrong folder: ") + c.damage;
        return QStringLiteral("old, next run wrong");
    }
    if (!hiddenBeside(folder).isEmpty()) {
        problem = QStringLiteral("the next run left ") + hiddenBeside(folder).join(u' ');
        return QStringLiteral("old, leftovers stay");
    }
    return QStringLiteral("old");
}

// The next run goes by the names a cut left, not by their bytes, and removes a hidden folder whole
// whatever it holds: it is tried once for each set of names outside the hidden folders.
using Reruns = QMap<QString, QPair<QString, QString>>;

QString names(const QString& root) {
    QSet<QString> found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next().mid(root.size() + 1);
        found << (path.startsWith(u'.') ? path.section(u'/', 0, 0) : path);
    }
    QStringList sorted(found.begin(), found.end());
    sorted.sort();
    return sorted.join(u'\n');
}

QString judgeWholeFolder(const QString& folder, const QMap<QString, qint64>& made, const QStringList& marks,
                         const std::function<void(const QString&)>& again, Reruns& reruns, QString& problem) {
    const bool done = marks.contains(QStringLiteral("done"));
    // A move of files into a folder that holds others, cut off, is the next run's to finish (which then
    // refuses, the folder holding the tables).
    const QFileInfo place(folder);
    const QString moving =
        place.absolutePath() + QStringLiteral("/.") + place.fileName() + QStringLiteral(".moving");
    if (QFileInfo::exists(moving)) {
        try {
            again(folder);
        } catch (const Error&) {
        }
        if (QFileInfo::exists(moving)) {
            problem = QStringLiteral("the next run left the interrupted move as it was");
            return QStringLiteral("move left");
        }
    }
    if (!hasTable(folder)) {
        if (done) {
            problem = QStringLiteral("said done, the folder has no table");
            return QStringLiteral("old after done");
        }
        const QString key = names(QFileInfo(folder).absolutePath());
        if (const auto it = reruns.constFind(key); it != reruns.constEnd()) {
            problem = it->second;
            return it->first;
        }
        const QString outcome = rerun(folder, made, again, problem);
        reruns.insert(key, {outcome, problem});
        return outcome;
    }
    const Checked c = check(folder);
    if (!c.damage.isEmpty()) {
        problem = QStringLiteral("neither old nor new: ") + c.damage;
        return QStringLiteral("damaged");
    }
    if (c.records != made) {
        problem = QStringLiteral("neither old nor new: other records than the run made");
        return QStringLiteral("other records");
    }
    return QStringLiteral("new");
}

void tell(const QString& name, const QMap<Model, crashlog::Tally>& tallies) {
    for (Model m : crashlog::models) {
        const crashlog::Tally& t = tallies.value(m);
        QStringList outcomes;
        for (auto it = t.outcomes.begin(); it != t.outcomes.end(); ++it)
            outcomes << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        qInfo().noquote() << QStringLiteral("%1, %2: %3 cut points, %4 distinct states, %5 refused (%6)")
                                 .arg(name, crashlog::modelName(m))
                                 .arg(t.points)
                                 .arg(t.states)
                                 .arg(t.failed)
                                 .arg(outcomes.join(QStringLiteral(", ")));
        for (const QString& p : t.problems)
            qInfo().noquote() << "   " << p;
        if (!t.unreplayable.isEmpty())
            qInfo().noquote() << "    the record cannot be replayed:" << t.unreplayable;
    }
}

// Every model's refusals; a record the replay could not follow counts as one more.
int failures(const QMap<Model, crashlog::Tally>& tallies) {
    int failed = 0;
    for (const crashlog::Tally& t : tallies)
        failed += t.failed + (t.unreplayable.isEmpty() ? 0 : 1);
    return failed;
}

// The replayed record ends where the run left the folder: the recorder saw every change it made.
void sawEverything(const crashlog::Replay& replay, const std::map<QString, QByteArray>& after) {
    const std::map<QString, QByteArray> seen = replay.seen();
    QStringList differ;
    for (const auto& [path, bytes] : after)
        if (auto it = seen.find(path); it == seen.end() || it->second != bytes) differ << path;
    for (const auto& [path, bytes] : seen)
        if (after.find(path) == after.end()) differ << path;
    QVERIFY2(differ.isEmpty(),
             qPrintable(QStringLiteral("the record misses changes of ") + differ.join(u' ')));
}

void writeOldTables(const QString& folder) {
    QDir().mkpath(folder);
    for (const TableDef& def : tables::all()) {
        office::Layout layout;
        layout.fileName = def.fileName;
        office::writeTable(folder, def, layout, 6);
    }
}

} // namespace

class TestPowerLoss : public QObject {
    Q_OBJECT

private slots:
    // Saves one after another while the power may go at any moment: every save the process was told
    // is stored survives, and the table is sound, with the log (a local disk) and with the rollback
    // journal (a share). With the engine's default setting (as the program had it) a lost folder entry
    // brings the rollback journal back and the last save is rolled back: the test sees it. In a folder
    // whose file system refuses to sync its entries (some network ones) the saves go on at the setting
    // that needs no such sync, and what the files' syncs keep is kept.
    void savesSurvive_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("rollback");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("noFolderSync");
        QTest::newRow("saves") << 1 << false << false << false;
        QTest::newRow("saves of two copies at once") << 2 << false << false << false;
        QTest::newRow("saves, rollback journal") << 1 << true << false << false;
        QTest::newRow("saves of two copies at once, rollback journal") << 2 << true << false << false;
        QTest::newRow("saves, rollback journal, synchronous FULL as before: must lose")
            << 1 << true << true << false;
        QTest::newRow("saves where a folder cannot be synced, rollback journal")
            << 1 << true << false << true;
    }
    void savesSurvive() {
        QFETCH(int, copies);
        QFETCH(bool, rollback);
        QFETCH(bool, plain);
        QFETCH(bool, noFolderSync);
        // The folder made, saved into and opened after the cut as on a share: in the rollback journal.
        if (rollback) journalmode::setForEveryFolder(journalmode::Mode::Rollback);
        auto restore = qScopeGuard([] { journalmode::setForEveryFolder(std::nullopt); });
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString folder = QDir(root).filePath(base);
        basefolder::create(folder);
        crashlog::Replay replay(root);
        QList<QStringList> runs;
        for (int c = 0; c < copies; ++c) {
            // Each copy its own numbers: 1 to 12, 101 to 112.
            runs << QStringList{QStringLiteral(POWERLOSS_WORK), QStringLiteral("save"), folder,
                                QString::number(100 * c + 1), QString::number(100 * c + 12)};
            if (rollback) runs.last() << QStringLiteral("rollback");
            if (plain) runs.last() << QStringLiteral("plain");
        }
        const QList<crashlog::Entry> entries = recorded(root, runs, noFolderSync);
        const std::map<QString, QByteArray> after = crashlog::readState(root);
        QVERIFY(entries.size() > 12);
        QVERIFY(entries.last().data == "done");

        const auto tallies = crashlog::tryEveryCut(
            replay, entries, 24, [](const QString& at, const QStringList& marks, QString& problem) {
                const QString f = QDir(at).filePath(base);
                if (const QString d = damage(f); !d.isEmpty()) {
                    problem = QStringLiteral("damaged: ") + d;
                    return QStringLiteral("damaged");
                }
                QSet<QString> kept;
                try {
                    TDM dm(f);
                    for (dm.Table3.first(); !dm.Table3.eof(); dm.Table3.next())
                        kept << dm.Table3.fieldByName(QStringLiteral("Nom")).asString();
                } catch (const DbError& e) {
                    problem = QStringLiteral("the program refuses the folder: ") + e.message();
                    return QStringLiteral("refused");
                }
                QStringList lost;
                for (const QString& m : marks)
                    if (m.startsWith(QStringLiteral("saved ")) && !kept.contains(m.mid(6))) lost << m.mid(6);
                if (!lost.isEmpty()) {
                    problem = QStringLiteral("acknowledged saves lost: ") + lost.join(u',');
                    return QStringLiteral("acknowledged save lost");
                }
                return QStringLiteral("every acknowledged save kept");
            });
        tell(QString::fromLatin1(QTest::currentDataTag()), tallies);
        sawEverything(replay, after);
        if (plain) {
            QVERIFY2(
                tallies.value(Model::EntriesLost).failed > 0,
                "without the folder's sync after a commit, a lost journal removal must roll a save back");
            return;
        }
        // Where the folder keeps no entry before the system gets to it, only the files' syncs hold.
        if (noFolderSync) {
            QCOMPARE(tallies.value(Model::DataLost).failed, 0);
            return;
        }
        QCOMPARE(failures(tallies), 0);
    }

    // A whole folder made by the base tool, cut at every point: afterwards there is either no table at
    // all (and the next run goes through) or the complete new folder; once the tool said done, the new.
    void wholeFolderOperations_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("create") << QStringLiteral("create");
        QTest::newRow("demo") << QStringLiteral("demo");
        QTest::newRow("import") << QStringLiteral("import");
        QTest::newRow("backup into a new folder") << QStringLiteral("backup");
        QTest::newRow("backup into an empty folder") << QStringLiteral("backup-empty");
        QTest::newRow("backup into a folder of other files") << QStringLiteral("backup-beside");
    }
    void wholeFolderOperations() {
        QFETCH(QString, operation);
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString source = QDir(root).filePath(QStringLiteral("source"));
        const QString target = QDir(root).filePath(base);
        QStringList args{operation, target};
        if (operation == QLatin1String("import")) {
            writeOldTables(source);
            args = QStringList{operation, source, target};
        } else if (operation.startsWith(QLatin1String("backup"))) {
            basefolder::create(source);
            {
                TDM dm(source);
                for (int i = 1; i <= 5; ++i) {
                    dm.Table3.insert();
                    dm.Table3.fieldByName(QStringLiteral("Nom")).setValue(QString::number(i));
                    dm.Table3.post();
                }
            }
            if (operation != QLatin1String("backup")) QDir().mkpath(target);
            if (operation == QLatin1String("backup-beside")) {
                QFile notes(QDir(target).filePath(QStringLiteral("опись.txt")));
                QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("копии за декабрь\n") > 0);
            }
            args = QStringList{QStringLiteral("backup"), source, target};
        }
        // The same operation run again on a cut state, in this process: `at` is the state's root.
        const auto again = [operation](const QString& at, const QString& into) {
            const QString from = QDir(at).filePath(QStringLiteral("source"));
            if (operation == QLatin1String("create")) basefolder::create(into);
            if (operation == QLatin1String("demo")) demodata::fill(into, QDate::currentDate());
            if (operation == QLatin1String("import")) import::importBase({from, into, 0}, {});
            if (operation.startsWith(QLatin1String("backup"))) basefolder::backup(from, into);
        };
        crashlog::Replay replay(root);
        const QList<crashlog::Entry> entries =
            recorded(root, {QStringList{QStringLiteral(VEDOMIR_BASE)} + args});
        const std::map<QString, QByteArray> after = crashlog::readState(root);
        QVERIFY(!entries.isEmpty());
        QVERIFY(entries.last().data == "done");
        const Checked finished = check(target);
        QVERIFY2(finished.damage.isEmpty(), qPrintable(finished.damage));
        const QMap<QString, qint64> made = finished.records;

        Reruns reruns;
        const auto tallies = crashlog::tryEveryCut(
            replay, entries, 24, [&](const QString& at, const QStringList& marks, QString& problem) {
                return judgeWholeFolder(
                    QDir(at).filePath(base), made, marks, [&](const QString& into) { again(at, into); },
                    reruns, problem);
            });
        tell(QString::fromLatin1(QTest::currentDataTag()), tallies);
        sawEverything(replay, after);
        QCOMPARE(failures(tallies), 0);
    }

    // Prepared pages saved over an earlier file: a cut leaves the earlier file whole or the new one, and
    // once the save returned, the new one.
    void pagesReplaceWhole() {
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString file = QDir(root).filePath(QStringLiteral("register.qrp"));
        QProcess first;
        first.start(QStringLiteral(POWERLOSS_WORK), {QStringLiteral("pages"), file, QStringLiteral("3")});
        QVERIFY(first.waitForFinished(60000) && first.exitCode() == 0);
        crashlog::Replay replay(root);
        const QList<crashlog::Entry> entries = recorded(
            root, {{QStringLiteral(POWERLOSS_WORK), QStringLiteral("pages"), file, QStringLiteral("7")}});
        const std::map<QString, QByteArray> after = crashlog::readState(root);
        QVERIFY(entries.last().data == "done");

        const auto tallies = crashlog::tryEveryCut(
            replay, entries, 24, [](const QString& at, const QStringList& marks, QString& problem) {
                const QString f = QDir(at).filePath(QStringLiteral("register.qrp"));
                int pages = -1;
                QString why;
                try {
                    pages = report::PageStore::load(f)->pageCount();
                } catch (const report::ReportFileError& e) {
                    why = e.message();
                }
                const bool saved = marks.contains(QStringLiteral("saved"));
                if (pages == 7) return QStringLiteral("new");
                if (pages == 3 && !saved) return QStringLiteral("old");
                problem = pages == 3 ? QStringLiteral("said saved, the earlier pages are there")
                                     : QStringLiteral("neither the earlier pages nor the new: ") + why;
                return pages == 3 ? QStringLiteral("old after saved") : QStringLiteral("neither");
            });
        tell(QStringLiteral("pages"), tallies);
        sawEverything(replay, after);
        QCOMPARE(failures(tallies), 0);
    }
};

QTEST_GUILESS_MAIN(TestPowerLoss)
#include "tst_powerloss.moc"
