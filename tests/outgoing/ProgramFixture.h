#pragma once
// The whole program over a database folder of its own, for the outgoing page and the number transfer:
// the folder filled before start-up, the main window shown and active so that focus and clicks behave
// as on a desktop, and the few drives and readers the tests share.

#include "NumberTransfer.h"
#include "Program.h"
#include "TOutgoingPage.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

struct ProgramFixture {
    QTemporaryDir dir;
    std::unique_ptr<Program> p;
    TOutgoingPage* page = nullptr;
    NumberTransfer* transfer = nullptr;

    // Fills a fresh folder through `fill` (a data module of its own, closed again), starts the program
    // over it and shows the main window; false when the window never became active.
    bool start(const std::function<void(TDM&)>& fill = {});
    void stop();

    // Stores a record of `table` with the given field texts.
    static void add(Table& table, const QList<QPair<QString, QString>>& fields);
    // The outgoing numbers "10", "12" and "9", each with its own date and executor.
    static void threeOutgoing(TDM& dm);
    // One record in each journal, numbered 1, with the "№ исх." given.
    static void oneEachJournal(TDM& dm, const QString& nomIsx = {});

    // A field of the stored record of `table` whose `keyField` is `key`, read afresh from its file;
    // null when there is no such record.
    QString stored(const Table& table, const QString& keyField, const QString& key, const QString& field);
    qint64 storedCount(const Table& table);

    // A real mouse click on a control of the main window, found by its name.
    QWidget* control(const QString& name) const;
    void click(const QString& name) const;
    void click(QWidget* w) const;
    // Clicks into an edit and types the text key by key.
    void typeInto(const QString& name, const QString& text) const;
    QString current(const Table& table, const QString& field) const;
};
