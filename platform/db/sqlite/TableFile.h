#pragma once
// What a file in the database folder is, seen from its bytes, and the administrator's messages about
// table files: damaged, of another program, of another layout, locked. Opening, checking and upgrading
// a folder all speak with these words.

#include <QString>

namespace tablefile {

// The maintenance tool that upgrades, checks and copies a folder.
inline constexpr const char* tool = "vedomir-base";

enum class Kind {
    Ours,          // a table file of the program (its contents may still be damaged)
    Empty,         // no byte at all
    CutShort,      // shorter than its own header says
    HeaderDamaged, // a table of ours whose header was overwritten
    OtherDatabase, // a database file of another program
    Paradox,       // a Paradox table, as the office's old program kept them
    Foreign,       // anything else
};

// The path of a file in the folder, its name matched without regard to letter case; empty when none.
QString find(const QString& folder, const QString& fileName);

// `tableName` is the name the table has inside its file (the file name).
Kind inspect(const QString& path, const QString& tableName);

// `shown` is the file's path as the administrator sees it.
QString problem(Kind kind, const QString& shown); // for every kind but Ours
QString malformed(const QString& shown);          // the engine found the contents damaged
QString notThisTable(const QString& shown, const QString& tableName);
QString olderLayout(const QString& shown, int found, int current);
QString newerLayout(const QString& shown, int found, int current);
QString missingField(const QString& shown, const QString& field);
QString busy(const QString& shown);
QString inMaintenance(const QString& shown);
// An upgrade refused because a copy of the program has the table open.
QString openInACopy(const QString& shown);
// An upgrade stopped at a field of the table that no definition declares.
QString unknownField(const QString& shown, const QString& field);
QString upgradeUnfinished(const QString& folder);

enum class Right { Read, Write };
// Empty when this process has the right on the folder (`isFolder`) or the table file.
QString missingRight(const QString& path, bool isFolder, Right right);

} // namespace tablefile
