// The stored query texts in the server's dialect: parameters numbered as SQLite numbers them, quoted
// names folded to the server's lower case, texts under the key collation ordered and compared by the
// server's key function, blanks placed in an ORDER BY where SQLite places them, and nothing changed
// inside quoted text or comments.

#include "DbError.h"
#include "SqlText.h"

#include <QTest>

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    void translate_data();
    void translate();
    void keyOrderRefused_data();
    void keyOrderRefused();
};

void TestSqlText::translate_data() {
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("parameters"); // as SQLite names them, in the order of $1, $2, ...
    QTest::newRow("named") << "SELECT Nom FROM \"J3.db\" WHERE Control <= :D"
                           << "SELECT Nom FROM \"j3.db\" WHERE Control <= $1" << QStringList{":D"};
    QTest::newRow("a name used twice is one parameter")
        << "WHERE Isp = :I OR Isp1 = :I AND Control <= :D"
        << "WHERE Isp = $1 OR Isp1 = $1 AND Control <= $2" << QStringList{":I", ":D"};
    QTest::newRow("numbered, out of order") << "WHERE a = ?2 AND b = ?1"
                                            << "WHERE a = $2 AND b = $1" << QStringList{"?1", "?2"};
    QTest::newRow("bare after numbered") << "WHERE a = ?3 AND b = ?"
                                         << "WHERE a = $3 AND b = $4" << QStringList{"", "", "?3", ""};
    QTest::newRow("quoted text untouched")
        << "WHERE a = ':D' AND b = 'it''s ?1' AND c = :E"
        << "WHERE a = ':D' AND b = 'it''s ?1' AND c = $1" << QStringList{":E"};
    QTest::newRow("comments untouched") << "SELECT 1 -- :D ?1\n/* :E */ WHERE x = :F"
                                        << "SELECT 1 -- :D ?1\n/* :E */ WHERE x = $1" << QStringList{":F"};
    QTest::newRow("quoted names folded") << "SELECT \"Date\", \"Nom_a\" FROM \"J2.DB\""
                                         << "SELECT \"date\", \"nom_a\" FROM \"j2.db\"" << QStringList{};
    QTest::newRow("a Cyrillic name") << "WHERE a = :Дата"
                                     << "WHERE a = $1" << QStringList{":Дата"};
    QTest::newRow("blanks first ascending, last descending")
        << "SELECT a FROM t ORDER BY a, b ASC, c DESC LIMIT 5"
        << "SELECT a FROM t ORDER BY a NULLS FIRST, b ASC NULLS FIRST, c DESC NULLS LAST LIMIT 5"
        << QStringList{};
    QTest::newRow("a term placing its blanks itself")
        << "ORDER BY a NULLS LAST, b DESC NULLS FIRST;"
        << "ORDER BY a NULLS LAST, b DESC NULLS FIRST;" << QStringList{};
    QTest::newRow("ordered under the key collation")
        << "SELECT Nom FROM \"J3.DB\" J3 ORDER BY J3.Isp COLLATE RU_KEY DESC, Nom"
        << "SELECT Nom FROM \"j3.db\" J3 ORDER BY vedomir_sortkey(J3.Isp) DESC NULLS LAST, Nom NULLS FIRST"
        << QStringList{};
    QTest::newRow("compared under the key collation, either side")
        << "WHERE Isp COLLATE RU_KEY >= :I AND :J < \"Fio\" COLLATE \"RU_KEY\""
        << "WHERE vedomir_sortkey(Isp) >= vedomir_sortkey($1) AND vedomir_sortkey($2) < "
           "vedomir_sortkey(\"fio\")"
        << QStringList{":I", ":J"};
    QTest::newRow("both sides under the key collation")
        << "WHERE a COLLATE ru_key<>'Ёж' COLLATE RU_KEY"
        << "WHERE vedomir_sortkey(a)<>vedomir_sortkey('Ёж')" << QStringList{};
    QTest::newRow("calls, parentheses and inner orders")
        << "SELECT (SELECT max(x) FROM u ORDER BY y) FROM t ORDER BY lower(a) COLLATE RU_KEY, (b || c) "
           "COLLATE RU_KEY DESC"
        << "SELECT (SELECT max(x) FROM u ORDER BY y NULLS FIRST) FROM t ORDER BY vedomir_sortkey(lower(a)) "
           "NULLS FIRST, vedomir_sortkey((b || c)) DESC NULLS LAST"
        << QStringList{};
    QTest::newRow("orders in quoted text and comments untouched")
        << "SELECT 'ORDER BY x COLLATE RU_KEY' -- ORDER BY y\n/* ORDER BY z */"
        << "SELECT 'ORDER BY x COLLATE RU_KEY' -- ORDER BY y\n/* ORDER BY z */" << QStringList{};
}

void TestSqlText::translate() {
    QFETCH(QString, sqlite);
    QFETCH(QString, server);
    QFETCH(QStringList, parameters);
    const pg::SqlText text = pg::fromSqlite(sqlite);
    QCOMPARE(text.text, server);
    QCOMPARE(text.parameters, parameters);
}

// Where the key function cannot keep the meaning of the key collation, the text is refused rather than
// run with another meaning.
void TestSqlText::keyOrderRefused_data() {
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("BETWEEN") << "WHERE Isp COLLATE RU_KEY BETWEEN :A AND :B";
    QTest::newRow("IN") << "WHERE Isp COLLATE RU_KEY IN ('а', 'б')";
    QTest::newRow("LIKE") << "WHERE Isp COLLATE RU_KEY LIKE 'Ив%'";
    QTest::newRow("NOT") << "WHERE Isp COLLATE RU_KEY NOT IN ('а')";
}

void TestSqlText::keyOrderRefused() {
    QFETCH(QString, sqlite);
    QVERIFY_THROWS_EXCEPTION(DbError, pg::fromSqlite(sqlite));
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_pg_sqltext.moc"
