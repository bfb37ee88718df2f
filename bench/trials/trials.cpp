// The crash and copies trials of the database layer: copies of the program's database side, each a
// process of its own, killed in the middle of posting or saving side by side on one folder. Run by
// bench/trials/run, which prints the figures; `db_trials WORKER ...` is one such copy. With VEDOMIR_PG set
// (a libpq connection string) every trial runs again on a folder whose tables live on that server.

#include "BaseFolder.h"
#include "DbError.h"
#include "FolderCheck.h"
#include "PgConnection.h"
#include "ServerConf.h"
#include "TDM.h"
#include "Tables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

namespace {

QString joined(const std::vector<qint64>& values) {
    QStringList l{QStringLiteral("-")};
    for (qint64 v : values)
        l << QString::number(v);
    return l.join(u',');
}

std::vector<qint64> split(const QString& text) {
    std::vector<qint64> values;
    for (const QString& v : text.split(u',', Qt::SkipEmptyParts))
        if (v != QLatin1String("-")) values.push_back(v.toLongLong());
    return values;
}

// What one copy did: its saves, the saves refused (apart: those refused because another copy had stored
// the key), the edits refused at once because another copy held the record (tried again), how long each
// save waited in microseconds, and the numbers it saved.
struct Tally {
    qint64 saves = 0, refused = 0, taken = 0, locked = 0;
    std::vector<qint64> waits, acknowledged;
    void add(const Tally& t) {
        saves += t.saves;
        refused += t.refused;
        taken += t.taken;
        locked += t.locked;
        waits.insert(waits.end(), t.waits.begin(), t.waits.end());
    }
    QString line() const {
        return QStringLiteral("result %1 %2 %3 %4 %5 %6")
            .arg(saves)
            .arg(refused)
            .arg(taken)
            .arg(locked)
            .arg(joined(waits), joined(acknowledged));
    }
    static Tally parse(const QString& line) {
        Tally t;
        const QStringList p = line.split(u' ');
        if (p.size() != 7) return t;
        t.saves = p[1].toLongLong();
        t.refused = p[2].toLongLong();
        t.taken = p[3].toLongLong();
        t.locked = p[4].toLongLong();
        t.waits = split(p[5]);
        t.acknowledged = split(p[6]);
        return t;
    }
    qint64 longestMs() const {
        return waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end()) / 1000;
    }
    qint64 percentileMs(double p) const {
        if (waits.empty()) return 0;
        std::vector<qint64> s = waits;
        std::sort(s.begin(), s.end());
        return s[size_t(double(s.size() - 1) * p)] / 1000;
    }
};

void say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

// Posts new decrees PREFIX-1, PREFIX-2, ... until killed; "ack N" once the post of N has returned.
int poster(const QString& folder, const QString& prefix) {
    TDM dm(folder);
    Table& t = dm.Table3;
    for (int i = 1;; ++i) {
        t.insert();
        t.fieldByName("Nom").setValue(prefix + u'-' + QString::number(i));
        t.fieldByName("Fabula").setValue(QString(300, u'ж'));
        t.post();
        say(QStringLiteral("ack %1").arg(i));
    }
}

// COUNT saves: a new record PREFIX-1, PREFIX-2, ... each time (NOM empty), or an edit of decree NOM. An
// edit refused because another copy edits the record is tried again after a short pause; a new record
// whose key another copy has stored meanwhile is not. The first save waits for START (milliseconds since
// the epoch), so that copies started one after another save side by side from the first.
int saver(const QString& folder, const QString& nom, const QString& prefix, int count, qint64 start) {
    TDM dm(folder);
    if (const qint64 wait = start - QDateTime::currentMSecsSinceEpoch(); wait > 0) QThread::msleep(wait);
    Table& t = dm.Table3;
    Tally tally;
    auto* random = QRandomGenerator::global();
    for (int i = 1; i <= count; ++i) {
        QElapsedTimer clock;
        clock.start();
        try {
            if (nom.isEmpty()) {
                t.insert();
                t.fieldByName("Nom").setValue(prefix + u'-' + QString::number(i));
            } else {
                if (!t.locate("Nom", nom)) throw DbError(QStringLiteral("no record ") + nom);
                t.edit();
                t.fieldByName("Punkt").setValue(QString::number(i));
            }
            t.post();
            ++tally.saves;
            tally.acknowledged.push_back(i);
            tally.waits.push_back(clock.nsecsElapsed() / 1000);
        } catch (const DbError& e) {
            t.cancel();
            if (e.message().contains(QStringLiteral("заблокирована"))) {
                ++tally.locked;
                --i;
                QThread::usleep(1000 + random->bounded(4000));
            } else if (e.message().startsWith(QStringLiteral("Нарушение ключа"))) {
                ++tally.taken;
            } else {
                ++tally.refused;
                tally.waits.push_back(clock.nsecsElapsed() / 1000);
                std::cerr << e.message().toStdString() << std::endl;
            }
        }
    }
    say(tally.line());
    return 0;
}

// Starts editing decree NOM (the copy then holds its record lock), says "editing", and waits to be killed.
int holder(const QString& folder, const QString& nom) {
    TDM dm(folder);
    Table& t = dm.Table3;
    if (!t.locate("Nom", nom)) throw DbError(QStringLiteral("no record ") + nom);
    t.edit();
    t.fieldByName("Punkt").setValue(QStringLiteral("killed"));
    say(QStringLiteral("editing"));
    for (;;)
        QThread::sleep(1);
}

QString self() {
    return QCoreApplication::applicationFilePath();
}

struct Copy {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    void start(const QStringList& args) {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(self(), args);
        process->waitForStarted();
    }
};

// The server the trials run on, or empty for the folder's own table files.
QString server;
// The database of this run on that server: its own name, so that runs side by side on one server never
// meet; dropped at the end of the run.
const QString database = QStringLiteral("vedomir_trials_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));

// A new base in the folder: its table files, or its tables in a database of its own on the server.
void makeBase(const QString& folder) {
    if (!server.isEmpty()) {
        pg::Connection admin(server);
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(database));
        QFile conf(QDir(folder).filePath(QLatin1String(pg::serverConfName)));
        if (!conf.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(conf.fileName()));
        conf.write((server + QStringLiteral(" dbname=") + database).toUtf8());
    }
    basefolder::create(folder);
}

// What `vedomir-base check` finds wrong with the folder: the engine's integrity check of every table with
// the key collation and the program's own checks (on a server: its register, fields and keys).
QStringList integrity(const QString& folder) {
    QStringList problems;
    for (const foldercheck::TableReport& t : foldercheck::run(folder, tables::all()))
        if (!t.problems.isEmpty()) problems << t.fileName + QStringLiteral(": ") + t.problems.join(u' ');
    return problems;
}

void crashTrials(int trials) {
    QTemporaryDir dir;
    makeBase(dir.path());
    auto* random = QRandomGenerator::global();
    qint64 acknowledged = 0, lost = 0, damaged = 0, failed = 0;
    QSet<QString> expected;
    for (int trial = 1; trial <= trials; ++trial) {
        const QString prefix = QStringLiteral("k%1").arg(trial);
        Copy copy;
        copy.start({QStringLiteral("poster"), dir.path(), prefix});
        QElapsedTimer clock;
        clock.start();
        const int killAt = 30 + int(random->bounded(400));
        int last = 0;
        while (clock.elapsed() < killAt) {
            copy.process->waitForReadyRead(5);
            while (copy.process->canReadLine()) {
                const QString line = QString::fromUtf8(copy.process->readLine()).trimmed();
                if (line.startsWith(QLatin1String("ack "))) last = line.mid(4).toInt();
            }
        }
        // A copy that ended by itself could not open the folder or failed a post: it says why on stderr.
        if (copy.process->state() == QProcess::NotRunning) ++failed;
        copy.process->kill();
        copy.process->waitForFinished();
        while (copy.process->canReadLine()) {
            const QString line = QString::fromUtf8(copy.process->readLine()).trimmed();
            if (line.startsWith(QLatin1String("ack "))) last = line.mid(4).toInt();
        }
        for (int i = 1; i <= last; ++i)
            expected.insert(prefix + u'-' + QString::number(i));
        acknowledged += last;
        // After every second kill the check comes first; after the others the next copy opens the folder
        // as it was left, with the save cut off by the kill still to be rolled back.
        if (trial % 2 == 0 && trial != trials) continue;
        if (const QStringList problems = integrity(dir.path()); !problems.isEmpty()) {
            ++damaged;
            std::cerr << "trial " << trial << ": " << problems.join(u';').toStdString() << std::endl;
        }
    }
    // Every acknowledged record is there, read by the program itself.
    TDM dm(dir.path());
    QSet<QString> present;
    Table& t = dm.Table3;
    for (t.first(); !t.isEmpty() && !t.eof(); t.next())
        present.insert(t.fieldByName("Nom").asString());
    for (const QString& nom : expected)
        lost += present.contains(nom) ? 0 : 1;
    std::printf("%-44s %8d %10lld %6lld %8lld %8lld\n", "SIGKILL of a posting copy", trials, acknowledged,
                lost, damaged, failed);
}

// Starts the copies side by side.
std::vector<Copy> startCopies(const std::vector<QStringList>& args) {
    std::vector<Copy> copies(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        copies[i].start(args[i]);
    return copies;
}

// Waits for the copies to end; what each did, in the order started.
std::vector<Tally> tallies(std::vector<Copy>& copies) {
    std::vector<Tally> out;
    for (Copy& c : copies) {
        c.process->waitForFinished(-1);
        Tally t;
        for (const QString& line : QString::fromUtf8(c.process->readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QLatin1String("result"))) t = Tally::parse(line.trimmed());
        out.push_back(t);
    }
    return out;
}

// The decrees as the program reads them from the folder afterwards: each journal number's "Punkt", and
// how many records carry the number beyond the first (with the key of the number and a blank date, more
// than one is a duplicate key).
struct Stored {
    QHash<QString, QString> punkt;
    qint64 duplicates = 0;
};

Stored readBack(const QString& folder) {
    Stored s;
    TDM dm(folder);
    Table& t = dm.Table3;
    for (t.first(); !t.isEmpty() && !t.eof(); t.next()) {
        const QString nom = t.fieldByName("Nom").asString();
        if (s.punkt.contains(nom)) ++s.duplicates;
        s.punkt.insert(nom, t.fieldByName("Punkt").asString());
    }
    return s;
}

void printHeading(const char* what) {
    std::printf("\n%-44s %7s %7s %7s %7s %5s %5s %10s %7s %7s  %s\n", what, "saves", "refused", "taken",
                "locked", "lost", "dups", "longest ms", "p99 ms", "p50 ms", "integrity");
}

void printTally(const QString& what, const std::vector<Tally>& tallies, qint64 lost, qint64 duplicates,
                const QStringList& problems) {
    Tally t;
    for (const Tally& one : tallies)
        t.add(one);
    std::printf("%-44s %7lld %7lld %7lld %7lld %5lld %5lld %10lld %7lld %7lld  %s\n", qPrintable(what),
                t.saves, t.refused, t.taken, t.locked, lost, duplicates, t.longestMs(), t.percentileMs(0.99),
                t.percentileMs(0.5), problems.isEmpty() ? "ok" : qPrintable(problems.join(u';')));
}

// A folder with the decrees e1 ... eN to edit.
void addEdited(const QString& folder, int count) {
    TDM dm(folder);
    for (int i = 1; i <= count; ++i) {
        dm.Table3.insert();
        dm.Table3.fieldByName("Nom").setValue(QStringLiteral("e%1").arg(i));
        dm.Table3.post();
    }
}

// Whether the record stored under `nom` holds the last acknowledged edit of one of the editors.
bool holdsAnEdit(const Stored& stored, const QString& nom, const std::vector<const Tally*>& editors) {
    QStringList last;
    for (const Tally* e : editors)
        if (!e->acknowledged.empty()) last << QString::number(e->acknowledged.back());
    return last.isEmpty() || last.contains(stored.punkt.value(nom));
}

enum class Keys { Own, Shared };

// `writers` copies register new decrees, each its own numbers w1-1, w1-2, ... or all the same numbers
// s-1, s-2, ... (Keys::Shared: every number is saved by one copy and refused to the others as taken);
// `editors` copies edit decrees e1, e2, ... (all the same one when `sameRecord`). Afterwards every
// acknowledged new decree is stored once and acknowledged to one copy only, and every edited decree holds
// the last acknowledged edit of one of its editors.
void copiesTrial(const QString& what, int writers, Keys keys, int editors, bool sameRecord, int saves) {
    QTemporaryDir dir;
    makeBase(dir.path());
    const int edited = sameRecord ? 1 : editors;
    addEdited(dir.path(), edited);
    // Every copy opens the folder first; the saves begin together.
    const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 1000);
    std::vector<QStringList> args;
    auto prefix = [&](int writer) {
        return keys == Keys::Shared ? QStringLiteral("s") : QStringLiteral("w%1").arg(writer);
    };
    for (int i = 1; i <= writers; ++i)
        args.push_back(
            {QStringLiteral("saver"), dir.path(), QString(), prefix(i), QString::number(saves), start});
    for (int i = 1; i <= editors; ++i)
        args.push_back({QStringLiteral("saver"), dir.path(), QStringLiteral("e%1").arg(sameRecord ? 1 : i),
                        QString(), QString::number(saves), start});
    std::vector<Copy> copies = startCopies(args);
    const std::vector<Tally> done = tallies(copies);

    const QStringList problems = integrity(dir.path());
    const Stored stored = readBack(dir.path());
    qint64 lost = 0, duplicates = stored.duplicates;
    QHash<QString, int> acknowledgedTo;
    for (int w = 0; w < writers; ++w)
        for (qint64 k : done[size_t(w)].acknowledged) {
            const QString nom = QStringLiteral("%1-%2").arg(prefix(w + 1)).arg(k);
            lost += stored.punkt.contains(nom) ? 0 : 1;
            if (acknowledgedTo[nom]++ > 0) ++duplicates;
        }
    for (int r = 1; r <= edited; ++r) {
        std::vector<const Tally*> editorsOfR;
        for (int e = 0; e < editors; ++e)
            if ((sameRecord ? 1 : e + 1) == r) editorsOfR.push_back(&done[size_t(writers + e)]);
        if (!holdsAnEdit(stored, QStringLiteral("e%1").arg(r), editorsOfR)) ++lost;
    }
    printTally(what, done, lost, duplicates, problems);
}

// ROUNDS times: a copy starts editing decree e1, which takes the record's lock; the program's save of the
// record is then refused as locked ("held"); `waiting` copies start saving the record SAVES times each
// (refused as locked and tried again while the editing copy holds it), and the editing copy is killed
// with SIGKILL. The record is freed with the copy: the waiting copies then save it and it holds one of
// their edits ("freed"). "longest ms" is the longest time from a kill to the waiting copies' last save.
void killedEditorTrial(const QString& what, int waiting, int rounds, int saves) {
    QTemporaryDir dir;
    makeBase(dir.path());
    addEdited(dir.path(), 1);
    const QString nom = QStringLiteral("e1");
    qint64 held = 0, freed = 0, lost = 0, longest = 0;
    QStringList problems;
    for (int round = 1; round <= rounds; ++round) {
        Copy editor;
        editor.start({QStringLiteral("holder"), dir.path(), nom});
        bool editing = false;
        while (!editing && editor.process->waitForReadyRead(30000))
            while (editor.process->canReadLine())
                editing |= editor.process->readLine().trimmed() == "editing";
        if (!editing) {
            problems << QStringLiteral("round %1: the copy did not start editing").arg(round);
            editor.process->kill();
            editor.process->waitForFinished();
            continue;
        }
        try {
            TDM dm(dir.path());
            if (!dm.Table3.locate("Nom", nom)) throw DbError(QStringLiteral("no record ") + nom);
            dm.Table3.edit();
        } catch (const DbError& e) {
            if (e.message().contains(QStringLiteral("заблокирована"))) ++held;
        }
        std::vector<Copy> copies = startCopies(std::vector<QStringList>(
            size_t(waiting), {QStringLiteral("saver"), dir.path(), nom, QString(), QString::number(saves)}));
        QThread::msleep(200);
        editor.process->kill();
        QElapsedTimer clock;
        clock.start();
        editor.process->waitForFinished();
        const std::vector<Tally> done = tallies(copies);
        longest = std::max(longest, clock.elapsed());
        std::vector<const Tally*> editors;
        qint64 saved = 0;
        for (const Tally& t : done) {
            editors.push_back(&t);
            saved += t.saves;
        }
        const Stored stored = readBack(dir.path());
        if (saved == qint64(waiting) * saves && stored.punkt.value(nom) != u"killed") ++freed;
        if (!holdsAnEdit(stored, nom, editors)) ++lost;
    }
    problems << integrity(dir.path());
    std::printf("%-44s %7d %7lld %7lld %5lld %10lld  %s\n", qPrintable(what), rounds, held, freed, lost,
                longest, problems.isEmpty() ? "ok" : qPrintable(problems.join(u';')));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    try {
        if (a.value(1) == QLatin1String("poster")) return poster(a.value(2), a.value(3));
        if (a.value(1) == QLatin1String("saver"))
            return saver(a.value(2), a.value(3), a.value(4), a.value(5).toInt(), a.value(6).toLongLong());
        if (a.value(1) == QLatin1String("holder")) return holder(a.value(2), a.value(3));
    } catch (const DbError& e) {
        std::cerr << e.message().toStdString() << std::endl;
        return 1;
    }
    const int trials = a.value(1).isEmpty() ? 250 : a.value(1).toInt();
    const int saves = a.value(2).isEmpty() ? 200 : a.value(2).toInt();
    QStringList engines{QString()};
    if (const QString given = qEnvironmentVariable("VEDOMIR_PG"); !given.isEmpty()) engines << given;
    for (const QString& on : engines) {
        server = on;
        if (!on.isEmpty()) std::printf("\nOn the database server (VEDOMIR_PG)\n");
        std::printf("%-44s %8s %10s %6s %8s %8s\n", "", "trials", "acked", "lost", "damaged", "failed");
        crashTrials(trials);
        printHeading("saves of copies side by side");
        copiesTrial(QStringLiteral("2 copies, the same record"), 0, Keys::Own, 2, true, saves);
        copiesTrial(QStringLiteral("2 copies, each its own record"), 0, Keys::Own, 2, false, saves);
        copiesTrial(QStringLiteral("10 copies, the same record"), 0, Keys::Own, 10, true, saves);
        copiesTrial(QStringLiteral("10 copies, each its own record"), 0, Keys::Own, 10, false, saves);
        copiesTrial(QStringLiteral("2 copies, new records of the same keys"), 2, Keys::Shared, 0, false,
                    saves);
        copiesTrial(QStringLiteral("10 copies, new records of the same keys"), 10, Keys::Shared, 0, false,
                    saves);
        copiesTrial(QStringLiteral("15 writers and 3 editors"), 15, Keys::Own, 3, false, saves);
        std::printf("\n%-44s %7s %7s %7s %5s %10s  %s\n", "SIGKILL of the copy editing a record", "rounds",
                    "held", "freed", "lost", "longest ms", "integrity");
        const int rounds = std::max(1, trials / 10);
        killedEditorTrial(QStringLiteral("1 copy waiting for the record"), 1, rounds, 5);
        killedEditorTrial(QStringLiteral("9 copies waiting for the record"), 9, rounds, 5);
        if (!on.isEmpty())
            pg::Connection(on).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    }
    return 0;
}
