// The kit's building blocks: controls placed from a table row, the font substitutions, and the grid
// reading a large table in windows.

#include "ControlTable.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "Fonts.h"
#include "UiFixture.h"

#include <QFontInfo>
#include <QTest>

class TestKit : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(noWindowLeft()); }
    void controlFromARow();
    void fontSubstitutions_data();
    void fontSubstitutions();
    void gridReadsWindowsOnly();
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
    QTest::addColumn<QString>("face");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
}

// Fails, not skips, when the Liberation fonts are missing: layouts are measured with them.
void TestKit::fontSubstitutions() {
    QFETCH(QString, named);
    QFETCH(QString, face);
    ui::installFontSubstitutions();
    QCOMPARE(QFontInfo(ui::font(named, 8)).family(), face);
}

void TestKit::gridReadsWindowsOnly() {
    UiFixture fx;
    for (int i = 0; i < 1000; ++i)
        UiFixture::add(fx.dm->Table7, {{"Nazv", QStringLiteral("Тип %1").arg(i, 4, 10, QChar(u'0'))}});
    fx.dm->Table7.first();
    DBGrid grid;
    grid.resize(300, 200);
    grid.bind(&fx.dm->DataSource7);
    TableWindowModel* m = grid.windowModel();
    QCOMPARE(m->rowCount(), 1000);
    QCOMPARE(m->data(m->index(0, 0)).toString(), QStringLiteral("Тип 0000"));
    QCOMPARE(m->data(m->index(999, 0)).toString(), QStringLiteral("Тип 0999"));
    QCOMPARE(m->data(m->index(130, 0)).toString(), QStringLiteral("Тип 0130"));
    // The first page, the last page read backwards, and two pages forward to row 130.
    QCOMPARE(m->pagesRead(), 4);
    QCOMPARE(m->currentRow(), 0);
    // A click on a row makes its record current.
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QModelIndex third = m->index(2, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(third).center());
    QCOMPARE(fx.dm->Table7.fieldByName("Nazv").asString(), QStringLiteral("Тип 0002"));
    QCOMPARE(grid.selectionModel()->selectedRows().value(0).row(), 2);
}

QTEST_MAIN(TestKit)
#include "tst_kit.moc"
