#pragma once
// How a copy of the program finds the database server: the file server.conf in the database folder holds
// one libpq connection string (host, port, database, role, SSL mode) or "service=NAME" for the system's
// service file. A password is never kept there: it comes from libpq's password file or the system.

#include <QString>
#include <optional>

namespace pg {

inline constexpr const char* serverConfName = "server.conf";

// The connection string of the folder's server.conf, or nothing when the folder has none (its tables are
// then the folder's own files). Lines starting with '#' and blank lines are skipped. Throws DbError in
// Russian when the file cannot be read, is empty, does not parse, holds more than one string, or holds a
// password.
std::optional<QString> readServerConf(const QString& folder);

// The same checks on a connection string already read.
QString checkedConnectionString(const QString& text, const QString& filePath);

} // namespace pg
