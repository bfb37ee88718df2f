#pragma once
// A stored text orders and compares texts as the table files do once on the server: a text under the key
// collation ("x COLLATE RU_KEY", the program's Russian order) becomes the key function's bytes
// (vedomir_sortkey(x)), and so does the operand it is compared with (=, <, <=, >, >=, <>, !=); each term
// of an ORDER BY puts NULL (a blank) where SQLite does, first ascending and last descending. An operand
// is a name (a.b), a parameter, a quoted text, a parenthesised expression or a call written name(...).
// A text under the key collation in BETWEEN, IN, LIKE, GLOB or after NOT is refused with DbError, as the
// key function could not keep its meaning there.

#include <QString>

namespace pg {

// `text` in the server's dialect (parameters $N), rewritten.
QString orderAsTheFiles(const QString& text);

} // namespace pg
