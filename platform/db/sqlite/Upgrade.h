#pragma once
// Bringing the table files of a database folder to the current layout.
//
// Every table file carries the number of its layout (the engine's user_version). The current layout is
// the table definitions as they are now plus the numbered steps that led there; a definition's `layout`
// is the number of the last step. The program opens only files of exactly that layout; an older folder
// is brought up to date by the upgrade alone, which rebuilds each table file whose layout is older, or
// whose fields, key columns or indexes differ from its definition, from that definition: the records
// with their row ids and every declared field keep their values, new fields start empty, the indexes
// are made afresh, the record-number sequence never goes back.
//
// Changing the layout (a field, an index, a key, the data itself):
//  1. change the table's definition (data/Tables.cpp);
//  2. add a step at the end of the program's list (data/LayoutSteps.cpp): the next number and one line
//     saying what changes; when the data must change, not only its place (a field renamed, values
//     rewritten), give the SQL that does it on the old table, under the table file's name, run before
//     the rebuild;
//  3. nothing else: new folders are made at the new layout, the program refuses an older folder with a
//     message naming `vedomir-base upgrade`, and the upgrade does the rest. A test that makes a folder
//     of the previous layout and upgrades it (tests/db/tst_upgrade.cpp) shows the step.
// A field that the old table holds and no definition declares stops the upgrade (nothing is dropped
// silently): a step that removes a field drops it in its SQL.

#include "TableDef.h"

#include <QMap>
#include <functional>

struct LayoutStep {
    int version;                    // the layout this step leads to: 2 for the first step, then one more each
    QString what;                   // one line for the administrator
    QMap<QString, QStringList> sql; // by table file name: statements on the old table, before its rebuild
};

namespace upgrade {

// While an upgrade works, and after one was interrupted, the folder holds this folder with a copy of
// every table file it changes; the program does not open such a folder.
inline constexpr const char* copyFolder = "vedomir-upgrade-copy";
bool unfinished(const QString& folder);

struct TableResult {
    QString fileName;
    int from = 0; // the layout found
    int to = 0;
    bool rebuilt = false; // false: it was already current
};

struct Result {
    bool restored = false; // an interrupted upgrade was undone first
    QList<TableResult> tables;
};

// Takes the exclusive maintenance lock of every table (refused while any copy has one open), undoes an
// interrupted upgrade, then rebuilds what is not current. A folder whose tables live on a server is
// upgraded there, in one transaction (PgUpgrade.h). Throws DbError; on any failure the folder is
// left as it was. `afterTable` is called after each table file has been rebuilt.
Result run(const QString& folder, const QList<TableDef>& tables, const QList<LayoutStep>& steps,
           const std::function<void(const QString& fileName)>& afterTable = {});

} // namespace upgrade
