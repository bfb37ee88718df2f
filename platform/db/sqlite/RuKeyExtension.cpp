// The key collation as a loadable SQLite extension, so that the stock sqlite3 shell, DB Browser for
// SQLite and other tools can read, query and check the table files:
//   sqlite3 J3.db -cmd ".load /usr/lib/x86_64-linux-gnu/vedomir/vedomir_rukey"
// It registers through the routines the host hands over, whichever SQLite the host is built with.

#include "Collation.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" {

int sqlite3_vedomirrukey_init(sqlite3* db, char**, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(db, collation::name, SQLITE_UTF8, nullptr, collation::compareKeys,
                                       nullptr);
}

// The name a host tries when it is not told the entry point.
int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    return sqlite3_vedomirrukey_init(db, error, api);
}
}
