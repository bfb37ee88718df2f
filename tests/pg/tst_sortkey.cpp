// The sort key of a text orders bytes exactly as the key collation orders texts.

#include "Collation.h"
#include "SortKey.h"
#include "TrickyKeys.h"

#include <QTest>
#include <cstring>

namespace {

// Byte order as a database server's bytea has it: memcmp over the common length, then the shorter first.
int byteOrder(const QByteArray& a, const QByteArray& b) {
    const int common = int(std::min(a.size(), b.size()));
    const int c = common ? std::memcmp(a.constData(), b.constData(), size_t(common)) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

class TestSortKey : public QObject {
    Q_OBJECT
private slots:
    void everyPairOrdersAsTheCollation();
    void namedPairs_data();
    void namedPairs();
    void lowerBoundKeyComesFirst();
};

void TestSortKey::everyPairOrdersAsTheCollation() {
    const QStringList keys = trickyKeys();
    QList<QByteArray> sortKeys;
    for (const QString& k : keys)
        sortKeys << collation::sortKey(k);
    int wrong = 0;
    for (int i = 0; i < keys.size(); ++i) {
        for (int j = 0; j < keys.size(); ++j) {
            const int want = sign(collation::compare(keys[i], keys[j]));
            const int got = byteOrder(sortKeys[i], sortKeys[j]);
            if (want != got && ++wrong <= 5)
                qWarning("%s vs %s: collation %d, key %d", qPrintable(keys[i]), qPrintable(keys[j]), want,
                         got);
        }
    }
    QCOMPARE(wrong, 0);
}

// Pairs the collation settles only at the tie-break or at the end of the shorter text: a key that
// stopped at the primary weights, or put the tie-break before them, would order these wrongly.
void TestSortKey::namedPairs_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("ё and е, tie-break") << QStringLiteral("елка") << QStringLiteral("ёлка");
    QTest::newRow("tie-break loses to a later letter") << QStringLiteral("Ёж") << QStringLiteral("ежи");
    QTest::newRow("case, tie-break") << QStringLiteral("Аб") << QStringLiteral("аб");
    QTest::newRow("prefix") << QStringLiteral("Иванов") << QStringLiteral("Иванов И.И.");
    QTest::newRow("empty") << QString("") << QStringLiteral("0");
    QTest::newRow("digits before Latin") << QStringLiteral("9") << QStringLiteral("A");
    QTest::newRow("Latin before Cyrillic") << QStringLiteral("z") << QStringLiteral("а");
    QTest::newRow("Cyrillic before other letters") << QStringLiteral("я") << QStringLiteral("Ω");
    QTest::newRow("punctuation first") << QStringLiteral("-") << QStringLiteral("0");
    QTest::newRow("beyond the BMP") << QStringLiteral("а") << QStringLiteral("а😀");
}

void TestSortKey::namedPairs() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QCOMPARE(sign(collation::compare(a, b)), -1);
    QCOMPARE(byteOrder(collation::sortKey(a), collation::sortKey(b)), -1);
    QCOMPARE(byteOrder(collation::sortKey(b), collation::sortKey(a)), 1);
    QCOMPARE(byteOrder(collation::sortKey(a), collation::sortKey(a)), 0);
}

// The nearest-key search starts at the key of lowerBound(): it must come at or before every key that
// differs from the text only by case or ё.
void TestSortKey::lowerBoundKeyComesFirst() {
    const QStringList keys = trickyKeys();
    for (const QString& probe : keys) {
        const QByteArray bound = collation::sortKey(collation::lowerBound(probe));
        for (const QString& k : keys) {
            if (collation::compare(collation::lowerBound(probe), collation::lowerBound(k)) != 0) continue;
            QVERIFY2(byteOrder(bound, collation::sortKey(k)) <= 0,
                     qPrintable(probe + QStringLiteral(" / ") + k));
        }
    }
}

QTEST_GUILESS_MAIN(TestSortKey)
#include "tst_sortkey.moc"
