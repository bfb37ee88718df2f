// Every control of both journal pages' tables, read from the running widgets: name, kind, place,
// geometry, colours and font; what each bound control shows of a record; the combo items, the
// pictures, and the order in which Tab walks the page.

#include "ControlChecks.h"
#include "JournalFixture.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>

namespace {

// One row of a page's window table, written out here once, by hand. `in` is the group box or tool bar a
// control stands in ("" for the page); `back` the background ("" for the page's own); `ink` the text
// colour; `caption` the caption or the bound field.
struct Row {
    const char* page;
    const char* name;
    const char* kind;
    const char* in;
    QRect geometry;
    const char* back;
    const char* ink;
    int points;
    bool bold;
    const char* caption;
};

constexpr const char* D = "TabSheet3";
constexpr const char* L = "TabSheet2";
constexpr const char* blue = "#E8F3FF";
constexpr const char* yellow = "#FFFFD5";
constexpr const char* navy = "#000080";
constexpr const char* maroon = "#800000";
constexpr const char* red = "#FF0000";
constexpr const char* text = "#000000"; // the window-text colour

// clang-format off
const Row rows[] = {
    {D, "DBEdit1", "data edit", "", {192, 32, 121, 21}, blue, text, 8, false, "Nom"},
    {D, "DBEdit2", "data edit", "", {192, 64, 119, 21}, blue, text, 8, false, "Date"},
    {D, "DBEdit3", "data edit", "", {192, 96, 121, 21}, blue, text, 8, false, "Nom_a"},
    {D, "DBEdit4", "data edit", "", {192, 128, 121, 21}, blue, text, 8, false, "Date_a"},
    {D, "DBLookupComboBox1", "lookup combo box", "", {192, 152, 121, 21}, blue, text, 8, false, "Tip"},
    {D, "DBRichEdit1", "data rich text", "", {344, 24, 425, 145}, blue, text, 8, false, "Fabula"},
    {D, "DBLookupComboBox2", "lookup combo box", "", {192, 184, 121, 21}, blue, text, 8, false, "Isp"},
    {D, "ToolBar4", "tool bar", "", {0, 350, 784, 28}, "", text, 8, false, ""},
    {D, "BitBtn37", "button", "ToolBar4", {0, 2, 75, 25}, "", navy, 8, false, "Новый"},
    {D, "BitBtn38", "button", "ToolBar4", {75, 2, 75, 25}, "", navy, 8, false, "Изменить"},
    {D, "BitBtn39", "button", "ToolBar4", {150, 2, 75, 25}, "", navy, 8, false, "Записать"},
    {D, "BitBtn40", "button", "ToolBar4", {225, 2, 75, 25}, "", navy, 8, false, "Отменить"},
    {D, "BitBtn41", "button", "ToolBar4", {300, 2, 75, 25}, "", navy, 8, false, "Удалить"},
    {D, "BitBtn42", "button", "ToolBar4", {375, 2, 75, 25}, "", navy, 8, false, "Карточка"},
    {D, "BitBtn2", "button", "ToolBar4", {450, 2, 75, 25}, "", navy, 8, false, "Реестр"},
    {D, "BitBtn3", "button", "ToolBar4", {635, 2, 75, 25}, "", text, 8, false, ""},
    {D, "BitBtn4", "button", "ToolBar4", {710, 2, 75, 25}, "", text, 8, false, ""},
    {D, "BitBtn9", "button", "ToolBar4", {525, 2, 110, 25}, "", navy, 8, false, "Таблица"},
    {D, "DBEdit20", "data edit", "", {192, 248, 121, 21}, blue, text, 8, false, "Control"},
    {D, "DBComboBox3", "data combo box", "", {384, 312, 89, 21}, blue, text, 8, false, "Arh"},
    {D, "DBEdit21", "data edit", "", {544, 312, 65, 21}, blue, text, 8, false, "Nom_isx"},
    {D, "GroupBox3", "group box", "", {616, 184, 153, 161}, "", navy, 10, true, "Поиск"},
    {D, "Edit5", "plain edit", "GroupBox3", {48, 40, 57, 24}, blue, navy, 10, true, ""},
    {D, "Edit6", "plain edit", "GroupBox3", {48, 88, 57, 24}, blue, navy, 10, true, ""},
    {D, "Label40", "label", "GroupBox3", {8, 24, 136, 16}, "", navy, 10, true, "№ администрации"},
    {D, "Label41", "label", "GroupBox3", {32, 72, 97, 16}, "", navy, 10, true, "№ в журнале"},
    {D, "DateTimePicker1", "date picker", "", {96, 0, 161, 21}, blue, navy, 8, true, ""},
    {D, "DBLookupComboBox6", "lookup combo box", "", {192, 280, 121, 21}, blue, text, 8, false, "Kurator"},
    {D, "DBComboBox1", "data combo box", "", {192, 312, 121, 21}, blue, red, 8, false, "Tip_control"},
    {D, "BitBtn1", "button", "", {344, 184, 137, 22}, "", navy, 8, false, "Добавить исполнителя"},
    {D, "DBEdit23", "data edit", "", {192, 216, 121, 21}, blue, text, 8, false, "Punkt"},
    {D, "GroupBox4", "group box", "", {344, 216, 265, 89}, "", navy, 8, false, "Соисполнители"},
    {D, "DBText1", "data text", "GroupBox4", {16, 16, 129, 17}, "", navy, 8, false, "Isp1"},
    {D, "DBText2", "data text", "GroupBox4", {16, 40, 153, 17}, "", navy, 8, false, "Isp2"},
    {D, "DBText3", "data text", "GroupBox4", {16, 64, 153, 17}, "", navy, 8, false, "Isp3"},
    {D, "DBText4", "data text", "GroupBox4", {192, 16, 65, 17}, "", navy, 8, false, "Punkt1"},
    {D, "DBText5", "data text", "GroupBox4", {192, 40, 65, 17}, "", navy, 8, false, "Punkt2"},
    {D, "DBText6", "data text", "GroupBox4", {192, 64, 65, 17}, "", navy, 8, false, "Punkt3"},
    {D, "Label43", "label", "", {24, 0, 62, 16}, "", navy, 10, true, "Сегодня"},
    {D, "Label30", "label", "", {24, 32, 130, 16}, "", navy, 10, true, "Номер в журнале"},
    {D, "Label29", "label", "", {24, 64, 118, 16}, "", navy, 10, true, "Дата в журнале"},
    {D, "Label28", "label", "", {24, 96, 148, 16}, "", navy, 10, true, "Номер регистрации"},
    {D, "Label27", "label", "", {24, 128, 136, 16}, "", navy, 10, true, "Дата регистрации"},
    {D, "Label22", "label", "", {24, 160, 113, 16}, "", navy, 10, true, "Тип документа"},
    {D, "Label23", "label", "", {24, 192, 99, 16}, "", navy, 10, true, "Исполнитель"},
    {D, "Label39", "label", "", {24, 224, 46, 16}, "", navy, 10, true, "Пункт"},
    {D, "Label33", "label", "", {24, 256, 103, 16}, "", navy, 10, true, "Исполнить до"},
    {D, "Label11", "label", "", {24, 288, 63, 16}, "", navy, 10, true, "Куратор"},
    {D, "Label38", "label", "", {24, 320, 102, 16}, "", navy, 10, true, "Тип контроля"},
    {D, "Label32", "label", "", {320, 320, 45, 16}, "", navy, 10, true, "Архив"},
    {D, "Label34", "label", "", {488, 320, 48, 16}, "", navy, 10, true, "№ исх."},
    {D, "Label24", "label", "", {344, 0, 156, 16}, "", navy, 10, true, "Краткое содержание"},

    {L, "DBEdit7", "data edit", "", {192, 32, 121, 21}, yellow, text, 8, false, "Nom"},
    {L, "DBEdit8", "data edit", "", {192, 64, 121, 21}, yellow, text, 8, false, "Date"},
    {L, "DBEdit9", "data edit", "", {192, 96, 121, 21}, yellow, text, 8, false, "Nom_a"},
    {L, "DBEdit10", "data edit", "", {192, 128, 121, 21}, yellow, text, 8, false, "Date_a"},
    {L, "DBEdit11", "data edit", "", {192, 160, 121, 21}, yellow, text, 8, false, "Zaiav"},
    {L, "DBEdit12", "data edit", "", {80, 192, 233, 21}, yellow, text, 8, false, "Adres_z"},
    {L, "DBRichEdit2", "data rich text", "", {344, 32, 425, 145}, yellow, text, 8, false, "Fabula"},
    {L, "DBLookupComboBox3", "lookup combo box", "", {192, 224, 121, 21}, yellow, text, 8, false, "Isp"},
    {L, "DBLookupComboBox4", "lookup combo box", "", {192, 272, 121, 21}, yellow, text, 8, false, "Kurator"},
    {L, "ToolBar2", "tool bar", "", {0, 350, 784, 28}, "", text, 8, false, ""},
    {L, "BitBtn25", "button", "ToolBar2", {0, 2, 75, 25}, "", text, 8, false, "Новый"},
    {L, "BitBtn26", "button", "ToolBar2", {75, 2, 75, 25}, "", text, 8, false, "Изменить"},
    {L, "BitBtn27", "button", "ToolBar2", {150, 2, 75, 25}, "", text, 8, false, "Записать"},
    {L, "BitBtn28", "button", "ToolBar2", {225, 2, 75, 25}, "", text, 8, false, "Отменить"},
    {L, "BitBtn29", "button", "ToolBar2", {300, 2, 75, 25}, "", text, 8, false, "Удалить"},
    {L, "BitBtn30", "button", "ToolBar2", {375, 2, 75, 25}, "", text, 8, false, "Карточка"},
    {L, "BitBtn5", "button", "ToolBar2", {450, 2, 75, 25}, "", text, 8, false, "Реестр"},
    {L, "BitBtn6", "button", "ToolBar2", {525, 2, 75, 25}, "", text, 8, false, ""},
    {L, "BitBtn7", "button", "ToolBar2", {600, 2, 75, 25}, "", text, 8, false, ""},
    {L, "DBEdit13", "data edit", "", {192, 296, 121, 21}, yellow, text, 8, false, "Control"},
    {L, "DBComboBox2", "data combo box", "", {408, 320, 73, 21}, yellow, text, 8, false, "Arh"},
    {L, "DBEdit22", "data edit", "", {536, 320, 73, 21}, yellow, text, 8, false, "Nom_isx"},
    {L, "GroupBox1", "group box", "", {616, 184, 153, 161}, "", maroon, 10, true, "Поиск"},
    {L, "Edit1", "plain edit", "GroupBox1", {48, 32, 57, 24}, yellow, maroon, 10, true, ""},
    {L, "Edit2", "plain edit", "GroupBox1", {48, 80, 57, 24}, yellow, maroon, 10, true, ""},
    {L, "Edit7", "plain edit", "GroupBox1", {16, 128, 121, 24}, yellow, maroon, 10, true, ""},
    {L, "Label36", "label", "GroupBox1", {8, 16, 136, 16}, "", maroon, 10, true, "№ администрации"},
    {L, "Label37", "label", "GroupBox1", {24, 56, 97, 16}, "", maroon, 10, true, "№ в журнале"},
    {L, "Label42", "label", "GroupBox1", {16, 104, 129, 16}, "", maroon, 10, true, "Ф.И.О. заявителя"},
    {L, "DBEdit24", "data edit", "", {192, 248, 121, 21}, yellow, text, 8, false, "Punkt"},
    {L, "DBComboBox4", "data combo box", "", {192, 320, 121, 21}, yellow, red, 8, false, "Tip_control"},
    {L, "BitBtn8", "button", "", {344, 184, 137, 22}, "", maroon, 8, false, "Добавить исполнителя"},
    {L, "GroupBox5", "group box", "", {344, 216, 265, 89}, "", maroon, 8, false, "Соисполнители"},
    {L, "DBText7", "data text", "GroupBox5", {16, 16, 129, 17}, "", maroon, 8, false, "Isp1"},
    {L, "DBText8", "data text", "GroupBox5", {16, 40, 153, 17}, "", maroon, 8, false, "Isp2"},
    {L, "DBText9", "data text", "GroupBox5", {16, 64, 153, 17}, "", maroon, 8, false, "Isp3"},
    {L, "DBText10", "data text", "GroupBox5", {192, 16, 65, 17}, "", maroon, 8, false, "Punkt1"},
    {L, "DBText11", "data text", "GroupBox5", {192, 40, 65, 17}, "", maroon, 8, false, "Punkt2"},
    {L, "DBText12", "data text", "GroupBox5", {192, 64, 65, 17}, "", maroon, 8, false, "Punkt3"},
    {L, "Label20", "label", "", {24, 32, 130, 16}, "", maroon, 10, true, "Номер в журнале"},
    {L, "Label19", "label", "", {24, 64, 118, 16}, "", maroon, 10, true, "Дата в журнале"},
    {L, "Label18", "label", "", {24, 96, 169, 16}, "", maroon, 10, true, "Номер администрации"},
    {L, "Label17", "label", "", {24, 128, 157, 16}, "", maroon, 10, true, "Дата администрации"},
    {L, "Label16", "label", "", {24, 160, 117, 16}, "", maroon, 10, true, "ФИО заявителя"},
    {L, "Label15", "label", "", {24, 192, 46, 16}, "", maroon, 10, true, "Адрес"},
    {L, "Label13", "label", "", {24, 224, 112, 16}, "", maroon, 10, true, "Кому отписано"},
    {L, "Label44", "label", "", {24, 248, 46, 16}, "", maroon, 10, true, "Пункт"},
    {L, "Label12", "label", "", {24, 272, 63, 16}, "", maroon, 10, true, "Куратор"},
    {L, "Label31", "label", "", {24, 296, 103, 16}, "", maroon, 10, true, "Исполнить до"},
    {L, "Label45", "label", "", {24, 320, 102, 16}, "", maroon, 10, true, "Тип контроля"},
    {L, "Label25", "label", "", {360, 320, 45, 16}, "", maroon, 10, true, "Архив"},
    {L, "Label35", "label", "", {488, 320, 44, 16}, "", maroon, 10, true, "№ исх"},
    {L, "Label14", "label", "", {344, 8, 156, 16}, "", maroon, 10, true, "Краткое содержание"},
};
// clang-format on

bool bound(const QByteArray& kind) {
    return kind.startsWith("data") || kind == "lookup combo box";
}

// The record each page shows while its controls are read; every field holds a text of its own.
const QList<QPair<QString, QString>> commonFields{
    {"Nom", "N-101"},       {"Date", "05.11.2026"},     {"Nom_a", "A-7"},   {"Date_a", "03.11.2026"},
    {"Fabula", "О вывозе"}, {"Isp", "Петров"},          {"Punkt", "2"},     {"Control", "05.12.2026"},
    {"Kurator", "Никитин"}, {"Tip_control", "Текущий"}, {"Arh", "01.07"},   {"Nom_isx", "И-5"},
    {"Isp1", "Смирнов"},    {"Isp2", "Орлов"},          {"Isp3", "Козлов"}, {"Punkt1", "1.1"},
    {"Punkt2", "1.2"},      {"Punkt3", "1.3"}};

} // namespace

class TestJournalControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyControl_data();
    void everyControl();
    void nothingBeyondTheTable_data();
    void nothingBeyondTheTable();
    void comboItems_data();
    void comboItems();
    void pictures_data();
    void pictures();
    void tabOrder_data();
    void tabOrder();
    void addressTakesSeventyFive();

private:
    std::unique_ptr<JournalFixture> fx;
};

void TestJournalControls::initTestCase() {
    fx = std::make_unique<JournalFixture>();
    JournalFixture::add(fx->dm->Table4, {{"Fio", "Петров"}});
    JournalFixture::add(fx->dm->Table5, {{"Fio_rez", "Никитин"}});
    JournalFixture::add(fx->dm->Table7, {{"Nazv", "Распоряжение"}});
    auto decree = commonFields;
    decree << QPair<QString, QString>{"Tip", "Распоряжение"};
    auto letters = commonFields;
    letters << QPair<QString, QString>{"Zaiav", "Ильина М. И."}
            << QPair<QString, QString>{"Adres_z", "ул. Школьная, 10"};
    JournalFixture::add(fx->dm->Table3, decree);
    JournalFixture::add(fx->dm->Table2, letters);
    QVERIFY(fx->show());
}

void TestJournalControls::cleanupTestCase() {
    fx.reset();
}

void TestJournalControls::everyControl_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(rows)); ++i)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(rows[i].page, rows[i].name))) << i;
}

void TestJournalControls::everyControl() {
    QFETCH(int, row);
    const Row& r = rows[row];
    QWidget* sheet =
        QString::fromLatin1(r.page) == "TabSheet3" ? static_cast<QWidget*>(fx->TabSheet3) : fx->TabSheet2;
    auto* w = sheet->findChild<QWidget*>(QString::fromLatin1(r.name));
    QVERIFY2(w, r.name);
    QCOMPARE(w->metaObject()->className(), classOf(r.kind));
    QCOMPARE(w->parentWidget()->objectName(), QString::fromLatin1(*r.in ? r.in : r.page));
    QCOMPARE(w->geometry(), r.geometry);
    QVERIFY(w->isVisibleTo(sheet));

    compareLook(w, r.back, r.ink, r.points, r.bold);
    if (QTest::currentTestFailed()) return;

    const QByteArray kind(r.kind);
    const QString caption = QString::fromUtf8(r.caption);
    if (bound(kind)) {
        // The control shows its field of the record the page stands on.
        const Table& journal = sheet == fx->TabSheet3 ? fx->dm->Table3 : fx->dm->Table2;
        const QString value = journal.fieldByName(caption).asString();
        QVERIFY(!value.isEmpty());
        QCOMPARE(shown(w), value);
    } else if (kind == "label") {
        QCOMPARE(shown(w), caption);
        // Labels size themselves to their text: the text needs no more room than the table gives it.
        QVERIFY2(w->sizeHint().width() <= r.geometry.width(),
                 qPrintable(QString::number(w->sizeHint().width())));
    } else if (kind == "button") {
        QCOMPARE(qobject_cast<QAbstractButton*>(w)->text(), caption);
        QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
    } else if (kind == "group box") {
        QCOMPARE(qobject_cast<QGroupBox*>(w)->title(), caption);
    } else if (kind == "plain edit") {
        QCOMPARE(shown(w), QString());
    } else if (kind == "date picker") {
        QCOMPARE(qobject_cast<QDateTimeEdit*>(w)->date(), QDate::currentDate());
        // The drop-down calendar's dates in the page's ink.
        QCalendarWidget* calendar = qobject_cast<QDateTimeEdit*>(w)->calendarWidget();
        QVERIFY(calendar);
        QCOMPARE(calendar->palette().color(QPalette::Text), QColor(QString::fromLatin1(r.ink)));
        QCOMPARE(calendar->weekdayTextFormat(Qt::Wednesday).foreground().color(),
                 QColor(QString::fromLatin1(r.ink)));
    }
}

// A page holds the controls of its table and no other named ones.
void TestJournalControls::nothingBeyondTheTable_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("decree") << "TabSheet3";
    QTest::newRow("letters") << "TabSheet2";
}

void TestJournalControls::nothingBeyondTheTable() {
    QFETCH(QString, page);
    QWidget* sheet = page == "TabSheet3" ? static_cast<QWidget*>(fx->TabSheet3) : fx->TabSheet2;
    QStringList expected;
    for (const Row& r : rows)
        if (page == QLatin1String(r.page)) expected << QString::fromLatin1(r.name);
    expected.sort();
    QCOMPARE(namedControls(sheet, expected), expected);
}

void TestJournalControls::comboItems_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    const QStringList archive{"01.04", "01.05", "01.06", "01.07", "01.08",
                              "01.09", "01.10", "01.11", "01.12"};
    const QStringList control{"Постоянный", "Текущий"};
    QTest::newRow("DBComboBox3") << "TabSheet3"
                                 << "DBComboBox3" << archive;
    QTest::newRow("DBComboBox1") << "TabSheet3"
                                 << "DBComboBox1" << control;
    QTest::newRow("DBComboBox2") << "TabSheet2"
                                 << "DBComboBox2" << archive;
    QTest::newRow("DBComboBox4") << "TabSheet2"
                                 << "DBComboBox4" << control;
}

void TestJournalControls::comboItems() {
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QWidget* sheet = page == "TabSheet3" ? static_cast<QWidget*>(fx->TabSheet3) : fx->TabSheet2;
    auto* box = sheet->findChild<QComboBox*>(name);
    QVERIFY(box);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    QCOMPARE(offered, items);
    // Free text besides the items.
    QVERIFY(box->isEditable());
}

void TestJournalControls::pictures_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shape"); // "left", "right", "table"
    QTest::newRow("BitBtn3") << "TabSheet3"
                             << "BitBtn3"
                             << "left";
    QTest::newRow("BitBtn4") << "TabSheet3"
                             << "BitBtn4"
                             << "right";
    QTest::newRow("BitBtn9") << "TabSheet3"
                             << "BitBtn9"
                             << "table";
    QTest::newRow("BitBtn6") << "TabSheet2"
                             << "BitBtn6"
                             << "left";
    QTest::newRow("BitBtn7") << "TabSheet2"
                             << "BitBtn7"
                             << "right";
}

// A 16 x 16 picture with a greyed state of its own: the disabled picture is grey where the normal one
// is coloured. Arrows are blue and point their way; the table has its red title strip over the cells.
void TestJournalControls::pictures() {
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, shape);
    QWidget* sheet = page == "TabSheet3" ? static_cast<QWidget*>(fx->TabSheet3) : fx->TabSheet2;
    auto* button = sheet->findChild<QAbstractButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->iconSize(), QSize(16, 16));
    const QImage normal = button->icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage greyed = button->icon().pixmap(16, 16, QIcon::Disabled).toImage();
    QCOMPARE(normal.size(), QSize(16, 16));
    QVERIFY(normal != greyed);
    int colouredNormal = 0, colouredGreyed = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor n = normal.pixelColor(x, y), g = greyed.pixelColor(x, y);
            if (n.alpha() > 200 && n.saturation() > 128) ++colouredNormal;
            if (g.alpha() > 200 && g.saturation() > 32) ++colouredGreyed;
        }
    QVERIFY(colouredNormal > 20);
    QCOMPARE(colouredGreyed, 0);
    if (shape == "table") {
        QCOMPARE(normal.pixelColor(8, 3).red(), 0xE0);
        QCOMPARE(normal.pixelColor(8, 3).green(), 0);
        QCOMPARE(normal.pixelColor(7, 9), QColor(Qt::white));
    } else {
        // The point of the arrow: the column at its far side is filled in the middle only, the other
        // side's column is filled across the shaft.
        const int tip = shape == "left" ? 2 : 13, tail = shape == "left" ? 13 : 2;
        QVERIFY(normal.pixelColor(tip, 8).blue() > 128);
        QVERIFY(normal.pixelColor(tip, 4).alpha() < 100);
        QVERIFY(normal.pixelColor(tail, 6).blue() > 128);
        QVERIFY(normal.pixelColor(tail, 3).alpha() < 100);
    }
}

void TestJournalControls::tabOrder_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("decree") << "TabSheet3" << QStringList{"DBEdit1",
                                                          "DBEdit2",
                                                          "DBEdit3",
                                                          "DBEdit4",
                                                          "DBLookupComboBox1",
                                                          "DBRichEdit1",
                                                          "DBLookupComboBox2",
                                                          "BitBtn37",
                                                          "BitBtn38",
                                                          "BitBtn39",
                                                          "BitBtn40",
                                                          "BitBtn41",
                                                          "BitBtn42",
                                                          "BitBtn2",
                                                          "BitBtn3",
                                                          "BitBtn4",
                                                          "BitBtn9",
                                                          "DBEdit20",
                                                          "DBComboBox3",
                                                          "DBEdit21",
                                                          "Edit5",
                                                          "Edit6",
                                                          "DateTimePicker1",
                                                          "DBLookupComboBox6",
                                                          "DBComboBox1",
                                                          "BitBtn1",
                                                          "DBEdit23"};
    QTest::newRow("letters") << "TabSheet2"
                             << QStringList{
                                    "DBEdit7",           "DBEdit8",     "DBEdit9",     "DBEdit10",
                                    "DBEdit11",          "DBEdit12",    "DBRichEdit2", "DBLookupComboBox3",
                                    "DBLookupComboBox4", "BitBtn25",    "BitBtn26",    "BitBtn27",
                                    "BitBtn28",          "BitBtn29",    "BitBtn30",    "BitBtn5",
                                    "BitBtn6",           "BitBtn7",     "DBEdit13",    "DBComboBox2",
                                    "DBEdit22",          "Edit1",       "Edit2",       "Edit7",
                                    "DBEdit24",          "DBComboBox4", "BitBtn8"};
}

// Tab pressed from the first control walks the page in the order of its table, and the rich text
// passes the key on.
void TestJournalControls::tabOrder() {
    QFETCH(QString, page);
    QFETCH(QStringList, order);
    TabSheet* sheet = page == "TabSheet3" ? fx->TabSheet3 : fx->TabSheet2;
    sheet->showPage();
    auto* first = sheet->findChild<QWidget*>(order.first());
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QStringList walked{order.first()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // A combo box with an editor hands the focus to its line edit.
        while (now && now->objectName().isEmpty())
            now = now->parentWidget();
        walked << (now ? now->objectName() : QString());
    }
    QCOMPARE(walked, order);
}

void TestJournalControls::addressTakesSeventyFive() {
    fx->TabSheet2->showPage();
    DBEdit* address = fx->letters->DBEdit12;
    QTest::mouseClick(address, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), address);
    QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(address, Qt::Key_Delete);
    QTest::keyClicks(address, QString(74, u'a'));
    QCOMPARE(address->text().size(), 74);
    QTest::keyClicks(address, QStringLiteral("b"));
    QCOMPARE(address->text(), QString(74, u'a') + u'b');
    QTest::keyClicks(address, QStringLiteral("c"));
    QCOMPARE(address->text(), QString(74, u'a') + u'b');
    // The typed 75 reach the field when the record is saved.
    QTest::mouseClick(fx->letters->BitBtn28, Qt::LeftButton);
    QCOMPARE(fx->dm->Table2.fieldByName("Adres_z").asString(), QString(74, u'a') + u'b');
}

QTEST_MAIN(TestJournalControls)
#include "tst_journal_controls.moc"
