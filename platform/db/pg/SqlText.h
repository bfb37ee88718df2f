#pragma once
// The stored query texts are written for the table files (SQLite's dialect); the server reads them after
// this translation: ?N and :name parameters become $N, numbered exactly as SQLite numbers them, and
// quoted names are folded to lower case, as the server's tables and columns are named; texts then order
// and compare as on the table files (SqlOrder.h).

#include <QString>
#include <QStringList>

namespace pg {

struct SqlText {
    QString text;
    // parameters[i] is the parameter $i+1 as SQLite names it: ":D", "?2", or empty for a bare "?".
    QStringList parameters;
};

SqlText fromSqlite(const QString& sql);

} // namespace pg
