// Every control of the outgoing page's table and of the transfer box, read from the running main window:
// name, kind, place, geometry, colours, font and what each bound control shows of a record; nothing
// named beyond the table; the order in which Tab walks the page; the navigator's ten buttons and the
// picture of "Печать".

#include "ControlChecks.h"
#include "ProgramFixture.h"
#include "UiFixture.h"

#include "ErrorText.h"

#include <QTest>

namespace {

// One row of the page's window table, written out here once, by hand. `in` is the group box a control
// stands in ("" for the page); `back` the background ("" for the page's own); `ink` the text colour;
// `caption` the caption or the bound field, read from `table`.
struct Row {
    const char* name;
    const char* kind;
    const char* in;
    QRect geometry;
    const char* back;
    const char* ink;
    int points;
    bool bold;
    const char* caption;
    const char* table;
};

constexpr const char* data = "#D3EAEB";
constexpr const char* navy = "#000080";
constexpr const char* red = "#FF0000";
constexpr const char* text = "#000000"; // the window-text colour

// clang-format off
const Row rows[] = {
    {"DBEdit5", "data edit", "", {64, 8, 71, 21}, data, text, 8, false, "Nom_icx", "Table6"},
    {"DBEdit6", "data edit", "", {208, 8, 97, 21}, data, text, 8, false, "Date", "Table6"},
    {"DBMemo1", "data memo", "", {432, 8, 345, 73}, data, text, 8, false, "Adres", "Table6"},
    {"DBMemo2", "data memo", "", {0, 88, 423, 169}, data, text, 8, false, "Fabula", "Table6"},
    {"DBLookupComboBox5", "lookup combo box", "", {432, 88, 343, 21}, data, text, 8, false, "Naim", "Table6"},
    {"DBEdit14", "data edit", "", {432, 112, 343, 21}, data, text, 8, false, "Adres", "Table8"},
    {"DBEdit15", "data edit", "", {432, 136, 143, 21}, data, text, 8, false, "Ryk", "Table8"},
    {"DBEdit16", "data edit", "", {432, 160, 119, 21}, data, text, 8, false, "Nom_tel", "Table8"},
    {"GroupBox2", "group box", "", {640, 160, 135, 81}, "", text, 8, false, "Занести № в журнал", ""},
    {"DBMemo3", "data memo", "", {96, 264, 677, 25}, data, text, 8, false, "Doljn", "Table6"},
    {"DBEdit17", "data edit", "", {96, 296, 111, 21}, data, text, 8, false, "Fam", "Table6"},
    {"DBEdit18", "data edit", "", {320, 296, 119, 21}, data, text, 8, false, "Isp", "Table6"},
    {"DBEdit19", "data edit", "", {504, 296, 105, 21}, data, text, 8, false, "N_tel", "Table6"},
    {"Edit3", "plain edit", "", {712, 296, 63, 21}, data, text, 8, false, "", ""},
    {"DBNavigator1", "navigator", "", {8, 344, 270, 25}, "", text, 8, false, "", ""},
    {"Label1", "label", "", {32, 8, 16, 16}, "", navy, 10, true, "№", ""},
    {"Label2", "label", "", {152, 8, 37, 16}, "", navy, 10, true, "Дата", ""},
    {"Label3", "label", "", {352, 8, 63, 16}, "", navy, 10, true, "Адресат", ""},
    {"Label4", "label", "", {8, 64, 181, 16}, "", navy, 10, true, "Содержание  документа", ""},
    {"Label7", "label", "", {8, 272, 81, 16}, "", navy, 10, true, "Должность", ""},
    {"Label8", "label", "", {16, 296, 64, 16}, "", navy, 10, true, "Подпись", ""},
    {"Label9", "label", "", {216, 296, 99, 16}, "", navy, 10, true, "Исполнитель", ""},
    {"Label10", "label", "", {448, 296, 48, 16}, "", navy, 10, true, "Тел №", ""},
    {"Label26", "label", "", {616, 300, 87, 16}, "", red, 10, true, "Поиск по №", ""},
    {"SpeedButton12", "speed button", "", {432, 192, 71, 22}, "", text, 8, false, "Добавить", ""},
    {"SpeedButton13", "speed button", "", {544, 344, 127, 25}, "", navy, 8, true, "Реестр исходящих", ""},
    {"SpeedButton11", "speed button", "", {680, 344, 93, 25}, "", red, 8, false, "Печать", ""},
    // The transfer box's contents.
    {"Label6", "label", "GroupBox2", {8, 24, 79, 13}, "", text, 8, false, "Постановлений", ""},
    {"SpeedButton16", "speed button", "GroupBox2", {96, 24, 17, 17}, "", red, 8, true, "V", ""},
    {"Label5", "label", "GroupBox2", {8, 48, 73, 13}, "", text, 8, false, "Жалоб, писем", ""},
    {"SpeedButton15", "speed button", "GroupBox2", {96, 48, 17, 17}, "", red, 8, true, "V", ""},
};
// clang-format on

} // namespace

class TestOutgoingControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyControl_data();
    void everyControl();
    void nothingBeyondTheTable();
    void tabOrder();
    void navigatorButtons();
    void printPictureHasAGreyedState();
    void dateFieldTakesTenCharacters();

private:
    ProgramFixture fx;
};

void TestOutgoingControls::initTestCase() {
    QVERIFY(fx.start([](TDM& dm) {
        ProgramFixture::add(
            dm.Table8,
            {{"Naim", "Водоканал"}, {"Adres", "ул. Речная, 4"}, {"Ryk", "Гусев"}, {"Nom_tel", "2-40-11"}});
        ProgramFixture::add(dm.Table6, {{"Nom_icx", "И-17"},
                                        {"Date", "04.03.2026"},
                                        {"Adres", "Начальнику водоканала"},
                                        {"Fabula", "О ремонте водопровода"},
                                        {"Naim", "Водоканал"},
                                        {"Doljn", "Глава района"},
                                        {"Fam", "Ершов"},
                                        {"Isp", "Петрова"},
                                        {"N_tel", "2-15-00"}});
    }));
    fx.p->Form1->TabSheet1->showPage();
}

void TestOutgoingControls::cleanupTestCase() {
    fx.stop();
    QVERIFY(noWindowLeft());
}

void TestOutgoingControls::everyControl_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(rows)); ++i)
        QTest::newRow(rows[i].name) << i;
}

void TestOutgoingControls::everyControl() {
    QFETCH(int, row);
    const Row& r = rows[row];
    QWidget* sheet = fx.p->Form1->TabSheet1;
    auto* w = sheet->findChild<QWidget*>(QString::fromLatin1(r.name));
    QVERIFY2(w, r.name);
    QCOMPARE(w->metaObject()->className(), classOf(r.kind));
    QCOMPARE(w->parentWidget()->objectName(), QString::fromLatin1(*r.in ? r.in : "TabSheet1"));
    QCOMPARE(w->geometry(), r.geometry);
    // The transfer box is hidden at start; its contents show whenever it does.
    const QByteArray name(r.name);
    QCOMPARE(w->isVisibleTo(w->parentWidget()), name != "GroupBox2");

    compareLook(w, r.back, r.ink, r.points, r.bold);
    if (QTest::currentTestFailed()) return;

    const QByteArray kind(r.kind);
    const QString caption = QString::fromUtf8(r.caption);
    if (*r.table) {
        const Table& t = QByteArray(r.table) == "Table6" ? fx.p->DM->Table6 : fx.p->DM->Table8;
        const QString value = t.fieldByName(caption).asString();
        QVERIFY(!value.isEmpty());
        QCOMPARE(shown(w), value);
    } else {
        QCOMPARE(shown(w), caption);
    }
    if (kind == "label") {
        // Labels size themselves to their text: the text needs no more room than the table gives it, but
        // for the up to 3 % by which our face runs wider than the old one.
        QVERIFY2(w->sizeHint().width() <= r.geometry.width() * 103 / 100 + 1,
                 qPrintable(QString::number(w->sizeHint().width())));
    }
    if (kind == "speed button" || kind == "navigator" || kind == "label" || kind == "group box")
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    else
        QVERIFY(w->focusPolicy() & Qt::TabFocus);
}

// The page holds the controls of its table and no other named ones.
void TestOutgoingControls::nothingBeyondTheTable() {
    QWidget* sheet = fx.p->Form1->TabSheet1;
    QStringList expected;
    for (const Row& r : rows)
        expected << QString::fromLatin1(r.name);
    expected.sort();
    QCOMPARE(namedControls(sheet, {QStringLiteral("GroupBox2")}), expected);
}

// Tab walks the focusable controls in the order of the table; memos pass Tab on.
void TestOutgoingControls::tabOrder() {
    const QStringList expected{"DBEdit5",  "DBEdit6",  "DBMemo1",  "DBMemo2", "DBLookupComboBox5",
                               "DBEdit14", "DBEdit15", "DBEdit16", "DBMemo3", "DBEdit17",
                               "DBEdit18", "DBEdit19", "Edit3"};
    fx.click("DBEdit5");
    QStringList walked;
    for (int i = 0; i < expected.size(); ++i) {
        QWidget* f = QApplication::focusWidget();
        walked << (f ? f->objectName() : QString());
        QTest::keyClick(f, Qt::Key_Tab);
    }
    QCOMPARE(walked, expected);
    QCOMPARE(fx.p->DM->Table6.state(), Dataset::State::Browse);
    QCOMPARE(fx.p->DM->Table8.state(), Dataset::State::Browse);
}

void TestOutgoingControls::navigatorButtons() {
    using B = DBNavigator::Button;
    QCOMPARE(fx.page->DBNavigator1->buttons(),
             (QList<B>{B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Post,
                       B::Cancel, B::Refresh}));
    QCOMPARE(fx.page->DBNavigator1->source(), &fx.p->DM->DataSource6);
}

void TestOutgoingControls::printPictureHasAGreyedState() {
    SpeedButton* b = fx.page->SpeedButton11;
    QCOMPARE(b->iconSize(), QSize(16, 16));
    const QImage normal = b->icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage greyed = b->icon().pixmap(16, 16, QIcon::Disabled).toImage();
    QCOMPARE(normal.size(), QSize(16, 16));
    QVERIFY(normal != greyed);
    QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

// The date field types through its mask, ten characters at most. A year typed past the two places the
// mask leaves it ("26", then "99") is shown as typed, never as another date, and refused as shown.
void TestOutgoingControls::dateFieldTakesTenCharacters() {
    auto* e = qobject_cast<QLineEdit*>(fx.control("DBEdit6"));
    fx.click(e);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClicks(e, "150426");
    QCOMPARE(e->text(), QStringLiteral("15.04.2026"));
    QTest::keyClicks(e, "9999");
    QCOMPARE(e->text(), QStringLiteral("15.04.2699"));
    QString message;
    try {
        fx.p->DM->Table6.post();
    } catch (const std::exception& ex) {
        message = ui::errorMessage(ex);
    }
    QCOMPARE(message, QStringLiteral("'15.04.2699' is not a valid date"));
    QTest::keyClick(e, Qt::Key_Escape);
    fx.p->DM->Table6.cancel();
}

QTEST_MAIN(TestOutgoingControls)
#include "tst_outgoingcontrols.moc"
