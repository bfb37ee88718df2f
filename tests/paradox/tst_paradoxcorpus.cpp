// Replays every input of the reader's fuzz corpus, so the ordinary and the sanitizer builds both run what
// the fuzzer found; the sample tables packed as seeds must read to the end.

#include "ParadoxFuzzInput.h"
#include "ParadoxTestData.h"

#include <QDir>
#include <QTest>

class TestParadoxCorpus : public QObject {
    Q_OBJECT

private slots:
    void replay_data() {
        QTest::addColumn<QString>("file");
        const QDir corpus(QStringLiteral(VEDOMIR_PARADOX_CORPUS));
        const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), VEDOMIR_PARADOX_CORPUS);
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << corpus.filePath(f);
    }

    void replay() {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray input = f.readAll();
        paradoxfuzz::readInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
    }

    void seedsRead_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("memo");
        QTest::newRow("every type") << "testtab/testtab.DB"
                                    << "testtab/testtab.MB";
        QTest::newRow("memo") << "fields/memo.db"
                              << "fields/memo.mb";
        QTest::newRow("BCD") << "fields/bcd.db"
                             << "";
    }

    // The packing the fuzzer's inputs use carries a table and its memo file intact.
    void seedsRead() {
        QFETCH(QString, table);
        QFETCH(QString, memo);
        const QByteArray input =
            paradoxfuzz::pack(testdata::bytes(table), memo.isEmpty() ? QByteArray() : testdata::bytes(memo));
        QVERIFY(paradoxfuzz::readInput(reinterpret_cast<const uint8_t*>(input.constData()),
                                       size_t(input.size())));
        // Without its memo file the memo table reads, and says its memos are missing.
        if (!memo.isEmpty()) {
            const QByteArray alone = paradoxfuzz::pack(testdata::bytes(table), {});
            QVERIFY(!paradoxfuzz::readInput(reinterpret_cast<const uint8_t*>(alone.constData()),
                                            size_t(alone.size())));
        }
    }
};

QTEST_GUILESS_MAIN(TestParadoxCorpus)
#include "tst_paradoxcorpus.moc"
