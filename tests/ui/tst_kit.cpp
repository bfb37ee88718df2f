// The kit's building blocks: controls placed from a table row, the font substitutions, and the grid
// reading a large table in windows.

#include "ControlTable.h"
#include "DBEdit.h"
#include "FontFaces.h"
#include "Fonts.h"
#include "UiFixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class TestKit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(noWindowLeft()); }
    void controlFromARow();
    void fontSubstitutions_data();
    void fontSubstitutions();
};

void TestKit::controlFromARow() {
    UiFixture fx;
    UiFixture::add(fx.dm->Table3, {{"Nom", "12"}});
    fx.dm->Table3.first();
    QWidget page;
    auto* e = place<DBEdit>(&page, {.name = "DBEdit21",
                                    .geometry = {8, 24, 121, 21},
                                    .colour = QColor(0xE8, 0xF3, 0xFF),
                                    .font = {"MS Sans Serif", 8},
                                    .source = &fx.dm->DataSource3,
                                    .field = "Nom"});
    QCOMPARE(e->objectName(), QStringLiteral("DBEdit21"));
    QCOMPARE(e->geometry(), QRect(8, 24, 121, 21));
    QCOMPARE(e->font().pixelSize(), 11);
    QCOMPARE(e->palette().color(QPalette::Base), QColor(0xE8, 0xF3, 0xFF));
    QCOMPARE(e->text(), QStringLiteral("12"));
    QCOMPARE(e->maxLength(), 15);
    QCOMPARE(ui::font("MS Sans Serif", 10, true).pixelSize(), 13);
}

void TestKit::fontSubstitutions_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("face"); // where the system lacks the named face
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
}

// The named face where the system has it (Windows), its twin where not. Fails, not skips, when both are
// missing: layouts are measured with them.
void TestKit::fontSubstitutions() {
    QFETCH(QString, named);
    QFETCH(QString, face);
    const QString expected = QFontDatabase::hasFamily(named) ? named : face;
    ui::installFontSubstitutions();
    QCOMPARE(QFontInfo(ui::font(named, 8)).family(), expected);
    QCOMPARE(fontfaces::drawnWith(named), expected);
}

QTEST_MAIN(TestKit)
#include "tst_kit.moc"
