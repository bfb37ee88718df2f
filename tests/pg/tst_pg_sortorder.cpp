// The server keeps a key index in the table files' order: the tricky keys stored with their sort keys in
// an indexed bytea column come back, row by row, in the order SQLite gives them under the key collation,
// whole and move by move (first, next, last, prior, nearest), each move one indexed keyset statement.
// The server's key function gives the client's key of every text, byte for byte.

#include "Collation.h"
#include "PgConnection.h"
#include "PgKeyFunction.h"
#include "PgStatement.h"
#include "PgTestDatabase.h"
#include "PgTransaction.h"
#include "SortKey.h"
#include "StoredText.h"
#include "TrickyKeys.h"

#include <QTest>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

using pg::Params;
using pg::Type;

namespace {

// The order of the table files: the keys in a SQLite table whose indexed column has the key collation.
class SqliteKeys {
public:
    explicit SqliteKeys(const QStringList& keys) {
        sqlite3_open(":memory:", &db_);
        collation::registerOn(db_);
        exec("CREATE TABLE k (t TEXT COLLATE RU_KEY); CREATE INDEX k_t ON k (t)");
        for (const QString& key : keys) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db_, "INSERT INTO k VALUES (?1)", -1, &s, nullptr);
            const QByteArray u = key.toUtf8();
            sqlite3_bind_text(s, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            sqlite3_finalize(s);
        }
    }
    ~SqliteKeys() { sqlite3_close(db_); }
    SqliteKeys(const SqliteKeys&) = delete;
    SqliteKeys& operator=(const SqliteKeys&) = delete;

    // The texts `sql` selects in its first column, with ?1 bound to `param` when given.
    QStringList select(const char* sql, const QString& param = QString()) const {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        const QByteArray u = param.toUtf8();
        if (!param.isNull()) sqlite3_bind_text(s, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        QStringList out;
        while (sqlite3_step(s) == SQLITE_ROW)
            out << storedText(QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                             sqlite3_column_bytes(s, 0)));
        sqlite3_finalize(s);
        return out;
    }

private:
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3* db_ = nullptr;
};

} // namespace

class TestPgSortOrder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void orderByTheKeyColumn();
    void movesAreKeysetStatements();
    void nearestKey_data();
    void nearestKey();
    void keyFunctionGivesTheClientsKeys();

private:
    QStringList keys_;
    std::unique_ptr<PgTestDatabase> db_;
    std::unique_ptr<pg::Connection> conn_;
    std::unique_ptr<SqliteKeys> sqlite_;
};

void TestPgSortOrder::initTestCase() {
    db_ = std::make_unique<PgTestDatabase>();
    REQUIRE_PG_SERVER(*db_);
    // Every key twice, so that equal keys are told apart by the row id, as an index of the program does.
    keys_ = trickyKeys();
    keys_ += keys_;
    sqlite_ = std::make_unique<SqliteKeys>(keys_);
    conn_ = std::make_unique<pg::Connection>(db_->conninfo());
    conn_->exec(QStringLiteral("CREATE TABLE k (rowid int8 GENERATED ALWAYS AS IDENTITY, t text NOT NULL,"
                               " key bytea NOT NULL);"
                               "CREATE INDEX k_key ON k (key, rowid)"));
    pg::Transaction tx(*conn_);
    pg::Statement insert =
        conn_->prepare(QStringLiteral("INSERT INTO k (t, key) VALUES ($1, $2)"), {Type::Text, Type::Bytea});
    for (const QString& key : keys_)
        insert.exec(Params().text(key).bytes(collation::sortKey(key)));
    pg::keyfunction::install(*conn_);
    tx.commit();
    conn_->exec(QStringLiteral("ANALYZE k"));
}

namespace {

// Rows as "rowid text", the same rows on both engines (both number them from 1 in the order stored).
const char* const sqliteOrder = "SELECT rowid || ' ' || t FROM k ORDER BY t, rowid";

QStringList rows(const pg::Result& r) {
    QStringList out;
    for (int i = 0; i < r.rows(); ++i)
        out << r.text(i, 0) + u' ' + r.text(i, 1);
    return out;
}

} // namespace

void TestPgSortOrder::orderByTheKeyColumn() {
    const QStringList expected = sqlite_->select(sqliteOrder);
    QCOMPARE(expected.size(), keys_.size());
    QCOMPARE(rows(conn_->exec(QStringLiteral("SELECT rowid, t FROM k ORDER BY key, rowid"))), expected);
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(rows(conn_->exec(QStringLiteral("SELECT rowid, t FROM k ORDER BY key DESC, rowid DESC"))),
             reversed);
}

// first and last, then next and prior from each record: one statement a move, the key and row id of the
// record moved from as its parameters, the key taken as the server sent it.
void TestPgSortOrder::movesAreKeysetStatements() {
    const QString select = QStringLiteral("SELECT rowid, t, key FROM k ");
    const QString asc = QStringLiteral(" ORDER BY key, rowid LIMIT 1");
    const QString desc = QStringLiteral(" ORDER BY key DESC, rowid DESC LIMIT 1");
    pg::Statement first = conn_->prepare(select + asc, {});
    pg::Statement last = conn_->prepare(select + desc, {});
    pg::Statement next = conn_->prepare(select + QStringLiteral("WHERE (key, rowid) > ($1, $2)") + asc,
                                        {Type::Bytea, Type::Int8});
    pg::Statement prior = conn_->prepare(select + QStringLiteral("WHERE (key, rowid) < ($1, $2)") + desc,
                                         {Type::Bytea, Type::Int8});
    auto walk = [](pg::Statement& start, pg::Statement& move) {
        QStringList seen;
        for (pg::Result at = start.exec({}); at.rows() == 1;
             at = move.exec(Params().bytes(at.bytes(0, 2)).integer(at.integer(0, 0))))
            seen << at.text(0, 0) + u' ' + at.text(0, 1);
        return seen;
    };
    const QStringList expected = sqlite_->select(sqliteOrder);
    QCOMPARE(walk(first, next), expected);
    QStringList backward = walk(last, prior);
    std::reverse(backward.begin(), backward.end());
    QCOMPARE(backward, expected);

    // Even on a table this small the server walks the index when asked not to scan the table; the plan of
    // the move names the index, and never a sort.
    conn_->exec(QStringLiteral("SET enable_seqscan = off"));
    const pg::Result plan =
        conn_->exec(QStringLiteral("EXPLAIN SELECT * FROM k WHERE (key, rowid) > ($1, $2)") + asc,
                    Params().bytes("a").integer(1));
    QString text;
    for (int i = 0; i < plan.rows(); ++i)
        text += plan.text(i, 0) + u'\n';
    conn_->exec(QStringLiteral("RESET enable_seqscan"));
    QVERIFY2(text.contains(QStringLiteral("Index Scan using k_key")) &&
                 !text.contains(QStringLiteral("Sort")),
             qPrintable(text));
}

void TestPgSortOrder::nearestKey_data() {
    QTest::addColumn<QString>("probe");
    for (const QString& p :
         {QStringLiteral("ЕЛ"), QStringLiteral("ёл"), QStringLiteral("ива"), QStringLiteral("1"),
          QStringLiteral("1-"), QStringLiteral("a"), QStringLiteral("яяя"), QString(""), QStringLiteral("Ё"),
          QStringLiteral("😀"), QStringLiteral("ООО")})
        QTest::newRow(qPrintable(p.isEmpty() ? QStringLiteral("(empty)") : p)) << p;
}

// The nearest-key search: the first key at or after the probe's lower bound, on both engines alike.
void TestPgSortOrder::nearestKey() {
    QFETCH(QString, probe);
    const QString bound = collation::lowerBound(probe);
    const QStringList expected =
        sqlite_->select("SELECT rowid || ' ' || t FROM k WHERE t >= ?1 ORDER BY t, rowid LIMIT 1", bound);
    const pg::Result r =
        conn_->exec(QStringLiteral("SELECT rowid, t FROM k WHERE key >= $1 ORDER BY key, rowid LIMIT 1"),
                    Params().bytes(collation::sortKey(bound)));
    QCOMPARE(rows(r), expected);
}

// Every tricky key, every code point of the first plane alone (but the surrogates, which no text on the
// server holds, and the zero, which none holds either) and every 251st beyond it, and NULL.
void TestPgSortOrder::keyFunctionGivesTheClientsKeys() {
    const pg::Result keys = conn_->exec(QStringLiteral("SELECT t, vedomir_sortkey(t) FROM k"));
    for (int r = 0; r < keys.rows(); ++r)
        QCOMPARE(keys.bytes(r, 1).toHex(' '), collation::sortKey(keys.text(r, 0)).toHex(' '));
    const pg::Result each = conn_->exec(
        QStringLiteral("SELECT i, vedomir_sortkey(chr(i)) FROM generate_series(1, 1114111) i WHERE i NOT "
                       "BETWEEN 55296 AND 57343 AND (i < 65536 OR i % 251 = 0)"));
    QVERIFY(each.rows() > 0xFFFF - 0x800);
    for (int r = 0; r < each.rows(); ++r) {
        const char32_t c = char32_t(each.integer(r, 0));
        const QByteArray expected = collation::sortKey(QStringView(QChar::fromUcs4(c)).toString());
        if (each.bytes(r, 1) != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1: %2, not %3")
                                 .arg(uint(c), 4, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(each.bytes(r, 1).toHex(' ')),
                                      QString::fromLatin1(expected.toHex(' ')))));
    }
    QVERIFY(conn_->exec(QStringLiteral("SELECT vedomir_sortkey(NULL)")).isNull(0, 0));
}

QTEST_GUILESS_MAIN(TestPgSortOrder)
#include "tst_pg_sortorder.moc"
