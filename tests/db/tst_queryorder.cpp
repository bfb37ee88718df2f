// A query that orders or compares a text field gives the same rows, row by row, on the server as on the
// table files: by the texts' bytes as SQLite's columns compare, or under the key collation (COLLATE
// RU_KEY: case-free Russian order, ё with е, digits before letters, the tie-break, blank as empty text),
// with blanks where SQLite puts them. The keys are the tricky keys, each twice, and blanks; the server's
// databases are one of the C locale and one of a Russian locale, whose own order of texts is neither.

#include "BulkLoad.h"
#include "Collation.h"
#include "DbError.h"
#include "DbFixture.h"
#include "FolderCheck.h"
#include "LayoutSteps.h"
#include "PgConnection.h"
#include "Query.h"
#include "TrickyKeys.h"

#include <QtTest>
#include <cstring>
#include <map>

namespace {

const QDate controlDate(2026, 12, 1);

// The decrees 0001, 0002, ... whose executors are the tricky keys, each twice, and three blanks.
QStringList executors() {
    QStringList keys = trickyKeys(60);
    keys += keys;
    keys << QString() << QString() << QString();
    return keys;
}

void fill(const QString& folder) {
    Database db(folder);
    BulkLoad load(db, tables::decrees());
    const QStringList isp = executors();
    for (int i = 0; i < isp.size(); ++i) {
        QVariantList values(tables::decrees().storedFields().size());
        values[0] = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        values[6] = isp[i].isEmpty() ? QVariant() : QVariant(isp[i]);
        values[8] = controlDate;
        load.add(values);
    }
    load.commit();
}

struct Base {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
};

// "Nom Isp" of every row of the query's result, in the order given.
QStringList rows(Query& q) {
    QStringList out;
    for (q.first(); !q.isEmpty() && !q.eof(); q.next())
        out << q.fieldByName("Nom").asString() + u' ' + q.fieldByName("Isp").asString();
    return out;
}

int byteOrder(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
    return c != 0 ? c : int(x.size() - y.size());
}

} // namespace

class TestQueryOrder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameRowsOnBothEngines_data();
    void sameRowsOnBothEngines();
    void checkNamesAServerOrderingItsOwnWay();

private:
    std::map<QString, std::unique_ptr<Base>> bases_; // by engine
};

void TestQueryOrder::initTestCase() {
    for (const char* engine : {"files", "server", "server ru"}) {
        auto base = std::make_unique<Base>();
        if (!useEngine(QLatin1String(engine), base->dir.path())) continue;
        basefolder::create(base->dir.path());
        fill(base->dir.path());
        base->dm = std::make_unique<TDM>(base->dir.path());
        bases_[QLatin1String(engine)] = std::move(base);
    }
}

void TestQueryOrder::sameRowsOnBothEngines_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("sql");      // empty: the stored control query of one executor, Query7
    QTest::addColumn<QString>("executor"); // the parameter :I
    QTest::addColumn<QString>("order");    // how the files' rows are ordered: bytes, key, or none
    const QString select = QStringLiteral("SELECT Nom, Isp FROM \"J3.DB\" ");
    for (const char* engine : {"server", "server ru"}) {
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(
                       qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), QLatin1String(name))))
                   << QString::fromLatin1(engine);
        };
        row("bytes") << select + "ORDER BY Isp, Nom" << QString() << "bytes";
        row("bytes, descending") << select + "ORDER BY Isp DESC, Nom DESC" << QString() << "bytes desc";
        row("bytes, before a text") << select + "WHERE Isp < :I ORDER BY Isp, Nom" << QStringLiteral("Иванов")
                                    << "bytes";
        row("key collation") << select + "ORDER BY Isp COLLATE RU_KEY, Nom" << QString() << "key";
        row("key collation, descending")
            << select + "ORDER BY Isp COLLATE RU_KEY DESC, Nom DESC" << QString() << "key desc";
        row("key collation, from a text") << select + "WHERE Isp COLLATE RU_KEY >= :I ORDER BY Isp COLLATE "
                                                      "RU_KEY, Nom"
                                          << QStringLiteral("Ё") << "key";
        row("key collation, table-qualified, a text before")
            << QStringLiteral("SELECT Nom, Isp FROM \"J3.DB\" J3 WHERE :I COLLATE RU_KEY > J3.Isp ORDER BY "
                              "J3.Isp COLLATE RU_KEY DESC, Nom")
            << QStringLiteral("ёлка") << "none";
        row("stored query, one executor") << QString() << QStringLiteral("Ёлка") << "none";
        row("stored query, an executor in another case") << QString() << QStringLiteral("ёлка") << "none";
    }
}

void TestQueryOrder::sameRowsOnBothEngines() {
    QFETCH(QString, engine);
    QFETCH(QString, sql);
    QFETCH(QString, executor);
    QFETCH(QString, order);
    if (!bases_.count(engine)) QSKIP(NO_PG_SERVER);
    QList<QPair<QString, QVariant>> params;
    if (!executor.isEmpty()) params.append({QStringLiteral("I"), executor});
    auto run = [&](TDM& dm) {
        Query own(QStringLiteral("Ordered"), dm.database);
        own.setSql({sql});
        own.setTables({tables::decrees()});
        Query& q = sql.isEmpty() ? dm.Query7 : own;
        q.run(sql.isEmpty()
                  ? QList<QPair<QString, QVariant>>{params.first(), {QStringLiteral("D"), controlDate}}
                  : params);
        QStringList out = rows(q);
        q.close();
        return out;
    };
    auto rowsOf = [&](const QString& on) {
        try {
            return run(*bases_.at(on)->dm);
        } catch (const DbError& e) {
            qWarning("%s: %s", qPrintable(on), qPrintable(e.message()));
            return QStringList{QStringLiteral("refused")};
        }
    };
    const QStringList files = rowsOf(QStringLiteral("files"));
    QVERIFY(!files.isEmpty());
    // The files' rows are those the text asks for: blanks first ascending, each pair in the order named.
    if (order != u"none") {
        const bool key = order.startsWith(u"key"), desc = order.endsWith(u"desc");
        for (int i = 1; i < files.size(); ++i) {
            const QString a = files[i - 1].section(u' ', 1), b = files[i].section(u' ', 1);
            const int c = a == b ? 0 : key ? collation::compare(a, b) : byteOrder(a, b);
            QVERIFY2(desc ? c >= 0 : c <= 0, qPrintable(files[i - 1] + " / " + files[i]));
        }
    }
    QStringList server = rowsOf(engine);
    if (order == u"none" && sql.isEmpty()) {
        QStringList sorted = files;
        sorted.sort();
        server.sort();
        QCOMPARE(server, sorted);
    } else {
        QCOMPARE(server, files);
    }
}

// The check of a server folder names a text field the server compares by its own rules, and a key
// function that is missing or gives other keys than the program (a server made before they were kept, or
// by another version of the program); the upgrade it advises mends the function.
void TestQueryOrder::checkNamesAServerOrderingItsOwnWay() {
    PgTestDatabase own(QStringLiteral("_check"));
    if (!own.available()) QSKIP(NO_PG_SERVER);
    QTemporaryDir dir;
    own.useIn(dir.path());
    basefolder::create(dir.path());
    fill(dir.path());
    auto problems = [&] {
        QStringList out;
        for (const foldercheck::TableReport& t : foldercheck::run(dir.path(), tables::all()))
            if (!t.problems.isEmpty()) out << t.fileName + QStringLiteral(": ") + t.problems.join(u';');
        return out.join(u'\n');
    };
    QCOMPARE(problems(), QString());
    pg::Connection c(own.conninfo());
    c.exec(QStringLiteral("ALTER TABLE \"j3.db\" ALTER COLUMN isp TYPE text COLLATE \"default\""));
    QVERIFY2(problems().contains(QStringLiteral("J3.db: поле «Isp» сравнивается по правилам сервера")),
             qPrintable(problems()));
    c.exec(QStringLiteral("ALTER TABLE \"j3.db\" ALTER COLUMN isp TYPE text COLLATE \"C\""));
    c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION vedomir_sortkey(t text) RETURNS bytea LANGUAGE sql "
                          "IMMUTABLE STRICT AS $$ SELECT convert_to(t, 'UTF8') $$"));
    QVERIFY2(problems().contains(QStringLiteral("J3.db: функция vedomir_sortkey сервера дала другие ключи")),
             qPrintable(problems()));
    // As the check advises, the upgrade makes the function anew, though every table is current.
    upgrade::run(dir.path(), tables::all(), tables::layoutSteps());
    QCOMPARE(problems(), QString());
    c.exec(QStringLiteral("DROP FUNCTION vedomir_sortkey(text)"));
    QVERIFY2(problems().contains(QStringLiteral("J3.db: на сервере нет функции ключевого порядка")),
             qPrintable(problems()));
}

QTEST_GUILESS_MAIN(TestQueryOrder)
#include "tst_queryorder.moc"
