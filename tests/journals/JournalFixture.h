#pragma once
// A main window in miniature for the journal pages: a tab control with TabSheet3 and TabSheet2 whose
// pages are 784 x 378 pixels (the client area the pages are laid out for), both pages built over a fresh
// database folder, and the window shown and active so that focus and clicks behave as on a desktop.

#include "Application.h"
#include "JournalPages.h"
#include "PageControl.h"
#include "TDM.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

struct JournalFixture {
    // `demo`: the folder filled with the demonstration records instead of empty tables. `engine`: "files",
    // or "server" for the tables on the tests' database server (not ready when the test was given none).
    explicit JournalFixture(bool demo = false, const QString& engine = QStringLiteral("files"));
    ~JournalFixture();

    // Shows the window, waits until it is active; false when it never became active.
    bool show();
    // The pages' "Добавить исполнителя" and "Таблица" show these windows modeless, as in the program.
    void openWindows(QWidget& Form6, QWidget& Form26, QWidget& Form27);

    QTemporaryDir dir;
    bool ready = true;
    std::unique_ptr<Application> application;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<QWidget> window;
    PageControl* PageControl1 = nullptr;
    TabSheet* TabSheet3 = nullptr;
    TabSheet* TabSheet2 = nullptr;
    TDecreePage* decree = nullptr;
    TLettersPage* letters = nullptr;

    // Stores a record of `table` with the given field texts.
    static void add(Table& table, const QList<QPair<QString, QString>>& fields);
    // The number of stored records, read afresh from the table's file.
    qint64 stored(const Table& table);
    // A field of the stored record numbered `nom`, read afresh; null when there is no such record.
    QString storedField(const Table& table, const QString& nom, const QString& field);
    // Records numbered 1, 2 and 3 (administration numbers a1, a2, a3) in both journals, each journal on
    // the second.
    void addThreeEach();

    TabSheet* sheet(const struct PageDrive& page) const;
    Table& journal(const PageDrive& page) const;
    QWidget* control(const PageDrive& page, const QString& name) const;
    // A real mouse click on a control of the page, which must exist.
    void click(const PageDrive& page, const QString& name) const;
    // Clicks into an edit, selects its text and types over it.
    void typeInto(const PageDrive& page, const QString& name, const QString& text) const;
};

// The fixture of the case's engine (its "engine" column); a server case is skipped when the test was given
// no server.
#define ENGINE_JOURNAL_FIXTURE(fx)                                                                           \
    QFETCH(QString, engine);                                                                                 \
    JournalFixture fx(false, engine);                                                                        \
    if (!(fx).ready) QSKIP(NO_PG_SERVER)

// While it lives, answers every modal box that comes up by a click on its `button` (NoButton: by the
// Escape key), and keeps what each box showed.
class ModalWatch {
public:
    struct Box {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
    };
    explicit ModalWatch(QMessageBox::StandardButton button);
    ~ModalWatch();
    QList<Box> boxes;

private:
    QTimer timer_;
};

// The names of one page's controls that the tests drive, so that one test runs on either page.
struct PageDrive {
    QString sheet;
    QString table;
    QString newButton, editButton, saveButton, refreshButton, deleteButton, leftButton, rightButton;
    QString dateEdit, controlEdit, numberEdit, adminNumberEdit;
    static PageDrive decree();
    static PageDrive letters();
};
