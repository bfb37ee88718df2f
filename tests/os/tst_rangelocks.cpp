// Byte-range locks between holders of one file: two objects of this process and a second process, as
// copies of the program and the folder tools hold them. Every system must give the same answers: a lock
// asked for replaces the one the holder has on that byte, one unlock frees it, and a holder that closes
// the file or is killed leaves nothing behind.

#include "OsError.h"
#include "RangeLocks.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include <QtTest>

namespace {

// Beyond any table's size, where the program puts its own locks.
constexpr qint64 far = qint64(1) << 40;

// The second process.
class LockPeer {
public:
    explicit LockPeer(const QString& file) {
        process_.start(QStringLiteral(VEDOMIR_LOCKPEER), {file});
        process_.waitForStarted();
        started_ = answer();
    }
    ~LockPeer() { kill(); }
    QString started() const { return started_; }
    QString ask(const QString& command) {
        process_.write(command.toUtf8() + '\n');
        return answer();
    }
    void kill() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }

private:
    QString answer() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(20000)) return QStringLiteral("(no answer)");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QProcess process_;
    QString started_;
};

} // namespace

class TestRangeLocks : public QObject {
    Q_OBJECT

private slots:
    void holders_data();
    void holders();
    void missingFileIsRefusedWithItsName();
};

// Each step: "HOLDER ACTION BYTE [ok|refused]". Holders A and B are two objects of this process on the
// same file, P a second process; actions are shared, exclusive, unlock, and close (A, B) or kill (P),
// which take no byte. BYTE counts from far beyond the file's end.
void TestRangeLocks::holders_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("shared locks meet, exclusive is alone") << QStringList{
        "A shared 0 ok",         "B shared 0 ok",        "P shared 0 ok", "P exclusive 0 refused",
        "A exclusive 0 refused", "B unlock 0",           "A unlock 0",    "P exclusive 0 ok",
        "A shared 0 refused",    "B exclusive 0 refused"};
    QTest::newRow("bytes are apart") << QStringList{"A exclusive 0 ok",      "B exclusive 1 ok",
                                                    "P exclusive 2 ok",      "P shared 0 refused",
                                                    "A exclusive 2 refused", "B exclusive 0 refused"};
    QTest::newRow("shared alone becomes exclusive")
        << QStringList{"A shared 0 ok", "A exclusive 0 ok", "B shared 0 refused", "P shared 0 refused"};
    QTest::newRow("shared with another stays shared when exclusive is refused")
        << QStringList{"A shared 0 ok", "P shared 0 ok",         "A exclusive 0 refused",
                       "P unlock 0",    "P exclusive 0 refused", "B exclusive 0 refused",
                       "A unlock 0",    "P exclusive 0 ok"};
    QTest::newRow("exclusive becomes shared and lets others share")
        << QStringList{"A exclusive 0 ok",      "A shared 0 ok", "B shared 0 ok", "P shared 0 ok",
                       "P exclusive 0 refused", "A unlock 0",    "B unlock 0",    "P exclusive 0 ok"};
    QTest::newRow("the same lock twice is one lock") << QStringList{
        "A exclusive 0 ok", "A exclusive 0 ok", "P exclusive 0 refused", "A unlock 0",    "P exclusive 0 ok",
        "P exclusive 0 ok", "P unlock 0",       "B shared 0 ok",         "B shared 0 ok", "B unlock 0",
        "A exclusive 0 ok"};
    QTest::newRow("an unlock of a byte not held changes nothing")
        << QStringList{"A unlock 0", "P exclusive 0 ok", "A unlock 0",      "B exclusive 0 refused",
                       "B unlock 0", "P unlock 0",       "B exclusive 0 ok"};
    QTest::newRow("closing the file frees its locks") << QStringList{
        "A exclusive 0 ok", "A shared 1 ok", "A close", "P exclusive 0 ok", "P exclusive 1 ok"};
    QTest::newRow("a killed process frees its locks")
        << QStringList{"P exclusive 0 ok", "P shared 1 ok",    "A shared 0 refused", "B exclusive 1 refused",
                       "P kill",           "A exclusive 0 ok", "B exclusive 1 ok"};
}

void TestRangeLocks::holders() {
    QFETCH(QStringList, steps);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("J3.db"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("table") == 5);
    }
    std::unique_ptr<RangeLocks> a = std::make_unique<RangeLocks>(file),
                                b = std::make_unique<RangeLocks>(file);
    LockPeer p(file);
    QCOMPARE(p.started(), QStringLiteral("ok"));
    for (const QString& step : steps) {
        const QStringList word = step.split(u' ');
        const QString holder = word[0], action = word[1];
        const qint64 offset = far + word.value(2).toLongLong();
        const QString expected = word.value(3, QStringLiteral("ok"));
        QString got = QStringLiteral("ok");
        if (holder == "P") {
            if (action == "kill")
                p.kill();
            else
                got = p.ask(action + u' ' + QString::number(offset));
        } else {
            std::unique_ptr<RangeLocks>& locks = holder == "A" ? a : b;
            QVERIFY2(locks, qPrintable(step + ": the holder has closed the file"));
            if (action == "close")
                locks.reset();
            else if (action == "unlock")
                locks->unlock(offset);
            else if (!(action == "shared" ? locks->tryShared(offset) : locks->tryExclusive(offset)))
                got = QStringLiteral("refused");
        }
        QVERIFY2(got == expected, qPrintable(step + ": the answer was " + got));
    }
}

void TestRangeLocks::missingFileIsRefusedWithItsName() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("J9.db"));
    try {
        RangeLocks locks(file);
        QFAIL("locked a file that does not exist");
    } catch (const OsError& e) {
        QVERIFY2(
            e.message().startsWith(
                QStringLiteral("Нет доступа к файлу таблицы «%1»: ").arg(QDir::toNativeSeparators(file))),
            qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestRangeLocks)
#include "tst_rangelocks.moc"
