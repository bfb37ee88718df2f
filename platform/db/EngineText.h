#pragma once
// The storage engine's errors told in Russian: what happened, for the clerk and the administrator. The
// engine's own words are kept only where they name a thing (a table, a field, a piece of SQL).

#include <QString>

namespace enginetext {

// `code` is the engine's extended result code, `english` its message.
QString russian(int code, const QString& english);

} // namespace enginetext
