// The application object: the full-stop rule, the error box reached through the handler helper, the
// start-up box, modal and modeless showing, and the click and exit events of edits.

#include "Application.h"
#include "DbError.h"
#include "Edit.h"
#include "ErrorText.h"
#include "Handler.h"
#include "MessageDialogs.h"
#include "UiError.h"
#include "UiFixture.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fullStop_data();
    void fullStop();
    void anErrorEndsTheHandlerAndReachesTheBox();
    void startupErrorBox();
    void modalDisablesEveryOtherWindow();
    void aVisibleWindowCannotBeModal();
    void modelessComesToTheFront();
    void yesNo_data();
    void yesNo();
    void editClickIsAMouseClick();

private:
    std::unique_ptr<Application> app;
    std::unique_ptr<QWidget> main;
};

void TestApplication::init() {
    app = std::make_unique<Application>();
    app->setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
    main = std::make_unique<QWidget>();
    main->resize(300, 200);
}

void TestApplication::cleanup() {
    main.reset();
    app.reset();
    QVERIFY(noWindowLeft());
}

void TestApplication::fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Table3: Dataset not in edit or insert mode"
                            << "Table3: Dataset not in edit or insert mode.";
    QTest::newRow("Cyrillic") << "Запись занята"
                              << "Запись занята.";
    QTest::newRow("digit") << "Ошибка 5"
                           << "Ошибка 5.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("question mark sorts after") << "Delete record?"
                                               << "Delete record?.";
    QTest::newRow("exclamation sorts before") << "Стоп!"
                                              << "Стоп!";
    QTest::newRow("closing parenthesis sorts before") << "(см. выше)"
                                                      << "(см. выше)";
    QTest::newRow("apostrophe sorts before") << "'31.02.2024' is not a valid date'"
                                             << "'31.02.2024' is not a valid date'";
    QTest::newRow("colon sorts after") << "Итого:"
                                       << "Итого:.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplication::fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ui::withFullStop(message), shown);
}

void TestApplication::anErrorEndsTheHandlerAndReachesTheBox() {
    auto* button = new QPushButton("Записать", main.get());
    QStringList steps;
    ui::on(button, &QPushButton::clicked, main.get(), [&] {
        steps << "first";
        throw DbError::forDataset("Table3", "Dataset not in edit or insert mode");
        steps << "second"; // never reached
    });
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    auto box = answerNextModal(QMessageBox::Ok);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(box->seen);
    QCOMPARE(box->caption, QStringLiteral("Делопроизводство Ворнеталь"));
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(box->text, QStringLiteral("Table3: Dataset not in edit or insert mode."));
    QCOMPARE(steps, QStringList{"first"});
    // The program goes on: the next click runs the handler again.
    auto again = answerNextModal(QMessageBox::Ok);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(again->seen);
    QCOMPARE(steps, QStringList({"first", "first"}));
}

void TestApplication::startupErrorBox() {
    auto box = answerNextModal(QMessageBox::Ok);
    int code = Application::showStartupError(DbError("Папка «/нет» не найдена"));
    QVERIFY(box->seen);
    QCOMPARE(code, 1);
    QCOMPARE(box->caption, QStringLiteral("Application Error"));
    QCOMPARE(box->icon, QMessageBox::Critical);
    QVERIFY2(box->text.contains(QStringLiteral("Папка «/нет» не найдена")), qPrintable(box->text));
}

void TestApplication::modalDisablesEveryOtherWindow() {
    QWidget other;
    other.resize(100, 100);
    QWidget dialog;
    dialog.resize(150, 80);
    main->show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    bool mainEnabled = true, otherEnabled = true, dialogShown = false;
    onNextModal([&](QWidget* modal) {
        dialogShown = modal == &dialog;
        mainEnabled = takesClicks(main.get());
        otherEnabled = takesClicks(&other);
        dialog.close();
    });
    bool returned = false;
    QTimer::singleShot(0, [&] {
        Application::showModal(&dialog);
        returned = true;
    });
    QTRY_VERIFY(returned); // the nested loop ends when the window closes
    QVERIFY(dialogShown);
    QVERIFY(!mainEnabled);
    QVERIFY(!otherEnabled);
    QVERIFY(takesClicks(main.get()));
    QVERIFY(takesClicks(&other));
}

void TestApplication::aVisibleWindowCannotBeModal() {
    QWidget list;
    list.resize(100, 100);
    Application::showModeless(&list);
    auto* item = new QPushButton("Организаций", main.get());
    ui::on(item, &QPushButton::clicked, main.get(), [&] { Application::showModal(&list); });
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    auto box = answerNextModal(QMessageBox::Ok);
    QTest::mouseClick(item, Qt::LeftButton);
    QTRY_VERIFY(box->seen);
    QCOMPARE(box->text, QStringLiteral("Cannot make a visible window modal."));
    QVERIFY(list.isVisible());
    QVERIFY(main->isEnabled());
    QCOMPARE(list.windowModality(), Qt::NonModal);
}

void TestApplication::modelessComesToTheFront() {
    QWidget about;
    about.resize(100, 100);
    main->show();
    Application::showModeless(&about);
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QVERIFY(main->isEnabled());
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    Application::showModeless(&about);
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QVERIFY(about.isVisible());
}

void TestApplication::yesNo_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << "yes" << true;
    QTest::newRow("No") << "no" << false;
    QTest::newRow("Enter takes the default, Yes") << "enter" << true;
    QTest::newRow("Escape answers No") << "escape" << false;
}

void TestApplication::yesNo() {
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        caption = box->windowTitle();
        icon = box->icon();
        if (answer == "yes") QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        if (answer == "no") QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        if (answer == "enter") QTest::keyClick(box, Qt::Key_Return);
        if (answer == "escape") QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(ui::askYesNo("Перенести номер?"), yes);
    QCOMPARE(icon, QMessageBox::Information);
    QVERIFY(!caption.isEmpty());
}

void TestApplication::editClickIsAMouseClick() {
    auto* first = new Edit(main.get());
    first->setGeometry(10, 10, 100, 21);
    auto* second = new Edit(main.get());
    second->setGeometry(10, 40, 100, 21);
    QSignalSpy clicks(second, &Edit::clicked);
    QSignalSpy exits(first, &Edit::exited);
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab); // arriving by Tab is no click
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(exits.size(), 1);
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    // Setting the text from code fires the change event as typing does.
    QSignalSpy changes(second, &QLineEdit::textChanged);
    second->setText("12");
    QCOMPARE(changes.size(), 1);
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
