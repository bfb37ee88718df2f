#pragma once
// A main window in miniature for the journal pages: a tab control with TabSheet3 and TabSheet2 whose
// pages are 784 x 378 pixels (the client area the pages are laid out for), both pages built over a fresh
// database folder, and the window shown and active so that focus and clicks behave as on a desktop.

#include "Application.h"
#include "JournalPages.h"
#include "PageControl.h"
#include "TDM.h"

#include <QTemporaryDir>
#include <memory>

struct JournalFixture {
    // `demo`: the folder filled with the demonstration records instead of empty tables.
    explicit JournalFixture(bool demo = false);
    ~JournalFixture();

    // Shows the window, waits until it is active; false when it never became active.
    bool show();

    QTemporaryDir dir;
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
};
