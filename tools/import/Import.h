#pragma once
// Bringing the office's old tables into a new database folder, complete or not at all: the eight tables
// are found by name in the old folder, read through the table reader, written into a temporary folder
// beside the target, and moved into place only when every table is done; into a folder whose server.conf
// names a database server, copied onto that server then, in one transaction.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

namespace import {

struct Refusal {
    qint64 record; // 1-based, in the order of the old table
    QString reason;
};

// A field of an imported record left blank, with the value the old table held there.
struct Blanked {
    qint64 record;
    QString field;
    QString value;
};

struct TableReport {
    QString fileName;   // ours: "J3.db"
    QString sourceName; // as found in the old folder; empty when the old folder has no such table
    qint64 counted = 0; // records the old table's header counts
    bool cut = false;   // the old file ends before its header's last block
    int codePage = 0;   // the old table's text was read in
    QString codePageWhy;
    QString textWarning; // when the text does not read as Russian: what it looks like and what reads it
    qint64 read = 0;
    qint64 imported = 0;
    QList<Refusal> refused;
    QList<Blanked> blanked;
    QStringList changed;    // records whose text was changed on the way (BulkLoad::changed)
    QStringList notCarried; // fields of the old table that our table does not have
    QStringList leftBlank;  // fields of ours the old table does not have
};

struct Options {
    QString from;     // the folder of old tables
    QString to;       // the new database folder; must not hold a base (nor its server any of the tables)
    int codePage = 0; // the old tables' code page, 0 to go by each table's header
};

// Records done of the total, called as the import goes.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Throws DbError or ParadoxError; then the target is as it was and no temporary folder is left.
QList<TableReport> importBase(const Options& options, const Progress& progress = {});

// The table of records read, imported and refused, with every refusal and its reason.
void printSummary(const QList<TableReport>& reports, QTextStream& out);

} // namespace import

// vedomir-base import [--codepage N] OLD_FOLDER [NEW_FOLDER]; returns the exit code.
int importCommand(const QStringList& args, QTextStream& out, QTextStream& err);
