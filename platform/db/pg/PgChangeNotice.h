#pragma once
// How every copy of the program learns that another copy has changed a short reference list on the
// server: a trigger on each such table sends a notice on one channel, with the table's name, from the
// writing transaction itself, so that it comes to every listening copy when (and only when) the change is
// committed, whoever wrote it: a copy, the base tool, or the administrator by hand.

#include "TableDef.h"

#include <QList>
#include <QSet>
#include <QString>

namespace pg {

class Connection;

namespace changenotice {

inline constexpr const char* channel = "vedomir_changed";

// Makes or remakes the trigger function and the trigger of every kept table of the definitions.
void install(Connection& connection, const QList<TableDef>& defs);
// Listens on the channel, and returns the names of the tables reached by the connection (lower case, as
// the notices name them) that send the notices: one round trip.
QSet<QString> listen(Connection& connection);
// Whether the table sends the notices (a table made before them gets them from the upgrade).
bool notifies(Connection& connection, const TableDef& def);

} // namespace changenotice
} // namespace pg
