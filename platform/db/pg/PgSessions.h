#pragma once
// The sessions of copies working on the server's database: those holding a table's advisory lock (a copy
// with the base open shares it, a maintenance run of the base tool holds it alone), with their role,
// client address, start and application_name from pg_stat_activity. The server shows another role's
// address and start only to a role with pg_read_all_stats; the copy is listed without them then.

#include "CopiesAtWork.h"

namespace pg {

class Connection;

namespace sessions {

// Names the session for pg_stat_activity: "vedomir" for the program (libpq's fallback), the base tool's
// maintenance runs by their command ("vedomir-base upgrade").
void name(Connection& connection, const QString& program);

// Every other session of the database holding a table's lock, the earliest first.
QList<CopyAtWork> working(Connection& connection);

} // namespace sessions
} // namespace pg
