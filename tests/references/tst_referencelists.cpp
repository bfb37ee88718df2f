// The reference list windows over the data module's list datasets: editing in the grid or the card, and
// a change left unsaved when the window closes, saved by the next move of the list.

#include "Application.h"
#include "BaseFolder.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DBNavigator.h"
#include "Fonts.h"
#include "RecordGrid.h"
#include "TDM.h"
#include "TForm10.h"
#include "TForm15.h"
#include "TForm3.h"
#include "TForm4.h"

#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each key goes where the focus is when it is typed: the first into the grid opens its cell editor.
void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        QWidget* widget = target ? target : QApplication::focusWidget();
        auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

void add(Table& table, const QString& field, const QString& text) {
    table.insert();
    table.fieldByName(field).setText(text);
    table.post();
}

} // namespace

class tst_ReferenceLists : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Application> application;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<QWidget> mainWindow;

    QString storedValue(const Table& table, const QString& field, int position) {
        Table check(QStringLiteral("Check"), dm->database, table.definition());
        check.open();
        for (int i = 0; i < position; ++i)
            check.next();
        return check.fieldByName(field).asString();
    }

    // The list window numbered `window`, bound, and its list dataset.
    std::unique_ptr<ReferenceListWindow> listWindow(int window, Table*& list) {
        if (window == 10) {
            list = &dm->Table7;
            return std::make_unique<TForm10>(*dm);
        }
        if (window == 3) {
            auto f = std::make_unique<TForm3>(mainWindow.get());
            f->bindData(*dm);
            list = &dm->Table4;
            return f;
        }
        auto f = std::make_unique<TForm4>(mainWindow.get());
        f->bindData(*dm);
        list = &dm->Table5;
        return f;
    }

private slots:
    void init() {
        application = std::make_unique<Application>();
        ui::installFontSubstitutions();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        basefolder::create(dir.path());
        dm = std::make_unique<TDM>(dir.path());
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(100, 100, 792, 425);
    }
    void cleanup() {
        mainWindow.reset();
        dm.reset();
        application.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!w->isVisible());
    }

    // A name typed into the grid and left without post when the window closes stays pending, and the
    // next move of the list's dataset saves it.
    void changeSavedWhenListNextMoves_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("field");
        QTest::newRow("Form3 executors") << 3 << "Fio";
        QTest::newRow("Form4 curators") << 4 << "Fio_rez";
        QTest::newRow("Form10 document types") << 10 << "Nazv";
    }
    void changeSavedWhenListNextMoves() {
        QFETCH(int, window);
        QFETCH(QString, field);
        Table* list = nullptr;
        std::unique_ptr<ReferenceListWindow> w = listWindow(window, list);
        for (QString name : {"Арбузов", "Борисов", "Волков"})
            add(*list, field, name);
        list->first();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(w->DBNavigator1->buttons().size(), 6);

        QTableView* v = w->DBGrid1->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
        QCOMPARE(list->fieldByName(field).asString(), QStringLiteral("Борисов"));
        typeText(nullptr, QStringLiteral("Быков"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(list->fieldByName(field).asString(), QStringLiteral("Быков"));
        w->close();
        QCOMPARE(list->state(), Dataset::State::Edit);
        QCOMPARE(storedValue(*list, field, 1), QStringLiteral("Борисов"));
        list->next();
        QCOMPARE(storedValue(*list, field, 1), QStringLiteral("Быков"));
    }

    // The example of the executors list: the executor box of a journal moves the list to the executor
    // of another record, which saves the name changed in the closed window.
    void lookupBoxMoveSavesExecutorChange() {
        TForm3 Form3(mainWindow.get());
        Form3.bindData(*dm);
        for (QString name : {"Иванов", "Петров"})
            add(dm->Table4, "Fio", name);
        for (QString name : {"Иванов", "Петров"}) {
            dm->Table3.insert();
            dm->Table3.fieldByName("Nom").setText(name.left(1));
            dm->Table3.fieldByName("Isp").setText(name);
            dm->Table3.post();
        }
        dm->Table3.first();
        DBLookupComboBox box;
        box.bind(&dm->DataSource3, QStringLiteral("Isp"));
        box.setList(&dm->DataSource4, QStringLiteral("Fio"), QStringLiteral("Fio"));
        QCOMPARE(dm->Table4.fieldByName("Fio").asString(), QStringLiteral("Иванов"));

        Form3.show();
        QVERIFY(QTest::qWaitForWindowActive(&Form3));
        QTableView* v = Form3.DBGrid1->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
        typeText(nullptr, QStringLiteral("Иванова"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(dm->Table4.state(), Dataset::State::Edit);
        Form3.close();
        QCOMPARE(storedValue(dm->Table4, "Fio", 0), QStringLiteral("Иванов"));
        dm->Table3.next(); // the box moves the executors list to "Петров"
        QCOMPARE(dm->Table4.fieldByName("Fio").asString(), QStringLiteral("Петров"));
        QCOMPARE(storedValue(dm->Table4, "Fio", 0), QStringLiteral("Иванова"));
    }

    // The grid reads as many rows as its final size holds, once the window and the view have laid
    // themselves out.
    void gridShowsEveryRowThatFits_data() { changeSavedWhenListNextMoves_data(); }
    void gridShowsEveryRowThatFits() {
        QFETCH(int, window);
        QFETCH(QString, field);
        Table* list = nullptr;
        std::unique_ptr<ReferenceListWindow> w = listWindow(window, list);
        for (int i = 0; i < 12; ++i)
            add(*list, field, QStringLiteral("Имя %1").arg(i, 2, 10, QLatin1Char('0')));
        list->first();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTableView* v = w->DBGrid1->view();
        QCOMPARE(w->DBGrid1->rowCount(), v->viewport()->height() / v->rowHeight(0));
        w->close();
    }

    // Placement: the executors and curators lists centred over the main window when shown, the document
    // types list wider than its grid.
    void placementAndSideways() {
        TForm3 Form3(mainWindow.get());
        Form3.bindData(*dm);
        Form3.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form3));
        QPoint outerCentre = Form3.pos() + QPoint(233 / 2, 185 / 2);
        QVERIFY((outerCentre - mainWindow->frameGeometry().center()).manhattanLength() <= 2);
        Form3.close();

        TForm10 Form10(*dm);
        add(dm->Table7, "Nazv", "Постановление");
        Form10.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form10));
        QVERIFY(Form10.DBGrid1->view()->horizontalScrollBar()->maximum() > 0);
        Form10.close();
    }

    // The organisations card: typing puts the list into edit, the navigator's next saves and moves.
    void organisationsCard() {
        TForm15 Form15(*dm);
        for (QString name : {"Администрация", "Больница"})
            add(dm->Table8, "Naim", name);
        dm->Table8.first();
        Form15.show();
        QVERIFY(QTest::qWaitForWindowActive(&Form15));
        QCOMPARE(Form15.DBNavigator1->buttons().size(), 10);
        QCOMPARE(Form15.DBEdit1->text(), QStringLiteral("Администрация"));
        QTest::mouseClick(Form15.DBEdit3, Qt::LeftButton);
        typeText(Form15.DBEdit3, QStringLiteral("Орлов"));
        QCOMPARE(dm->Table8.state(), Dataset::State::Edit);
        QTest::mouseClick(Form15.DBNavigator1->button(DBNavigator::Button::Next), Qt::LeftButton);
        QCOMPARE(Form15.DBEdit1->text(), QStringLiteral("Больница"));
        QCOMPARE(storedValue(dm->Table8, "Ryk", 0), QStringLiteral("Орлов"));
        Form15.close();
    }
};

QTEST_MAIN(tst_ReferenceLists)
#include "tst_referencelists.moc"
