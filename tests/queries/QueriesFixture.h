#pragma once
// What the control query tests share: a fresh database folder with its data module, the three dialogs
// and six registers created in the program's order (dialogs before registers), journal records put in
// directly, and the readers of what a register printed.

#include "Application.h"
#include "Page.h"
#include "TDM.h"
#include "TForm16.h"
#include "TForm17.h"
#include "TForm18.h"
#include "TQR10.h"
#include "TQR11.h"
#include "TQR13.h"
#include "TQR14.h"
#include "TQR15.h"
#include "TQR16.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

struct QueriesFixture {
    // Without the administration documents journal file when `adminJournal` is false.
    explicit QueriesFixture(bool adminJournal = true);
    ~QueriesFixture();

    QTemporaryDir dir;
    std::unique_ptr<Application> application;
    std::unique_ptr<TDM> DM;
    // The administration documents journal, which the program only reads, written here as a table.
    std::unique_ptr<Table> J1;
    // The letters journal with the four fields its table dataset leaves out, which only the queries read.
    std::unique_ptr<Table> J2;
    std::unique_ptr<TForm16> Form16;
    std::unique_ptr<TForm17> Form17;
    std::unique_ptr<TForm18> Form18;
    std::unique_ptr<TQR10> QR10;
    std::unique_ptr<TQR11> QR11;
    std::unique_ptr<TQR13> QR13;
    std::unique_ptr<TQR15> QR15;
    std::unique_ptr<TQR14> QR14;
    std::unique_ptr<TQR16> QR16;

    // The journal of a table file name to write to: "J1.DB", "J2.db" (every field) or "J3.db".
    Table& journal(const QString& file);
    // Stores a record of `table` with the given field texts (dates as typed: dd.MM.yyyy).
    static void add(Table& table, const QList<QPair<QString, QString>>& fields);
    // The executors list, in this order.
    void addExecutors(const QStringList& names);
};

QString dateText(const QDate& d); // as typed and as printed: dd.MM.yyyy

// The texts a page's text lines show at a distance from the sheet's left edge, top to bottom, below the
// band that ends `belowMm` from the sheet's top.
QStringList column(const report::Page& page, double leftMm, double belowMm);
