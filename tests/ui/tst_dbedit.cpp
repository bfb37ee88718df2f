// The bound edits: the date mask, maximum lengths, automatic editing from every kind of control, the
// typed text written when the record is settled, Escape, and controls following the dataset.

#include "Application.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DBMemo.h"
#include "DBRichEdit.h"
#include "DBText.h"
#include "DbError.h"
#include "ErrorText.h"
#include "UiError.h"
#include "UiFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QTest>

class TestDBEdit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dateMask_data();
    void dateMask();
    void leavingAnIncompleteDateKeepsTheFocus();
    void escapeBringsBackTheField();
    void typingIntoADateBeyondTheMask_data();
    void typingIntoADateBeyondTheMask();
    void untypedDateBeyondTheMaskStays_data();
    void untypedDateBeyondTheMaskStays();
    void maximumLength_data();
    void maximumLength();
    void typingPutsTheDatasetIntoEdit_data();
    void typingPutsTheDatasetIntoEdit();
    void settlingWritesTypedText_data();
    void settlingWritesTypedText();
    void movingRefreshesEveryControl();

private:
    std::unique_ptr<UiFixture> fx;
    std::unique_ptr<QWidget> window;
    DBEdit* edit(const QString& field);
    void typeInto(QWidget* w, const QString& keys);
    // Stores `date` as the journal date of the first record, as the old tables may hold it.
    void storeDate(const QDate& date);
};

void TestDBEdit::init() {
    fx = std::make_unique<UiFixture>();
    UiFixture::add(fx->dm->Table3, {{"Nom", "1"}, {"Date", "01.02.2024"}, {"Isp", "Петров"}});
    UiFixture::add(fx->dm->Table3, {{"Nom", "2"}, {"Date", "03.04.2025"}, {"Isp", "Сидоров"}});
    fx->dm->Table3.first();
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
}

void TestDBEdit::cleanup() {
    window.reset();
    fx.reset();
    QVERIFY(noWindowLeft());
}

DBEdit* TestDBEdit::edit(const QString& field) {
    auto* e = new DBEdit(window.get());
    e->setGeometry(10, 10, 200, 21);
    e->bind(&fx->dm->DataSource3, field);
    return e;
}

void TestDBEdit::typeInto(QWidget* w, const QString& keys) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(w, Qt::Key_Home);
    QTest::keyClicks(w, keys);
}

void TestDBEdit::dateMask_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("everyField"); // typed into every date field, not only the journal date
    const QString incomplete = QStringLiteral("Invalid input value.  Use escape key to abandon changes");
    QTest::newRow("full date") << "150324" << QDate(2024, 3, 15) << "" << false;
    QTest::newRow("century is fixed") << "150399" << QDate(2099, 3, 15) << "" << false;
    QTest::newRow("blank first digit of day") << " 50324" << QDate(2024, 3, 5) << "" << false;
    QTest::newRow("blank first digits of day and month") << " 5 324" << QDate(2024, 3, 5) << "" << false;
    QTest::newRow("29 February, leap year") << "290224" << QDate(2024, 2, 29) << "" << false;
    QTest::newRow("29 February, common year")
        << "290223" << QDate() << "'29.02.2023' is not a valid date" << false;
    QTest::newRow("31 February") << "310224" << QDate() << "'31.02.2024' is not a valid date" << false;
    QTest::newRow("month 13") << "011324" << QDate() << "'01.13.2024' is not a valid date" << false;
    QTest::newRow("year digits missing") << "1503" << QDate() << incomplete << false;
    QTest::newRow("one year digit") << "15032" << QDate() << incomplete << false;
    QTest::newRow("second digit of day missing") << "1.0324" << QDate() << incomplete << false;
    QTest::newRow("letters are not taken") << "ab150324" << QDate(2024, 3, 15) << "" << false;
    // The year typed in full is the year stored; one the mask cannot hold is refused as typed.
    QTest::newRow("two year digits, dots typed") << "15.03.24" << QDate(2024, 3, 15) << "" << true;
    QTest::newRow("whole year") << "15.03.2024" << QDate(2024, 3, 15) << "" << true;
    QTest::newRow("whole year, no dots") << "15032024" << QDate(2024, 3, 15) << "" << true;
    QTest::newRow("20 as two digits") << "15.03.20" << QDate(2020, 3, 15) << "" << true;
    QTest::newRow("2020 in full") << "15.03.2020" << QDate(2020, 3, 15) << "" << true;
    QTest::newRow("2099 in full") << "31.12.2099" << QDate(2099, 12, 31) << "" << true;
    QTest::newRow("1999") << "01.01.1999" << QDate() << "'01.01.1999' is not a valid date" << true;
    QTest::newRow("2100") << "01.01.2100" << QDate() << "'01.01.2100' is not a valid date" << true;
    QTest::newRow("31 February, whole year")
        << "31.02.2024" << QDate() << "'31.02.2024' is not a valid date" << true;
    QTest::newRow("three year digits") << "15.03.202" << QDate() << incomplete << true;
    QTest::newRow("five year digits")
        << "15.03.20245" << QDate() << "'15.03.20245' is not a valid date" << true;
}

// Typing goes through the real mask of the decree journal's date, or of every date field of every table;
// posting the record writes the text or refuses it.
void TestDBEdit::dateMask() {
    QFETCH(QString, keys);
    QFETCH(QDate, stored);
    QFETCH(QString, error);
    QFETCH(bool, everyField);
    UiFixture::add(fx->dm->Table2, {{"Nom", "1"}});
    UiFixture::add(fx->dm->Table6, {{"Nom_icx", "1"}});
    int fields = 0;
    for (DataSource* ds : {&fx->dm->DataSource3, &fx->dm->DataSource2, &fx->dm->DataSource6}) {
        Dataset& t = *ds->dataset();
        for (const auto& f : t.fields()) {
            if (f->type() != FieldType::Date || f->editMask().isEmpty()) continue;
            if (!everyField && (&t != &fx->dm->Table3 || f->name() != "Date")) continue;
            ++fields;
            const QByteArray where = (t.name() + "." + f->name()).toUtf8();
            auto e = std::make_unique<DBEdit>(window.get());
            e->setGeometry(10, 10, 200, 21);
            e->bind(ds, f->name());
            // Clear the shown date first, as a user selecting it all and deleting would.
            typeInto(e.get(), "");
            e->selectAll();
            QTest::keyClick(e.get(), Qt::Key_Delete);
            QTest::keyClick(e.get(), Qt::Key_Home);
            QTest::keyClicks(e.get(), keys);
            const QString shown = e->displayText();
            QVERIFY2(t.state() == Dataset::State::Edit, where);
            QString message;
            try {
                t.post();
            } catch (const std::exception& ex) {
                message = ui::errorMessage(ex);
            }
            QVERIFY2(message == error, where + ": " + message.toUtf8());
            // A date refused is named as the edit showed it while it was typed.
            if (message.endsWith(QStringLiteral(" is not a valid date")))
                QVERIFY2(message == u'\'' + shown + QStringLiteral("' is not a valid date"),
                         where + ": shown " + shown.toUtf8());
            if (error.isEmpty()) {
                QVERIFY2(f->asDate() == stored, where);
                QVERIFY2(t.state() == Dataset::State::Browse, where);
            } else {
                QVERIFY2(t.state() == Dataset::State::Edit, where); // the record stays in edit
                QVERIFY2(e->hasPendingText(), where);
                t.cancel();
            }
        }
    }
    QCOMPARE(fields, everyField ? 7 : 1);
}

void TestDBEdit::leavingAnIncompleteDateKeepsTheFocus() {
    DBEdit* e = edit("Date");
    DBEdit* other = edit("Nom");
    other->move(10, 50);
    typeInto(e, "");
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClicks(e, "1503");
    auto answer = answerNextModal(QMessageBox::Ok);
    QTest::keyClick(e, Qt::Key_Tab);
    QTRY_VERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
    QCOMPARE(answer->caption, QStringLiteral("Делопроизводство Ворнеталь"));
    QCOMPARE(answer->icon, QMessageBox::Critical);
    // The focus stays in the edit (its window's focus widget; the box closing does not give the
    // activation back under the headless platform).
    QTRY_COMPARE(window->focusWidget(), e);
    QCOMPARE(fx->dm->Table3.fieldByName("Date").asDate(), QDate(2024, 2, 1));
    QCOMPARE(fx->dm->Table3.state(), Dataset::State::Edit);
}

void TestDBEdit::escapeBringsBackTheField() {
    DBEdit* e = edit("Date");
    typeInto(e, "1503");
    QVERIFY(e->hasPendingText());
    QTest::keyClick(e, Qt::Key_Escape);
    QVERIFY(!e->hasPendingText());
    QCOMPARE(e->text(), QStringLiteral("01.02.2024"));
    fx->dm->Table3.post(); // nothing refused: the typed text is gone
    QCOMPARE(fx->dm->Table3.fieldByName("Date").asDate(), QDate(2024, 2, 1));
}

void TestDBEdit::storeDate(const QDate& date) {
    Table& t = fx->dm->Table3;
    t.edit();
    t.fieldByName("Date").setValue(date);
    t.post();
}

void TestDBEdit::typingIntoADateBeyondTheMask_data() {
    QTest::addColumn<QDate>("old");    // stored before, outside the years the mask holds
    QTest::addColumn<QString>("keys"); // typed after Home; with "paste", the text pasted over it all
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("shown"); // once typed; not looked at where the date is refused
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<QString>("error");
    const QDate y1999(1999, 5, 3), y1899(1899, 12, 30), y2100(2100, 1, 2);
    QTest::newRow("two year digits") << y1999 << "150324" << false << "15.03.2024" << QDate(2024, 3, 15)
                                     << "";
    QTest::newRow("two year digits, 1899")
        << y1899 << "311299" << false << "31.12.2099" << QDate(2099, 12, 31) << "";
    QTest::newRow("whole year") << y2100 << "15.03.2024" << false << "15.03.2024" << QDate(2024, 3, 15) << "";
    // The day typed over keeps the year shown, which the mask cannot hold: it is refused as shown.
    QTest::newRow("day only") << y1999 << "04" << false << "04.05.1999" << QDate()
                              << "'04.05.1999' is not a valid date";
    QTest::newRow("day and month") << y1999 << "0206" << false << "02.06.1999" << QDate()
                                   << "'02.06.1999' is not a valid date";
    QTest::newRow("whole year outside")
        << y1999 << "15.03.1998" << false << "" << QDate() << "'15.03.1998' is not a valid date";
    QTest::newRow("2100 typed") << y2100 << "01.01.2100" << false << "" << QDate()
                                << "'01.01.2100' is not a valid date";
    QTest::newRow("pasted, in the mask's years")
        << y1999 << "15.03.2024" << true << "15.03.2024" << QDate(2024, 3, 15) << "";
    QTest::newRow("pasted, outside") << y1999 << "15.03.1998" << true << "15.03.1998" << QDate()
                                     << "'15.03.1998' is not a valid date";
}

// Typing into a date shown in full goes through the mask, under the rules of any typed date; the old
// date is kept only by abandoning the change.
void TestDBEdit::typingIntoADateBeyondTheMask() {
    QFETCH(QDate, old);
    QFETCH(QString, keys);
    QFETCH(bool, paste);
    QFETCH(QString, shown);
    QFETCH(QDate, stored);
    QFETCH(QString, error);
    storeDate(old);
    DBEdit* e = edit("Date");
    QCOMPARE(e->displayText(), old.toString("dd.MM.yyyy"));
    if (paste) {
        typeInto(e, "");
        QApplication::clipboard()->setText(keys);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeInto(e, keys);
    }
    if (!shown.isEmpty()) QCOMPARE(e->displayText(), shown);
    const QString seen = e->displayText();
    Table& t = fx->dm->Table3;
    QCOMPARE(t.state(), Dataset::State::Edit);
    QString message;
    try {
        t.post();
    } catch (const std::exception& ex) {
        message = ui::errorMessage(ex);
    }
    QCOMPARE(message, error);
    // A date refused is named as the edit showed it while it was typed.
    if (message.endsWith(QStringLiteral(" is not a valid date")))
        QCOMPARE(message, u'\'' + seen + QStringLiteral("' is not a valid date"));
    if (error.isEmpty()) {
        QCOMPARE(t.fieldByName("Date").asDate(), stored);
        return;
    }
    QCOMPARE(t.state(), Dataset::State::Edit);
    QTest::keyClick(e, Qt::Key_Escape);
    t.post();
    QCOMPARE(t.fieldByName("Date").asDate(), old);
    QCOMPARE(e->displayText(), old.toString("dd.MM.yyyy"));
}

void TestDBEdit::untypedDateBeyondTheMaskStays_data() {
    QTest::addColumn<bool>("escape"); // Escape pressed; otherwise the edit is left by Tab
    QTest::newRow("Escape") << true;
    QTest::newRow("left") << false;
}

// Backspace at the first place opens the date to the mask but types nothing: Escape, or leaving the
// edit, shows the stored date in full again, and the record is not touched.
void TestDBEdit::untypedDateBeyondTheMaskStays() {
    QFETCH(bool, escape);
    const QDate old(1999, 5, 3);
    storeDate(old);
    DBEdit* e = edit("Date");
    DBEdit* other = edit("Nom");
    other->move(10, 50);
    typeInto(e, "");
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->displayText(), QStringLiteral("03.05.20__"));
    QTest::keyClick(e, escape ? Qt::Key_Escape : Qt::Key_Tab);
    if (!escape) QTRY_COMPARE(window->focusWidget(), other);
    QCOMPARE(e->displayText(), QStringLiteral("03.05.1999"));
    Table& t = fx->dm->Table3;
    QCOMPARE(t.state(), Dataset::State::Browse);
    QCOMPARE(t.fieldByName("Date").asDate(), old);
}

void TestDBEdit::maximumLength_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("size");
    QTest::newRow("Nom") << "Nom" << 15;
    QTest::newRow("Isp") << "Isp" << 25;
    QTest::newRow("Punkt") << "Punkt" << 10;
}

void TestDBEdit::maximumLength() {
    QFETCH(QString, field);
    QFETCH(int, size);
    DBEdit* e = edit(field);
    QCOMPARE(e->maxLength(), size);
    e->selectAll();
    typeInto(e, "");
    e->selectAll();
    typeText(e, QString(40, u'ж'));
    QCOMPARE(e->text().size(), size);
    fx->dm->Table3.post();
    QCOMPARE(fx->dm->Table3.fieldByName(field).asString(), QString(size, u'ж'));
}

void TestDBEdit::typingPutsTheDatasetIntoEdit_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("emptyTable");
    for (bool empty : {false, true})
        for (const char* kind : {"edit", "paste", "memo", "rich", "combo pick", "combo typed", "lookup"})
            QTest::addRow("%s%s", kind, empty ? ", empty table" : "") << kind << empty;
}

// Every kind of bound control starts the edit by itself; on an empty table that inserts. Nothing is
// stored until something posts.
void TestDBEdit::typingPutsTheDatasetIntoEdit() {
    QFETCH(QString, kind);
    QFETCH(bool, emptyTable);
    Table& t = fx->dm->Table2; // the letters journal, empty
    if (!emptyTable) {
        UiFixture::add(t, {{"Nom", "7"}, {"Fabula", "старый"}, {"Arh", "01.04"}, {"Isp", "Петров"}});
        t.first();
    }
    UiFixture::add(fx->dm->Table4, {{"Fio", "Петров"}});
    UiFixture::add(fx->dm->Table4, {{"Fio", "Сидоров"}});
    QCOMPARE(t.state(), Dataset::State::Browse);
    DataSource* ds = &fx->dm->DataSource2;
    QWidget* target = nullptr;
    if (kind == "edit" || kind == "paste") {
        auto* e = new DBEdit(window.get());
        e->bind(ds, "Nom");
        target = e;
    } else if (kind == "memo") {
        auto* m = new DBMemo(window.get());
        m->bind(ds, "Fabula");
        target = m;
    } else if (kind == "rich") {
        auto* r = new DBRichEdit(window.get());
        r->bind(ds, "Fabula");
        target = r;
    } else if (kind.startsWith("combo")) {
        auto* c = new DBComboBox(window.get());
        c->setItems({"01.04", "01.05"});
        c->bind(ds, "Arh");
        target = c;
    } else {
        auto* l = new DBLookupComboBox(window.get());
        l->setList(&fx->dm->DataSource4, "Fio", "Fio");
        l->bind(ds, "Isp");
        target = l;
    }
    target->setGeometry(10, 10, 200, 60);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    target->setFocus();
    QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    if (kind == "paste") {
        QApplication::clipboard()->setText("55");
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else if (kind == "combo pick") {
        auto* c = static_cast<DBComboBox*>(target);
        c->showPopup();
        QTRY_VERIFY(c->view()->isVisible());
        QTest::keyClick(c->view(), Qt::Key_Down);
        QTest::keyClick(c->view(), Qt::Key_Return);
    } else if (kind == "lookup") {
        QTest::keyClick(target, Qt::Key_Down);
    } else {
        QTest::keyClicks(QApplication::focusWidget(), "55");
    }
    QCOMPARE(t.state(), emptyTable ? Dataset::State::Insert : Dataset::State::Edit);
    // Nothing is stored yet: a second copy of the program sees the table as it was.
    TDM other(fx->dir.path());
    QCOMPARE(other.Table2.recordCount(), emptyTable ? 0 : 1);
}

void TestDBEdit::settlingWritesTypedText_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("next") << "next";
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("post") << "post";
    QTest::newRow("insert") << "insert";
}

// A text typed and not yet left is stored by every operation that settles the pending edit.
void TestDBEdit::settlingWritesTypedText() {
    QFETCH(QString, operation);
    DBEdit* e = edit("Isp");
    typeInto(e, "");
    e->selectAll();
    typeText(e, "Кузнецов");
    Table& t = fx->dm->Table3;
    QVERIFY(t.fieldByName("Isp").asString() != "Кузнецов");
    if (operation == "next") t.next();
    if (operation == "refresh") t.refresh();
    if (operation == "post") t.post();
    if (operation == "insert") t.insert();
    TDM other(fx->dir.path());
    QVERIFY(other.Table3.locate("Nom", "1"));
    QCOMPARE(other.Table3.fieldByName("Isp").asString(), QStringLiteral("Кузнецов"));
    QVERIFY(!e->hasPendingText());
}

void TestDBEdit::movingRefreshesEveryControl() {
    DBEdit* nom = edit("Nom");
    DBEdit* date = edit("Date");
    auto* text = new DBText(window.get());
    text->bind(&fx->dm->DataSource3, "Isp");
    auto* memo = new DBMemo(window.get());
    memo->bind(&fx->dm->DataSource3, "Isp");
    QCOMPARE(nom->text(), QStringLiteral("1"));
    QCOMPARE(date->text(), QStringLiteral("01.02.2024"));
    QCOMPARE(text->text(), QStringLiteral("Петров"));
    fx->dm->Table3.next();
    QCOMPARE(nom->text(), QStringLiteral("2"));
    QCOMPARE(date->text(), QStringLiteral("03.04.2025"));
    QCOMPARE(text->text(), QStringLiteral("Сидоров"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Сидоров"));
    fx->dm->Table3.insert();
    QCOMPARE(nom->text(), QString());
    QCOMPARE(date->displayText(), QStringLiteral("__.__.20__"));
    QCOMPARE(text->text(), QString());
}

QTEST_MAIN(TestDBEdit)
#include "tst_dbedit.moc"
