// Damaged tables: each kind of damage ends in a message naming the file and the place, never in a crash,
// a hang or a silently short table; a table cut short gives the records wholly inside it and says so; a
// damaged memo costs only itself, and a wrong record count in the header nothing.

#include "ParadoxError.h"
#include "ParadoxTable.h"
#include "ParadoxTestData.h"

#include <QTest>

using namespace paradox;
using testdata::le16;
using testdata::le32;

namespace {

struct Outcome {
    bool failed = false; // the reader threw
    bool atOpen = false;
    QString message;
    QStringList notes; // the fields it said hold less than their records say
    QList<FieldDamage> damage;
    qint64 records = 0;
    qint64 expected = 0; // as the header counts them
    bool cut = false;
    qint64 inFile = 0; // what the table says lies wholly inside the file
    bool countDiffers = false;
    QList<QVariantList> rows;
    QList<QList<QByteArray>> blobs; // the bytes of every memo and blob field, per record
};

Outcome readAll(const QByteArray& db, const QByteArray& mb, const QString& name, bool keepRows = false) {
    Outcome outcome;
    try {
        ParadoxTable table(db, mb, name);
        outcome.expected = table.recordCount();
        outcome.cut = table.isCut();
        outcome.inFile = table.recordsInFile();
        outcome.countDiffers = table.countDiffers();
        try {
            QVariantList values;
            while (table.readNext(values)) {
                QList<QByteArray> blobs;
                for (int i = 0; i < table.fields().size(); ++i)
                    blobs << table.blobBytes(i);
                for (const FieldDamage& d : table.damage()) {
                    outcome.notes << table.describe(d);
                    outcome.damage << d;
                }
                if (keepRows) {
                    outcome.rows << values;
                    outcome.blobs << blobs;
                }
            }
            outcome.records = table.recordsRead();
        } catch (const ParadoxError& e) {
            outcome.failed = true;
            outcome.message = e.message();
        }
    } catch (const ParadoxError& e) {
        outcome.failed = true;
        outcome.atOpen = true;
        outcome.message = e.message();
    }
    return outcome;
}

QByteArray cut(const QByteArray& data, int size) {
    return size < 0 ? data : data.left(size);
}

// Whether every row of `part` is a row of `whole`, in the same order.
bool inOrderWithin(const QList<QVariantList>& part, const QList<QVariantList>& whole) {
    qsizetype w = 0;
    for (const QVariantList& row : part) {
        while (w < whole.size() && whole[w] != row)
            ++w;
        if (w == whole.size()) return false;
        ++w;
    }
    return true;
}

} // namespace

class TestParadoxDamage : public QObject {
    Q_OBJECT

private slots:
    void damage_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("tableSize"); // -1: as it is
        QTest::addColumn<int>("tableAt");   // -1: no patch
        QTest::addColumn<QByteArray>("tableBytes");
        QTest::addColumn<int>("memoSize");
        QTest::addColumn<int>("memoAt");
        QTest::addColumn<QByteArray>("memoBytes");
        QTest::addColumn<bool>("atOpen");
        QTest::addColumn<QString>("namedFile");
        QTest::addColumn<QString>("says");

        const QString cust = QStringLiteral("customer/CUSTOMER.DB");
        const QString custMb = QStringLiteral("customer/CUSTOMER.MB");
        const QString memo = QStringLiteral("fields/memo.db");
        const QString memoMb = QStringLiteral("fields/memo.mb");
        const QString ru = QStringLiteral("cyrillic/of_cp866.db");
        const QByteArray none;
        const QString db = QStringLiteral("CUSTOMER.DB");
        const QString mb = QStringLiteral("CUSTOMER.MB");

        // Truncated files.
        QTest::newRow("empty file") << cust << custMb << 0 << -1 << none << -1 << -1 << none << true << db
                                    << "обрывается в заголовке";
        QTest::newRow("cut in the fixed header") << cust << custMb << 40 << -1 << none << -1 << -1 << none
                                                 << true << db << "обрывается в заголовке";
        QTest::newRow("cut in the field names")
            << cust << custMb << 1000 << -1 << none << -1 << -1 << none << true << db
            << "заголовок занимает 2048 байт, а в файле 1000";
        QTest::newRow("memo file cut at the start of a block")
            << cust << custMb << -1 << -1 << none << 0x2000 << -1 << none << false << mb
            << "запись 4 (блок данных 1), поле «Comments»: ссылка на блок по смещению 8192 за концом "
               "файла "
               "(в файле 8192 байт)";
        QTest::newRow("memo file cut inside the head of a block")
            << cust << custMb << -1 << -1 << none << 0x2005 << -1 << none << false << mb
            << "ссылка на блок по смещению 8192 за концом файла (в файле 8197 байт)";
        QTest::newRow("memo file cut inside a memo")
            << cust << custMb << -1 << -1 << none << 0x3000 << -1 << none << false << mb
            << "запись 4 (блок данных 1), поле «Comments»: обрывается в блоке по смещению 8192, не "
               "дойдя "
               "до конца мемо; прочитано 4087 байт из 56864";

        // The chain of data blocks.
        QTest::newRow("block points at itself")
            << cust << custMb << -1 << 0x800 << le16(1) << -1 << -1 << none << true << db
            << "замыкается в петлю: блок 1 ссылается на блок 1";
        QTest::newRow("last block points at the first")
            << cust << custMb << -1 << 0x2000 << le16(1) << -1 << -1 << none << true << db
            << "замыкается в петлю: блок 4 ссылается на блок 1";
        QTest::newRow("block points outside")
            << cust << custMb << -1 << 0x800 << le16(300) << -1 << -1 << none << true << db
            << "блок данных 1 ссылается на блок 300 за пределами";
        QTest::newRow("first block outside") << cust << custMb << -1 << 0x0E << le16(9) << -1 << -1 << none
                                             << true << db << "первый блок данных 9 за пределами файла";
        QTest::newRow("block data length") << cust << custMb << -1 << 0x804 << le16(395) << -1 << -1 << none
                                           << true << db << "в блоке данных 1 неверная длина данных";

        // Fields.
        QTest::newRow("field overruns the record")
            << cust << custMb << -1 << 0x7B << QByteArray("\x40") << -1 << -1 << none << true << db
            << "поля занимают 407 байт и выходят за размер записи 394";
        QTest::newRow("fields short of the record")
            << cust << custMb << -1 << 0x7B << QByteArray("\x20") << -1 << -1 << none << true << db
            << "поля занимают 375 байт, а размер записи 394";
        QTest::newRow("unknown field type") << cust << custMb << -1 << 0x7A << QByteArray("\x42") << -1 << -1
                                            << none << true << db << "поле 2 неизвестного типа (код 66)";
        QTest::newRow("impossible date size")
            << cust << custMb << -1 << 0x8B << QByteArray("\x05") << -1 << -1 << none << true << db
            << "поле 10 типа D с невозможным размером 5";

        // Header figures.
        QTest::newRow("encrypted, Paradox 7") << cust << custMb << -1 << 0x5C << le32(0x1234567) << -1 << -1
                                              << none << true << db << "зашифрована";
        QTest::newRow("encrypted, Paradox 4")
            << ru << "" << -1 << 0x25 << le32(0x2b1d) << -1 << -1 << none << true << "of_cp866.db"
            << "зашифрована";
        QTest::newRow("unknown version") << cust << custMb << -1 << 0x39 << QByteArray("\x20") << -1 << -1
                                         << none << true << db << "неизвестная версия формата (код 32";
        QTest::newRow("block size") << cust << custMb << -1 << 0x05 << QByteArray("\x05") << -1 << -1 << none
                                    << true << db << "неверный размер блока данных (код 5";
        QTest::newRow("index instead of table")
            << "customer/CUSTOMER.PX"
            << "" << -1 << -1 << none << -1 << -1 << none << true << "CUSTOMER.PX"
            << "файл индекса";

        // Memo references and the memo file's blocks.
        QTest::newRow("memo file missing")
            << memo << "" << -1 << -1 << none << -1 << -1 << none << false << "memo.db"
            << "мемо хранится в файле «memo.MB», а его нет";
        QTest::newRow("shared block of another type")
            << cust << custMb << -1 << -1 << none << -1 << 0x1000 << QByteArray("\x04") << false << mb
            << "типа 4 вместо общего блока";
        QTest::newRow("own block of another type")
            << cust << custMb << -1 << -1 << none << -1 << 0x2000 << QByteArray("\x03") << false << mb
            << "типа 3 вместо отдельного блока";
        QTest::newRow("own block length disagrees")
            << cust << custMb << -1 << -1 << none << -1 << 0x2003 << le32(1000) << false << mb
            << "длина 1000 байт, а в записи 56864";
        QTest::newRow("empty slot") << memo << memoMb << -1 << -1 << none << -1 << 0x1147
                                    << QByteArray(5, '\0') << false << "memo.MB"
                                    << "пустую ячейку 63";
        QTest::newRow("slot beyond the block") << memo << memoMb << -1 << -1 << none << -1 << 0x1147
                                               << QByteArray("\xF8\x23", 2) << false << "memo.MB"
                                               << "выходит за границы блока";
        QTest::newRow("slot length disagrees")
            << memo << memoMb << -1 << 0x8FE << le32(600) << -1 << -1 << none << false << "memo.MB"
            << "а в записи 600";
        QTest::newRow("slot number out of range")
            << memo << memoMb << -1 << 0x8FA << QByteArray("\x50") << -1 << -1 << none << false << "memo.MB"
            << "ячейку 80";
        QTest::newRow("reference between blocks")
            << memo << memoMb << -1 << 0x8FB << QByteArray("\x11") << -1 << -1 << none << false << "memo.MB"
            << "где не начинается блок";
        QTest::newRow("reference past the memo file")
            << memo << memoMb << -1 << 0x8FB << QByteArray("\x90") << -1 << -1 << none << false << "memo.MB"
            << "ссылка на блок по смещению 36864 за концом файла";
        QTest::newRow("memo longer than its leader")
            << memo << memoMb << -1 << 0x9FC << le32(300) << -1 << -1 << none << false << "memo.db"
            << "длина 300 байт больше части в записи (240 байт)";
    }

    void damage() {
        QFETCH(QString, table);
        QFETCH(QString, memo);
        QFETCH(int, tableSize);
        QFETCH(int, tableAt);
        QFETCH(QByteArray, tableBytes);
        QFETCH(int, memoSize);
        QFETCH(int, memoAt);
        QFETCH(QByteArray, memoBytes);
        QFETCH(bool, atOpen);
        QFETCH(QString, namedFile);
        QFETCH(QString, says);

        QByteArray db = cut(testdata::bytes(table), tableSize);
        if (tableAt >= 0) db = testdata::patched(db, tableAt, tableBytes);
        QByteArray mb = memo.isEmpty() ? QByteArray() : cut(testdata::bytes(memo), memoSize);
        if (memoAt >= 0) mb = testdata::patched(mb, memoAt, memoBytes);

        const Outcome outcome = readAll(db, mb, table.section(QLatin1Char('/'), -1));
        QVERIFY2(outcome.failed || !outcome.notes.isEmpty(), "the damage went unnoticed");
        // Damage to a memo is said of its field, and the records are read to the end.
        QCOMPARE(outcome.failed, atOpen);
        const QString message = outcome.failed ? outcome.message : outcome.notes.first();
        QVERIFY2(message.startsWith(QStringLiteral("Файл «%1»: ").arg(namedFile)), qPrintable(message));
        QVERIFY2(message.contains(says), qPrintable(message));
        QCOMPARE(outcome.atOpen, atOpen);
        if (!outcome.failed) QCOMPARE(outcome.records, outcome.inFile);
    }

    // A header counting more or fewer records than its blocks hold: the records of the blocks are read,
    // the same as with the right count, and the table says the count differs.
    void countDiffers_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("size"); // -1: whole
        QTest::addColumn<int>("counted");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("differs");
        const QString ru = QStringLiteral("cyrillic/of_cp866.db");
        QTest::newRow("one more") << "customer/CUSTOMER.DB"
                                  << "customer/CUSTOMER.MB" << -1 << 21 << 20 << true;
        QTest::newRow("197 fewer") << ru << "" << -1 << 2000 << 2197 << true;
        QTest::newRow("cut file, fewer than the blocks inside it")
            << ru << "" << 600000 << 2000 << 2044 << true;
        QTest::newRow("cut file, more than the blocks inside it")
            << ru << "" << 600000 << 2197 << 2044 << false;
    }

    void countDiffers() {
        QFETCH(QString, table);
        QFETCH(QString, memo);
        QFETCH(int, size);
        QFETCH(int, counted);
        QFETCH(int, found);
        QFETCH(bool, differs);
        const QByteArray db = testdata::bytes(table);
        const QByteArray mb = memo.isEmpty() ? QByteArray() : testdata::bytes(memo);
        const QString name = table.section(QLatin1Char('/'), -1);
        const Outcome whole = readAll(db, mb, name, true);
        const Outcome wrong = readAll(
            testdata::patched(size < 0 ? db : db.left(size), 0x06, le32(quint32(counted))), mb, name, true);
        QVERIFY2(!wrong.failed, qPrintable(wrong.message));
        QVERIFY(wrong.notes.isEmpty());
        QCOMPARE(wrong.expected, qint64(counted));
        QCOMPARE(wrong.countDiffers, differs);
        QCOMPARE(wrong.inFile, qint64(found));
        QCOMPARE(wrong.records, qint64(found));
        QCOMPARE(wrong.rows, whole.rows.first(found));
        QCOMPARE(wrong.blobs, whole.blobs.first(found));
    }

    // A memo file cut anywhere: every memo whose bytes lie before the cut reads whole, a memo cut
    // through gives the bytes before the cut, one whose block is gone is blank; each of those two is
    // named with its record and field, and every other value is as in the whole file.
    void memoCutCostsOnlyItself_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("memo");
        QTest::newRow("Paradox 7, own blocks") << "customer/CUSTOMER.DB"
                                               << "customer/CUSTOMER.MB";
        QTest::newRow("every type, shared blocks") << "testtab/testtab.DB"
                                                   << "testtab/testtab.MB";
        QTest::newRow("memo") << "fields/memo.db"
                              << "fields/memo.mb";
    }

    void memoCutCostsOnlyItself() {
        QFETCH(QString, table);
        QFETCH(QString, memo);
        const QByteArray db = testdata::bytes(table);
        const QByteArray mb = testdata::bytes(memo);
        const QString name = table.section(QLatin1Char('/'), -1);
        const Outcome whole = readAll(db, mb, name, true);
        QVERIFY(whole.notes.isEmpty());
        int damaged = 0;
        for (qsizetype size = 0x1000; size < mb.size(); size += 97) {
            const Outcome cut = readAll(db, mb.left(size), name, true);
            QVERIFY2(!cut.failed, qPrintable(cut.message));
            QCOMPARE(cut.records, whole.records);
            QCOMPARE(cut.notes.size(), cut.damage.size());
            for (int r = 0; r < int(cut.rows.size()); ++r) {
                for (int f = 0; f < int(cut.rows[r].size()); ++f) {
                    const QByteArray& all = whole.blobs[r][f];
                    const QByteArray& kept = cut.blobs[r][f];
                    const bool named = std::any_of(cut.notes.begin(), cut.notes.end(), [&](const QString& n) {
                        return n.contains(QStringLiteral("запись %1 (").arg(r + 1));
                    });
                    if (kept == all) {
                        QVERIFY2(
                            cut.rows[r][f] == whole.rows[r][f],
                            qPrintable(
                                QStringLiteral("cut at %1, record %2 field %3").arg(size).arg(r + 1).arg(f)));
                        continue;
                    }
                    ++damaged;
                    // Cut through: the bytes before the cut, named with their record.
                    QVERIFY2(all.startsWith(kept) && named,
                             qPrintable(QStringLiteral("cut at %1, record %2 field %3: %4 of %5 bytes")
                                            .arg(size)
                                            .arg(r + 1)
                                            .arg(f)
                                            .arg(kept.size())
                                            .arg(all.size())));
                }
            }
        }
        QVERIFY(damaged > 0);
    }

    // A file that ends before its last blocks: the records wholly inside it are read, the same as in the
    // whole file, and the table says it was cut.
    void cutTable_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("counted");
        const QString ru = QStringLiteral("cyrillic/of_cp866.db");
        const QString cust = QStringLiteral("customer/CUSTOMER.DB");
        const QString custMb = QStringLiteral("customer/CUSTOMER.MB");
        // The last block holds 6 records of 277 bytes: 1,668 of its 2,048 bytes are used.
        QTest::newRow("unused tail of the last block missing")
            << ru << "" << 645120 - 2048 + 1668 << 2197 << 2197;
        QTest::newRow("last block ends inside its records") << ru << "" << 645120 - 1000 << 2194 << 2197;
        for (int k = 1; k <= 6; ++k)
            QTest::addRow("last record cut %d bytes before its end", k)
                << ru << "" << 645120 - 2048 + 1668 - k << 2196 << 2197;
        QTest::newRow("last 22 blocks missing") << ru << "" << 600000 << 2044 << 2197;
        QTest::newRow("memo table, a block and a half missing") << cust << custMb << 7000 << 12 << 20;
    }

    void cutTable() {
        QFETCH(QString, table);
        QFETCH(QString, memo);
        QFETCH(int, size);
        QFETCH(int, found);
        QFETCH(int, counted);
        const QByteArray db = testdata::bytes(table);
        const QByteArray mb = memo.isEmpty() ? QByteArray() : testdata::bytes(memo);
        const QString name = table.section(QLatin1Char('/'), -1);
        const Outcome whole = readAll(db, mb, name, true);
        QVERIFY(!whole.failed);
        QVERIFY(!whole.cut);
        const Outcome part = readAll(db.left(size), mb, name, true);
        QVERIFY2(!part.failed, qPrintable(part.message));
        QVERIFY(part.cut);
        QCOMPARE(part.expected, qint64(counted));
        QCOMPARE(part.inFile, qint64(found));
        QCOMPARE(part.records, qint64(found));
        QVERIFY(inOrderWithin(part.rows, whole.rows));
    }

    // Every byte of the headers and first blocks flipped, and every length cut: each copy reads to the end
    // or stops with a message; a copy that reads "successfully" has every record the header counts, or says
    // it was cut or that its header counts otherwise, and has the records it says lie inside it.
    void sweep_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("flipped"); // bytes of the table file flipped one by one
        QTest::newRow("Paradox 7 with memos") << "customer/CUSTOMER.DB"
                                              << "customer/CUSTOMER.MB" << 0x1000;
        QTest::newRow("every type") << "testtab/testtab.DB"
                                    << "testtab/testtab.MB" << 0x1000;
        QTest::newRow("memo") << "fields/memo.db"
                              << "fields/memo.mb" << 0x1000;
        QTest::newRow("BCD") << "fields/bcd.db"
                             << "" << 0x1000;
        QTest::newRow("Cyrillic header") << "cyrillic/of_cp866.db"
                                         << "" << 0x280;
    }

    void sweep() {
        QFETCH(QString, table);
        QFETCH(QString, memo);
        QFETCH(int, flipped);
        const QByteArray db = testdata::bytes(table);
        const QByteArray mb = memo.isEmpty() ? QByteArray() : testdata::bytes(memo);
        const QString name = table.section(QLatin1Char('/'), -1);
        int failures = 0;
        int reads = 0;
        auto check = [&](const QByteArray& d, const QByteArray& m, const char* what, qsizetype where) {
            const Outcome o = readAll(d, m, name);
            if (o.failed) {
                ++failures;
                if (!o.message.startsWith(QStringLiteral("Файл «")))
                    QFAIL(qPrintable(QStringLiteral("%1 at %2: %3").arg(what).arg(where).arg(o.message)));
            } else {
                ++reads;
                if (o.records != o.inFile || (o.inFile != o.expected && !o.cut && !o.countDiffers) ||
                    (o.inFile > o.expected && !o.countDiffers))
                    QFAIL(qPrintable(QStringLiteral("%1 at %2: %3 of %4 records")
                                         .arg(what)
                                         .arg(where)
                                         .arg(o.records)
                                         .arg(o.expected)));
            }
        };
        const qsizetype flipEnd = qMin<qsizetype>(db.size(), flipped);
        for (qsizetype i = 0; i < flipEnd; ++i)
            for (const char mask : {char(0xFF), char(0x01)}) {
                QByteArray d = db;
                d[i] = char(d[i] ^ mask);
                check(d, mb, "table byte flipped", i);
            }
        for (qsizetype i = 0; i < qMin<qsizetype>(mb.size(), 0x3000); ++i) {
            QByteArray m = mb;
            m[i] = char(m[i] ^ 0xFF);
            check(db, m, "memo byte flipped", i);
        }
        for (qsizetype size = 0; size<db.size(); size += db.size()> 0x10000 ? 4093 : 61)
            check(db.left(size), mb, "table cut", size);
        for (qsizetype size = 0; size < mb.size(); size += 509)
            check(db, mb.left(size), "memo cut", size);
        QVERIFY(failures > 0);
        QVERIFY(reads > 0);
    }
};

QTEST_GUILESS_MAIN(TestParadoxDamage)
#include "tst_paradoxdamage.moc"
