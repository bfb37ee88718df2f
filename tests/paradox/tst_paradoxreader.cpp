// Reading the sample tables: headers, fields, values of every type, memos in the record and in the memo
// file, Cyrillic text.

#include "ParadoxError.h"
#include "ParadoxTable.h"
#include "ParadoxTestData.h"

#include <QTemporaryDir>
#include <QTest>

using namespace paradox;
using testdata::show;

class TestParadoxReader : public QObject {
    Q_OBJECT

private:
    // Values of record `number` (1-based) of `table`.
    static QVariantList record(ParadoxTable& table, int number) {
        QVariantList values;
        table.rewind();
        for (int i = 0; i < number; ++i)
            if (!table.readNext(values)) return {};
        return values;
    }

private slots:
    void header_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("recordSize");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("sortOrder");
        QTest::addColumn<int>("autoIncrement");
        QTest::addColumn<int>("keyFields");
        QTest::addColumn<QString>("fields");

        QTest::newRow("Paradox 7 with memos")
            << "customer/CUSTOMER.DB" << 70 << 0 << 20 << 2048 << 394 << 1252 << "ANSII850" << 44 << 1
            << "CustNo:+4 FirstName:A51 LastName:A50 EMail:A100 Street:A30 City:A15 State/Prov:A20 "
               "Zip/Postal Code:A10 Comments:M110 DateEntered:D4";
        QTest::newRow("every common type")
            << "testtab/testtab.DB" << 50 << 0 << 5 << 2048 << 91 << 1252 << "ANSIINTL" << 6 << 1
            << "ID:+4 ALPHA:A5 NUMBER:N8 MONEY:$8 SHORT:S2 LONG:I4 BCD:#17 DATE:D4 TIME:T4 TIMESTAMP:@8 "
               "LOGICAL:L1 BINARY:Y5 BYTES:B10 MEMO:M11";
        QTest::newRow("Paradox 4, Cyrillic")
            << "cyrillic/of_cp866.db" << 45 << 2 << 2197 << 2048 << 277 << 866 << "cyrr" << 0 << 0
            << "Инвентарный номер:A10 Группа для переоценки:A7 Код по ОКОФ:A10 Наименование:A50 "
               "Дата приобретения:D4 Норма износа %:N8 Переоценка %:N8 Служебные отметки:A30 "
               "Отметка о списании:A1 Заводской номер:A20 метка:A2 Наименование КОМ:A20 Адрес:A21 "
               "Площадь:A9 На счет 2:A7 Назначение:A30 Примечание:A30 Основной счет:A7 Мол:A3";
        QTest::newRow("memo") << "fields/memo.db" << 50 << 0 << 2 << 2048 << 254 << 850 << "ascii" << 2 << 1
                              << "Id:+4 MEMO:M250";
        QTest::newRow("BCD") << "fields/bcd.db" << 50 << 2 << 3 << 2048 << 51 << 850 << "ascii" << 0 << 0
                             << "A:#17 B:#17 C:#17";
        QTest::newRow("date and time") << "fields/date7.db" << 50 << 2 << 5 << 2048 << 8 << 850 << "ascii"
                                       << 0 << 0 << "DATE:D4 TIME:T4";
        QTest::newRow("logical") << "fields/logical.db" << 50 << 2 << 4 << 2048 << 1 << 1252 << "ANSII850"
                                 << 0 << 0 << "BOOL:L1";
        QTest::newRow("long") << "fields/long.db" << 50 << 0 << 3 << 2048 << 8 << 850 << "ascii" << 3 << 1
                              << "Id:+4 LONG:I4";
        QTest::newRow("time") << "fields/time.db" << 50 << 2 << 3 << 2048 << 4 << 1252 << "DBWINWE0" << 0 << 0
                              << "Time:T4";
        QTest::newRow("timestamp") << "fields/timestamp.db" << 50 << 2 << 2 << 2048 << 8 << 850 << "ascii"
                                   << 0 << 0 << "Timestamp:@8";
    }

    void header() {
        QFETCH(QString, file);
        ParadoxTable table(testdata::path(file));
        const TableHeader& h = table.header();
        QFETCH(int, version);
        QCOMPARE(h.version, version);
        QFETCH(int, fileType);
        QFETCH(int, records);
        QFETCH(int, blockSize);
        QFETCH(int, recordSize);
        QFETCH(int, codePage);
        QFETCH(QString, sortOrder);
        QFETCH(int, autoIncrement);
        QFETCH(int, keyFields);
        QFETCH(QString, fields);
        QCOMPARE(h.fileType, fileType);
        QCOMPARE(h.recordCount, qint64(records));
        QCOMPARE(h.blockSize, blockSize);
        QCOMPARE(h.recordSize, recordSize);
        QCOMPARE(h.codePage, codePage);
        QCOMPARE(table.codePage(), codePage);
        QCOMPARE(h.sortOrderName, sortOrder);
        QCOMPARE(h.autoIncrement, qint64(autoIncrement));
        QCOMPARE(h.primaryKeyFields, keyFields);
        QStringList shown;
        for (const FieldInfo& f : h.fields)
            shown << f.name + QLatin1Char(':') + typeLetter(f.type) + QString::number(f.width);
        QCOMPARE(shown.join(QLatin1Char(' ')), fields);

        // Every record the header counts is there, with a value slot per field.
        QVariantList values;
        qint64 read = 0;
        while (table.readNext(values)) {
            QCOMPARE(values.size(), h.fields.size());
            ++read;
        }
        QCOMPARE(read, h.recordCount);
        QCOMPARE(table.recordsRead(), h.recordCount);
    }

    void values_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("recordNumber");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        const QString customer = QStringLiteral("customer/CUSTOMER.DB");
        QTest::newRow("autoincrement") << customer << 1 << "CustNo"
                                       << "int:1";
        QTest::newRow("alpha") << customer << 1 << "FirstName"
                               << "text:Luke";
        QTest::newRow("alpha 2") << customer << 1 << "EMail"
                                 << "text:luke@fun.com";
        QTest::newRow("date") << customer << 1 << "DateEntered"
                              << "date:1996-02-02";
        QTest::newRow("blank memo") << customer << 6 << "Comments"
                                    << "blank";

        const QString all = QStringLiteral("testtab/testtab.DB");
        QTest::newRow("number") << all << 1 << "NUMBER"
                                << "number:111.11";
        QTest::newRow("money") << all << 1 << "MONEY"
                               << "number:111.11";
        QTest::newRow("short") << all << 1 << "SHORT"
                               << "int:111";
        QTest::newRow("long") << all << 1 << "LONG"
                              << "int:111";
        QTest::newRow("bcd") << all << 1 << "BCD"
                             << "number:111.11";
        QTest::newRow("date 2011") << all << 1 << "DATE"
                                   << "date:2011-11-11";
        QTest::newRow("time") << all << 1 << "TIME"
                              << "time:11:11:11.000";
        QTest::newRow("timestamp") << all << 1 << "TIMESTAMP"
                                   << "timestamp:2011-11-11 11:11:11.000";
        QTest::newRow("logical") << all << 1 << "LOGICAL"
                                 << "bool:true";
        QTest::newRow("bytes field") << all << 1 << "BINARY"
                                     << "bytes:3132330000";
        QTest::newRow("binary blob, no leader") << all << 1 << "BYTES"
                                                << "bytes:31";
        QTest::newRow("memo with a one-byte leader") << all << 1 << "MEMO"
                                                     << "text:111";
        QTest::newRow("negative number") << all << 2 << "NUMBER"
                                         << "number:-222.22";
        QTest::newRow("negative short") << all << 2 << "SHORT"
                                        << "int:-222";
        QTest::newRow("negative long") << all << 2 << "LONG"
                                       << "int:-222";
        QTest::newRow("negative bcd") << all << 2 << "BCD"
                                      << "number:-222.22";
        QTest::newRow("false") << all << 2 << "LOGICAL"
                               << "bool:false";
        QTest::newRow("blank number") << all << 4 << "NUMBER"
                                      << "blank";
        QTest::newRow("blank short") << all << 4 << "SHORT"
                                     << "blank";
        QTest::newRow("blank bcd") << all << 4 << "BCD"
                                   << "blank";
        QTest::newRow("blank date") << all << 4 << "DATE"
                                    << "blank";
        QTest::newRow("blank time") << all << 4 << "TIME"
                                    << "blank";
        QTest::newRow("blank timestamp") << all << 4 << "TIMESTAMP"
                                         << "blank";
        QTest::newRow("blank logical") << all << 4 << "LOGICAL"
                                       << "blank";
        QTest::newRow("blank memo 2") << all << 4 << "MEMO"
                                      << "blank";

        QTest::newRow("bcd 1.23") << "fields/bcd.db" << 1 << "A"
                                  << "number:1.23";
        QTest::newRow("bcd -1.23") << "fields/bcd.db" << 2 << "A"
                                   << "number:-1.23";
        QTest::newRow("bcd no decimals") << "fields/bcd.db" << 2 << "B"
                                         << "number:-1";
        QTest::newRow("bcd zero is not blank") << "fields/bcd.db" << 3 << "A"
                                               << "number:0";
        QTest::newRow("bcd blank") << "fields/bcd.db" << 3 << "B"
                                   << "blank";
        QTest::newRow("date 2018") << "fields/date7.db" << 1 << "DATE"
                                   << "date:2018-01-01";
        QTest::newRow("time 10:00") << "fields/date7.db" << 1 << "TIME"
                                    << "time:10:00:00.000";
        QTest::newRow("date blank") << "fields/date7.db" << 4 << "DATE"
                                    << "blank";
        QTest::newRow("time 01:00:01") << "fields/time.db" << 1 << "Time"
                                       << "time:01:00:01.000";
        QTest::newRow("time blank") << "fields/time.db" << 2 << "Time"
                                    << "blank";
        QTest::newRow("timestamp 2020") << "fields/timestamp.db" << 2 << "Timestamp"
                                        << "timestamp:2020-02-01 01:00:01.000";
        QTest::newRow("timestamp blank") << "fields/timestamp.db" << 1 << "Timestamp"
                                         << "blank";
        QTest::newRow("logical false") << "fields/logical.db" << 2 << "BOOL"
                                       << "bool:false";
        QTest::newRow("long blank") << "fields/long.db" << 3 << "LONG"
                                    << "blank";

        const QString ru = QStringLiteral("cyrillic/of_cp866.db");
        QTest::newRow("cp866 number text") << ru << 1 << "Инвентарный номер"
                                           << "text:001370009";
        QTest::newRow("cp866 blank") << ru << 1 << "Группа для переоценки"
                                     << "blank";
        QTest::newRow("cp866 code") << ru << 1 << "Код по ОКОФ"
                                    << "text:4732";
        QTest::newRow("cp866 name") << ru << 1 << "Наименование"
                                    << "text:АП-Т УЗТ-ПЕРЕНОСНОЙ";
        QTest::newRow("cp866 date") << ru << 1 << "Дата приобретения"
                                    << "date:1972-01-01";
        QTest::newRow("cp866 note") << ru << 1 << "Служебные отметки"
                                    << "text:Получено 29.09.2000 от 170 МОЛ";
        QTest::newRow("cp866 field name any case") << ru << 1 << "НАИМЕНОВАНИЕ"
                                                   << "text:АП-Т УЗТ-ПЕРЕНОСНОЙ";
    }

    void values() {
        QFETCH(QString, file);
        QFETCH(int, recordNumber);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        ParadoxTable table(testdata::path(file));
        const int index = table.header().fieldIndex(field);
        QVERIFY2(index >= 0, qPrintable(field));
        const QVariantList values = record(table, recordNumber);
        QCOMPARE(values.size(), table.fields().size());
        QCOMPARE(show(values[index]), expected);
    }

    // Memos kept in the record alone, in a shared block and in a block of their own.
    void memos_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("recordNumber");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("begins");
        QTest::addColumn<QString>("ends");

        QTest::newRow("in the record")
            << "customer/CUSTOMER.DB" << 1 << "Comments" << 32 << "Small comment (less"
            << "100 symbols)";
        QTest::newRow("shared block")
            << "customer/CUSTOMER.DB" << 2 << "Comments" << 518 << "\tThe length of the leader may be zero"
            << "cribed later in this document.";
        QTest::newRow("own block, 56 KB")
            << "customer/CUSTOMER.DB" << 4 << "Comments" << 56864 << " The PARADOX File Structure"
            << "  Stream.Done;\r\nEnd.\r\n";
        QTest::newRow("555 bytes past a 240-byte leader")
            << "fields/memo.db" << 1 << "MEMO" << 555 << "012345678900123"
            << "3456789001234567890\n";
        QTest::newRow("short memo in the leader") << "fields/memo.db" << 2 << "MEMO" << 12 << "01234567890\n"
                                                  << "01234567890\n";
    }

    void memos() {
        QFETCH(QString, file);
        QFETCH(int, recordNumber);
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(QString, begins);
        QFETCH(QString, ends);
        ParadoxTable table(testdata::path(file));
        const int index = table.header().fieldIndex(field);
        const QVariantList values = record(table, recordNumber);
        QCOMPARE(values[index].typeId(), QMetaType::QString);
        const QString text = values[index].toString();
        QCOMPARE(text.size(), length);
        QVERIFY2(text.startsWith(begins), qPrintable(text.left(60)));
        QVERIFY2(text.endsWith(ends), qPrintable(text.right(60)));
        QCOMPARE(table.blobBytes(index).size(), length);
    }

    // The memo file is found beside the table whatever the letter case of either name.
    void memoFileNameCase() {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(testdata::path("fields/memo.db"), dir.filePath("MEMO.DB")));
        QVERIFY(QFile::copy(testdata::path("fields/memo.mb"), dir.filePath("Memo.Mb")));
        ParadoxTable table(dir.filePath("MEMO.DB"));
        QCOMPARE(table.memoFileName(), QStringLiteral("Memo.Mb"));
        QVariantList values;
        QVERIFY(table.readNext(values));
        QCOMPARE(values[1].toString().size(), 555);
    }

    // RTF summaries stay byte for byte, 8-bit characters included; plain memos are decoded text.
    void rtfMemoKeptAsBytes() {
        QByteArray rtf("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8\xea\xe0\xe7 \\'ef\\'f0\\par }");
        rtf += QByteArray(555 - rtf.size(), ' ');
        QByteArray db = testdata::bytes("fields/memo.db");
        QByteArray mb = testdata::bytes("fields/memo.mb");
        db = testdata::patched(db, 0x80A, rtf.left(240));
        mb = testdata::patched(mb, 0x1150, rtf);
        ParadoxTable table(db, mb, QStringLiteral("memo.db"));
        QVariantList values;
        QVERIFY(table.readNext(values));
        QCOMPARE(values[1].typeId(), QMetaType::QByteArray);
        QCOMPARE(values[1].toByteArray(), rtf);
        QCOMPARE(table.blobBytes(1), rtf);
        QVERIFY(table.readNext(values));
        QCOMPARE(values[1].typeId(), QMetaType::QString);
    }

    // A Cyrillic sort order overrides a Western code page, a named code page overrides both, and a header
    // without a code page goes by its sort order.
    void codePageChoice_data() {
        QTest::addColumn<int>("headerCodePage");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("name");

        QTest::newRow("as stored") << 866 << 0 << 866 << "АП-Т УЗТ-ПЕРЕНОСНОЙ";
        QTest::newRow("Western code page, Cyrillic sort order") << 1252 << 0 << 866 << "АП-Т УЗТ-ПЕРЕНОСНОЙ";
        QTest::newRow("no code page") << 0 << 0 << 866 << "АП-Т УЗТ-ПЕРЕНОСНОЙ";
        QTest::newRow("named by the caller") << 866 << 1251 << 1251 << "ЂЏ-’ “‡’-Џ…ђ…ЌЋ‘ЌЋ‰";
    }

    void codePageChoice() {
        QFETCH(int, headerCodePage);
        QFETCH(int, requested);
        QFETCH(int, used);
        QFETCH(QString, name);
        QByteArray db = testdata::bytes("cyrillic/of_cp866.db");
        db = testdata::patched(db, 0x6A, testdata::le16(headerCodePage));
        ReadOptions options;
        options.codePage = requested;
        ParadoxTable table(db, {}, QStringLiteral("of_cp866.db"), options);
        QCOMPARE(table.codePage(), used);
        QVariantList values;
        QVERIFY(table.readNext(values));
        QCOMPARE(values[3].toString(), name);
    }
};

QTEST_GUILESS_MAIN(TestParadoxReader)
#include "tst_paradoxreader.moc"
