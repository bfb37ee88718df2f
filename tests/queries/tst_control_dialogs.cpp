// The three control query dialogs driven by real clicks: their controls as designed, the button for all
// records and the button by executor each running its query with today's date (and the chosen executor)
// and previewing its register, the enabled states they keep between openings, an error that stops the
// handler, a second press while the register is still being made, and the register printed to PDF.

#include "Application.h"
#include "CheckMark.h"
#include "DialogDriver.h"
#include "MachineTool.h"
#include "QueriesFixture.h"
#include "RegisterTables.h"
#include "Sqlite.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QRegularExpression>
#include <QtTest>
#include <sqlite3.h>

using namespace report;

namespace {

const QColor navy(0x00, 0x00, 0x80), maroon(0x80, 0x00, 0x00);

// The controls of the three dialogs, from their control table and their table of differences, written
// out by hand. No colour: the window text colour. Rows of the executor box: its drop-down list.
struct ControlCase {
    const char* dialog;
    const char* name;
    const char* kind;
    QRect geometry;
    const char* caption;
    QColor colour;
    bool enabled;
    int rows;
};
// clang-format off
const ControlCase controlRows[] = {
    {"Form18", "Label1",            "label",  {16, 16, 226, 16},  "Неисполненные (на контроле)", navy,     true,  0},
    {"Form18", "Label5",            "label",  {16, 48, 124, 16},  "По исполнителю",              navy,     true,  0},
    {"Form18", "SpeedButton1",      "button", {272, 16, 23, 22},  "",                            {},       true,  0},
    {"Form18", "SpeedButton2",      "button", {272, 48, 23, 22},  "",                            {},       false, 0},
    {"Form18", "DBLookupComboBox1", "lookup", {144, 48, 113, 21}, "",                            {},       true,  10},
    {"Form17", "Label1",            "label",  {16, 24, 120, 16},  "Неисполненные",               maroon,   true,  0},
    {"Form17", "Label3",            "label",  {16, 48, 124, 16},  "По исполнителю",              maroon,   true,  0},
    {"Form17", "SpeedButton1",      "button", {152, 16, 23, 22},  "",                            {},       true,  0},
    {"Form17", "SpeedButton3",      "button", {280, 48, 23, 22},  "",                            {},       false, 0},
    {"Form17", "DBLookupComboBox1", "lookup", {152, 48, 121, 21}, "",                            {},       true,  7},
    {"Form16", "Label1",            "label",  {16, 16, 226, 16},  "Неисполненные (на контроле)", {},       true,  0},
    {"Form16", "Label5",            "label",  {16, 48, 124, 16},  "По исполнителю",              {},       true,  0},
    {"Form16", "SpeedButton1",      "button", {272, 16, 23, 22},  "",                            {},       true,  0},
    {"Form16", "SpeedButton2",      "button", {272, 48, 23, 22},  "",                            {},       false, 0},
    {"Form16", "DBLookupComboBox1", "lookup", {144, 48, 113, 21}, "",                            {},       true,  10},
};
// clang-format on

// Each dialog with its journal, its two buttons and the registers they preview.
struct DialogCase {
    const char* name;
    const char* caption;
    QSize outer;
    const char* journal;
    const char* executorButton;
    const char* allRegister;
    const char* executorRegister;
};
const DialogCase dialogs[] = {
    {"Form18", "Запросы Совет и Глава города", {318, 117}, "J3.db", "SpeedButton2", "QR15", "QR16"},
    {"Form17", "Запросы по жалобам и письмам", {320, 115}, "J2.db", "SpeedButton3", "QR13", "QR14"},
    {"Form16", "Запросы . Документы Администрации", {312, 119}, "J1.DB", "SpeedButton2", "QR10", "QR11"},
};

const DialogCase& dialogCase(const QString& name) {
    for (const DialogCase& d : dialogs)
        if (name == d.name) return d;
    return dialogs[0];
}

// What a preview showed: the numbers of the rows and every text of page 1, and the number of pages.
struct Shown {
    bool opened = false;
    QString templateName;
    QStringList numbers;
    QStringList texts;
    int pages = 0;
};

// Arms the reading of the next preview; it is closed once read.
std::shared_ptr<Shown> readNextPreview() {
    auto shown = std::make_shared<Shown>();
    whilePreviewing([shown](PreviewWindow* w) {
        if (!runEnded(w)) return false;
        shown->opened = true;
        shown->templateName = w->reportTemplate().objectName();
        shown->pages = w->pages().pageCount();
        const RegisterTable& table = registerTable(shown->templateName.toLatin1().constData());
        for (int i = 0; i < shown->pages; ++i) {
            const PagePtr page = w->pages().page(i);
            shown->numbers += column(*page, 10.0, i == 0 ? 10.0 + table.titleHeight : 10.0);
            if (i == 0)
                for (const PageOp& op : page->ops)
                    if (op.kind == OpKind::Text) shown->texts << op.text;
        }
        w->close();
        return true;
    });
    return shown;
}

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

} // namespace

class TestControlDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<QueriesFixture> fx;
    QDate today;

    ControlQueryDialog* dialog(const QString& name) {
        if (name == "Form16") return fx->Form16.get();
        if (name == "Form17") return fx->Form17.get();
        return fx->Form18.get();
    }
    SpeedButton* button(const QString& dialogName, const QString& name) {
        return dialog(dialogName)->findChild<SpeedButton*>(name);
    }
    void show(QWidget* w) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Records of a journal: number, executor, control date as typed (empty: none typed).
    void addRecords(const QString& journal, const QList<QStringList>& records) {
        for (const QStringList& r : records) {
            QList<QPair<QString, QString>> fields{
                {"Nom", r[0]}, {"Date", dateText(today.addDays(-40))}, {"Isp", r[1]}};
            if (!r[2].isNull()) fields << qMakePair(QStringLiteral("Control"), r[2]);
            fx->add(fx->journal(journal), fields);
        }
    }

private slots:
    void init() {
        today = QDate::currentDate();
        fx = std::make_unique<QueriesFixture>();
        fx->addExecutors({"Алексеев", "Д'Артаньян", "Иванов"});
    }
    void cleanup() {
        stopWatching();
        if (PreviewWindow* w = openPreview()) w->close();
        fx.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    void window_data() {
        QTest::addColumn<QString>("name");
        for (const DialogCase& d : dialogs)
            QTest::newRow(d.name) << QString(d.name);
    }
    void window() {
        QFETCH(QString, name);
        const DialogCase& d = dialogCase(name);
        ControlQueryDialog* w = dialog(name);
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), QString::fromUtf8(d.caption));
        QVERIFY(!w->isVisible());                    // created hidden
        QCOMPARE(w->size(), d.outer - QSize(8, 27)); // the classic frame: 4 px each side, 19 px title bar
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(w->font().pixelSize(), 11); // MS Sans Serif 8 pt
        // The executor box is the only control that takes the focus, so it has it when the dialog opens.
        show(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), w->DBLookupComboBox1);
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child != w->DBLookupComboBox1 && child->parentWidget() == w)
                QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(dialog(name)); // closing only hides it
    }

    void controls_data() {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(controlRows)); ++i)
            QTest::newRow(QByteArray(controlRows[i].dialog) + " " + controlRows[i].name) << i;
    }
    void controls() {
        QFETCH(int, row);
        const ControlCase& c = controlRows[row];
        QWidget* w = dialog(c.dialog)->findChild<QWidget*>(c.name);
        QVERIFY(w);
        QCOMPARE(w->isEnabled(), c.enabled);
        const QString kind = c.kind;
        if (kind == "label") {
            auto* label = qobject_cast<QLabel*>(w);
            QVERIFY(label);
            // Its place as designed; its size its caption's, whole, short of the controls to its right.
            QCOMPARE(label->pos(), c.geometry.topLeft());
            QCOMPARE(label->size(), label->sizeHint());
            for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != w)
                    QVERIFY2(!other->geometry().intersects(label->geometry()),
                             qPrintable(other->objectName()));
            QCOMPARE(label->text(), QString::fromUtf8(c.caption));
            QCOMPARE(label->font().pixelSize(), 13); // MS Sans Serif 10 pt, bold
            QVERIFY(label->font().bold());
            QCOMPARE(label->palette().color(QPalette::WindowText),
                     c.colour.isValid() ? c.colour : QApplication::palette().color(QPalette::WindowText));
        } else if (kind == "button") {
            QCOMPARE(w->geometry(), c.geometry);
            auto* b = qobject_cast<SpeedButton*>(w);
            QVERIFY(b);
            QVERIFY(b->text().isEmpty());
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            // The red check mark, grey while disabled.
            const QImage on = b->icon().pixmap({16, 16}, QIcon::Normal).toImage();
            const QImage off = b->icon().pixmap({16, 16}, QIcon::Disabled).toImage();
            const QImage bitmap = checkmark::bitmap();
            QCOMPARE(on.convertToFormat(QImage::Format_ARGB32), bitmap.copy(0, 0, 16, 16));
            QCOMPARE(off.convertToFormat(QImage::Format_ARGB32), bitmap.copy(16, 0, 16, 16));
        } else {
            QCOMPARE(w->geometry(), c.geometry);
            auto* box = qobject_cast<DBLookupComboBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->maxVisibleItems(), c.rows);
            QCOMPARE(box->shownText(), QString()); // starts without an executor
            QCOMPARE(box->count(), 0);
            box->showPopup(); // the executors list, by surname
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            box->hidePopup();
            QCOMPARE(items, QStringList({"Алексеев", "Д'Артаньян", "Иванов"}));
        }
    }

    // The members and handlers go by the dialogs' own names.
    void namedMembers() {
        QCOMPARE(fx->Form18->Label5, fx->Form18->findChild<QLabel*>("Label5"));
        QCOMPARE(fx->Form18->SpeedButton2, button("Form18", "SpeedButton2"));
        QCOMPARE(fx->Form17->Label3, fx->Form17->findChild<QLabel*>("Label3"));
        QCOMPARE(fx->Form17->SpeedButton3, button("Form17", "SpeedButton3"));
        QCOMPARE(fx->Form16->Label5, fx->Form16->findChild<QLabel*>("Label5"));
        QCOMPARE(fx->Form16->SpeedButton2, button("Form16", "SpeedButton2"));
    }

    void picture() {
        // One bitmap of 32 x 16 holding both images; its lower-left colour is transparent.
        const QImage b = checkmark::bitmap();
        QCOMPARE(b.size(), QSize(32, 16));
        QCOMPARE(qAlpha(b.pixel(0, 15)), 0);
        int red = 0, black = 0, greyRight = 0, redRight = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = b.pixel(x, y);
                const bool isRed = qAlpha(p) == 255 && p == qRgb(255, 0, 0);
                if (x < 16) {
                    red += isRed;
                    black += p == qRgb(0, 0, 0);
                } else {
                    redRight += isRed;
                    greyRight += p == qRgb(0x80, 0x80, 0x80);
                }
            }
        QVERIFY(red > 10 && black > 10);          // a red mark with a black edge
        QVERIFY(redRight == 0 && greyRight > 10); // the grey one
    }

    void allRecords_data() { window_data(); }
    // Today's date is bound: the records whose control date is today or earlier are listed, later ones and
    // records without a control date never.
    void allRecords() {
        QFETCH(QString, name);
        const DialogCase& d = dialogCase(name);
        addRecords(d.journal, {{"раньше", "Алексеев", dateText(today.addDays(-400))},
                               {"вчера", "Иванов", dateText(today.addDays(-1))},
                               {"сегодня", "Алексеев", dateText(today)},
                               {"завтра", "Иванов", dateText(today.addDays(1))},
                               {"без срока", "Иванов", QString()},
                               {"пустой срок", "Иванов", "  .  .20  "}});
        ControlQueryDialog* w = dialog(name);
        show(w);
        auto shown = readNextPreview();
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QVERIFY(shown->opened); // the click returned once the preview was closed
        QCOMPARE(shown->templateName, QString(d.allRegister));
        QCOMPARE(sorted(shown->numbers), sorted({"раньше", "вчера", "сегодня"}));
        QVERIFY(shown->texts.contains(dateText(today))); // the date of the run in the title
        QVERIFY(!w->SpeedButton1->isEnabled());

        // It stays disabled over closing and opening the dialog; a press then does nothing.
        w->close();
        show(w);
        QVERIFY(!w->SpeedButton1->isEnabled());
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(!openPreview());
        // A click on the first label enables it again.
        QTest::mouseClick(w->Label1, Qt::LeftButton);
        QVERIFY(w->SpeedButton1->isEnabled());
        auto again = readNextPreview();
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QVERIFY(again->opened);
        QCOMPARE(again->numbers.size(), 3);
        w->close();
    }

    void byExecutor_data() { window_data(); }
    // The executor chosen in the box is bound as the query's name, exactly as the list holds it (a quote
    // in the name included), with today's date.
    void byExecutor() {
        QFETCH(QString, name);
        const DialogCase& d = dialogCase(name);
        addRecords(d.journal, {{"1", "Д'Артаньян", dateText(today.addDays(-3))},
                               {"2", "Д'Артаньян", dateText(today)},
                               {"3", "Д'Артаньян", dateText(today.addDays(1))},
                               {"4", "Д'Артаньян", QString()},
                               {"5", "Иванов", dateText(today.addDays(-3))},
                               {"6", "д'артаньян", dateText(today.addDays(-3))},
                               {"7", "Алексеев", dateText(today)}});
        ControlQueryDialog* w = dialog(name);
        SpeedButton* b = button(name, d.executorButton);
        show(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(!b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton); // disabled until an executor is chosen
        QTest::qWait(50);
        QVERIFY(!openPreview());

        typeText(w->DBLookupComboBox1, "д"); // the first name beginning so
        QCOMPARE(w->DBLookupComboBox1->shownText(), QStringLiteral("Д'Артаньян"));
        QVERIFY(b->isEnabled());
        // The choice moves the executors list, which its own window shows.
        QCOMPARE(fx->DM->Table4.fieldByName("Fio").asString(), QStringLiteral("Д'Артаньян"));

        auto shown = readNextPreview();
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(shown->opened);
        QCOMPARE(shown->templateName, QString(d.executorRegister));
        QCOMPARE(sorted(shown->numbers), sorted({"1", "2"}));
        QVERIFY(shown->texts.contains(QStringLiteral("Д'Артаньян"))); // the executor in the title
        QVERIFY(!b->isEnabled());

        // Choosing the executor already shown enables the button again; the box kept its choice.
        w->close();
        show(w);
        QCOMPARE(w->DBLookupComboBox1->shownText(), QStringLiteral("Д'Артаньян"));
        w->DBLookupComboBox1->showPopup();
        QAbstractItemView* view = w->DBLookupComboBox1->view();
        QTRY_VERIFY(view->isVisible());
        const QModelIndex same = view->model()->index(1, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(same).center());
        QTRY_VERIFY(b->isEnabled());
        QCOMPARE(w->DBLookupComboBox1->shownText(), QStringLiteral("Д'Артаньян"));
        w->close();
    }

    void executorBoxTyping_data() { window_data(); }
    // Down in the empty box selects the first executor, wherever the executors list stands; typing the
    // executor shown again after the register selects it again and enables the button.
    void executorBoxTyping() {
        QFETCH(QString, name);
        const DialogCase& d = dialogCase(name);
        addRecords(d.journal, {{"1", "Иванов", dateText(today)}});
        ControlQueryDialog* w = dialog(name);
        SpeedButton* b = button(name, d.executorButton);
        fx->DM->Table4.last();
        show(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->DBLookupComboBox1, Qt::Key_Down);
        QCOMPARE(w->DBLookupComboBox1->shownText(), QStringLiteral("Алексеев"));
        QVERIFY(b->isEnabled());

        typeText(w->DBLookupComboBox1, "ив");
        QCOMPARE(w->DBLookupComboBox1->shownText(), QStringLiteral("Иванов"));
        auto shown = readNextPreview();
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(shown->opened);
        QVERIFY(!b->isEnabled());
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        typeText(w->DBLookupComboBox1, "ив");
        QCOMPARE(w->DBLookupComboBox1->shownText(), QStringLiteral("Иванов"));
        QVERIFY(b->isEnabled());
        w->close();
    }

    // Shown modally, as its menu item does, the dialog opens a preview that takes the clerk's keys: Escape
    // sent through the window system closes it.
    void previewFromTheModalDialogTakesKeys() {
        addRecords("J3.db", {{"1", "Иванов", dateText(today)}});
        bool closedByEscape = false, previewSeen = false;
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            previewSeen = true;
            QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            closedByEscape = !w->isVisible();
            if (!closedByEscape) w->close();
            return true;
        });
        QTimer::singleShot(0, fx->Form18.get(), [&] {
            QTest::mouseClick(fx->Form18->SpeedButton1, Qt::LeftButton);
            fx->Form18->close();
        });
        Application::showModal(fx->Form18.get());
        QVERIFY(previewSeen);
        QVERIFY(closedByEscape);
    }

    void queryStaysOpen() {
        addRecords("J3.db", {{"1", "Иванов", dateText(today)}});
        show(fx->Form18.get());
        auto shown = readNextPreview();
        QTest::mouseClick(fx->Form18->SpeedButton1, Qt::LeftButton);
        QVERIFY(shown->opened);
        // Open after its preview, on its last row, until the next run closes it.
        QVERIFY(fx->DM->Query6.active());
        QCOMPARE(fx->DM->Query6.fieldByName("Nom").asString(), QStringLiteral("1"));
        fx->Form18->close();
    }

    // With the administration documents journal missing, the error box tells so and the handler stops
    // before its button is disabled.
    void missingJournal() {
        fx = std::make_unique<QueriesFixture>(false);
        show(fx->Form16.get());
        auto box = answerNextBox();
        QTest::mouseClick(fx->Form16->SpeedButton1, Qt::LeftButton);
        QTRY_VERIFY(box->seen);
        QCOMPARE(box->caption, QStringLiteral("Делопроизводство Ворнеталь"));
        QCOMPARE(box->icon, QMessageBox::Critical);
        QVERIFY2(box->text.contains("J1.DB"), qPrintable(box->text));
        QVERIFY(!openPreview());
        QVERIFY(fx->Form16->SpeedButton1->isEnabled());
        fx->Form16->close();
    }

    void eachPressRunsItsQueryOnce_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byExecutor");
        for (const DialogCase& d : dialogs) {
            QTest::addRow("%s, all records", d.name) << d.name << false;
            QTest::addRow("%s, by executor", d.name) << d.name << true;
        }
    }
    // A press runs the query once: the register's first page, the rest of its pages and printing it from
    // the preview all read that one result. Counted by the engine: each time a statement starts.
    void eachPressRunsItsQueryOnce() {
        QFETCH(QString, name);
        QFETCH(bool, byExecutor);
        const DialogCase& d = dialogCase(name);
        QList<QStringList> records;
        for (int i = 0; i < 45; ++i)
            records << QStringList{QString::number(100 + i), "Иванов", dateText(today.addDays(-i))};
        addRecords(d.journal, records);
        ControlQueryDialog* w = dialog(name);
        show(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (byExecutor) typeText(w->DBLookupComboBox1, "И");
        SpeedButton* b = byExecutor ? button(name, d.executorButton) : w->SpeedButton1;
        QVERIFY(b->isEnabled());

        QStringList started;
        auto trace = [](unsigned, void* context, void* statement, void*) {
            *static_cast<QStringList*>(context)
                << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            return 0;
        };
        // The result is read on a reader connection of the database's: the one the press will take.
        Database& database = fx->DM->database;
        std::unique_ptr<Database> reader = database.takeReader();
        sqlite3* engine = reader->connection().handle();
        sqlite3_trace_v2(engine, SQLITE_TRACE_STMT, trace, &started);
        database.giveBack(std::move(reader));
        QString queryText, pdf = fx->dir.filePath("register.pdf");
        int pages = 0;
        whilePreviewing([&](PreviewWindow* preview) {
            if (!runEnded(preview)) return false;
            ReportTemplate& t = preview->reportTemplate();
            queryText = qobject_cast<Query*>(t.dataset)->sqlText();
            pages = preview->pages().pageCount();
            t.printChoices.outputFile = pdf;
            clickCommand(preview, "Print");
            preview->close();
            return true;
        });
        QTest::mouseClick(b, Qt::LeftButton);
        reader = database.takeReader();
        QCOMPARE(reader->connection().handle(), engine);
        sqlite3_trace_v2(engine, 0, nullptr, nullptr);
        database.giveBack(std::move(reader));
        QVERIFY(!queryText.isEmpty());
        QVERIFY(pages > 1); // the later pages read the same result
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(started.count(queryText.trimmed()), 1); // the engine keeps the text up to its end
        w->close();
    }

    // A second press while the register is still being made leaves the run alone: every row once.
    void pressDuringRun() {
        Table& j3 = fx->DM->Table3;
        for (int i = 0; i < 1500; ++i)
            fx->add(j3,
                    {{"Nom", QString::number(10000 + i)}, {"Isp", "Иванов"}, {"Control", dateText(today)}});
        show(fx->Form18.get());
        bool pressedDuringRun = false;
        QStringList numbers;
        whilePreviewing([&](PreviewWindow* w) {
            if (!runEnded(w)) {
                if (!pressedDuringRun) {
                    QTest::mouseClick(fx->Form18->SpeedButton1, Qt::LeftButton);
                    pressedDuringRun = true;
                }
                return false;
            }
            for (int i = 0; i < w->pages().pageCount(); ++i)
                numbers += column(*w->pages().page(i), 10.0, i == 0 ? 20.6 : 10.0);
            w->close();
            return true;
        });
        QTest::mouseClick(fx->Form18->SpeedButton1, Qt::LeftButton);
        QVERIFY2(pressedDuringRun, "the run ended before the second press");
        QCOMPARE(numbers.size(), 1500);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 1500);
        QVERIFY(!fx->Form18->SpeedButton1->isEnabled());
        fx->Form18->close();
    }

    // Printed from the preview to a PDF: the title and the rows land where the register puts them.
    void printedRegister() {
        if (!machinetool::installed("pdftotext")) QFAIL("pdftotext is missing (poppler-utils)");
        addRecords("J3.db",
                   {{"15", "Иванов", dateText(today.addDays(-2))}, {"16", "Алексеев", dateText(today)}});
        fx->DM->Table3.first();
        fx->DM->Table3.edit();
        fx->DM->Table3.fieldByName("Nom_a").setText("212-р");
        fx->DM->Table3.fieldByName("Fabula").setText(
            "Ремонт кровли здания администрации по улице Ленина, дом 5, и подвала под ним в течение лета");
        fx->DM->Table3.post();
        const QString pdf = fx->dir.filePath("QR15.pdf");
        fx->QR15->printChoices.outputFile = pdf;
        show(fx->Form18.get());
        whilePreviewing([](PreviewWindow* w) {
            if (!runEnded(w)) return false;
            clickCommand(w, "Print");
            w->close();
            return true;
        });
        QTest::mouseClick(fx->Form18->SpeedButton1, Qt::LeftButton);
        QVERIFY(QFile::exists(pdf));
        if (const QString keep = qEnvironmentVariable("VEDOMIR_TEST_OUTPUT"); !keep.isEmpty()) {
            QFile::remove(keep + "/QR15.pdf");
            QFile::copy(pdf, keep + "/QR15.pdf");
        }
        const QString html = machinetool::pdfText(pdf, {"-bbox"});
        static const QRegularExpression re(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        QHash<QString, QPointF> words; // first place of each word, millimetres
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (!words.contains(m.captured(5)))
                words.insert(m.captured(5),
                             QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * 25.4 / 72);
        }
        const auto near = [&](const QString& word, double x, double y) {
            const QPointF at = words.value(word, QPointF(-100, -100));
            return qAbs(at.x() - x) < 0.6 && at.y() > y - 0.5 && at.y() < y + 2.5;
        };
        QVERIFY2(near("Реестр", 37.5, 12.1), qPrintable(html.left(2000))); // 10 + 27.5, 10 + 2.1
        QVERIFY(near(dateText(today), 177.2, 10.0));
        QVERIFY(near("15", 10.0, 20.6)); // first row, below the 10.6 mm title
        QVERIFY(near("16", 10.0, 34.1)); // the next row, 13.5 mm lower
        QVERIFY(near("212-р", 43.9, 20.6));
        QVERIFY(near("Ремонт", 82.0, 20.6)); // the summary, as rich text at 72.0
        fx->Form18->close();
    }
};

QTEST_MAIN(TestControlDialogs)
#include "tst_control_dialogs.moc"
