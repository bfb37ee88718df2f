#pragma once
// Bringing the office's old tables into a new database folder, complete or not at all: the eight tables
// are found by name in the old folder, read through the table reader, written into a temporary folder
// beside the target, and moved into place only when every table is done; into a folder whose server.conf
// names a database server, copied onto that server then, in one transaction. A damaged spot of an old
// table (a memo cut or pointing past its file, a wrong record count, a file cut short) costs that spot
// only, and the summary names every one.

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

// A memo or blob of an imported record that came across in part, or not at all.
struct MemoLoss {
    qint64 record;
    QString field;
    qint64 kept;   // bytes brought across; 0: the field is left blank
    qint64 length; // bytes the old record says it holds
    QString file;  // the damaged file
    QString what;
};

struct TableReport {
    QString fileName;          // ours: "J3.db"
    QString sourceName;        // as found in the old folder; empty when the old folder has no such table
    qint64 counted = 0;        // records the old table's header counts
    bool cut = false;          // the old file ends before its header's last block
    bool countDiffers = false; // its data blocks hold another number of records than its header counts
    QString memoName;          // the old table's memo file when it ends inside its last block
    qint64 memoSize = 0;
    int codePage = 0; // the old table's text was read in
    QString codePageWhy;
    QString textWarning; // when the text does not read as Russian: what it looks like and what reads it
    qint64 read = 0;
    qint64 imported = 0;
    QList<Refusal> refused;
    QList<Blanked> blanked;
    QList<MemoLoss> memoLosses;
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

// Whether everything came across: the exit status of the command.
enum class Completeness {
    Whole = 0,   // every record and value the old tables hold, nothing to look at
    LeftOut = 3, // a record not carried, a value left blank or cut, fewer records than a header counts
    Remarks = 4, // nothing left out, but the summary names something to check (a damaged spot that cost
                 // nothing, a code page not decided)
};
Completeness completeness(const QList<TableReport>& reports);

// The table of records read, imported and refused, with every refusal and its reason, every damaged spot
// and what was taken of it, and in its last line whether everything came across.
void printSummary(const QList<TableReport>& reports, QTextStream& out);

} // namespace import

// vedomir-base import [--codepage N] OLD_FOLDER [NEW_FOLDER]; returns the exit code.
int importCommand(const QStringList& args, QTextStream& out, QTextStream& err);
