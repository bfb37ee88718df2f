#pragma once
// The key collation on the server: the function vedomir_sortkey(text) gives a text's collation::sortKey,
// byte for byte, so that a query ordering or comparing a text under the key collation (the stored
// text's COLLATE RU_KEY, rewritten by SqlText) orders as the table files do. Its table of weights is
// written out of collation::weight when the function is made, so it is the client's own; the server's
// locale and ICU play no part. NULL gives NULL, as a NULL compares on the table files.

#include <QString>

namespace pg {

class Connection;

namespace keyfunction {

inline constexpr const char* name = "vedomir_sortkey";

// CREATE OR REPLACE FUNCTION of the server's key function.
QString definition();
// Makes or remakes the function on the connection's database.
void install(Connection& connection);
// Whether the connection's database has the function as this program makes it.
bool current(Connection& connection);

} // namespace keyfunction
} // namespace pg
