#pragma once
// Why a connection to the database server was not made, told to the clerk and the administrator: the
// program's own sentence in Russian saying what happened and what to check (the server down or not
// listening, a host name not found, a refusal by pg_hba.conf, a password missing from the password file or
// the file not usable, a role not in the clerks' group, a database missing, TLS refused or a certificate
// missing), followed on lines of their own by libpq's or the server's words, cleaned of tabs, of the
// server's location lines and of repeated lines.

#include "PgError.h"

namespace pg {

// `conn` is the failed connection, made with PQERRORS_VERBOSE so that the server's SQLSTATE stands in
// its words whatever the language of its messages.
ServerError connectFailure(pg_conn* conn);

// The message for a role that is not in the database's group of clerks, the same when the server refuses
// it the connection and when it is refused the tables.
QString outsiderMessage(const QString& role, const QString& database, const QString& server);
// The group role of a database's clerks: the database's name followed by "_clerks".
QString clerksOf(const QString& database);

} // namespace pg
