// The stored query texts in the server's dialect: parameters numbered as SQLite numbers them, quoted
// names folded to the server's lower case, and nothing changed inside quoted text or comments.

#include "SqlText.h"

#include <QTest>

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    void translate_data();
    void translate();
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
}

void TestSqlText::translate() {
    QFETCH(QString, sqlite);
    QFETCH(QString, server);
    QFETCH(QStringList, parameters);
    const pg::SqlText text = pg::fromSqlite(sqlite);
    QCOMPARE(text.text, server);
    QCOMPARE(text.parameters, parameters);
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_pg_sqltext.moc"
