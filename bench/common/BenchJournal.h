#pragma once
// Database folders with a decree journal of a given size, made by the benchmarks themselves and kept in
// the temporary folder between runs (made again when a run finds them incomplete).

#include <QString>

struct sqlite3;

namespace benchjournal {

// A folder of the program's tables whose decree journal holds `records` decrees.
QString folder(int records);
// The decree journal file of that folder opened bare, with the key collation, for baselines.
sqlite3* openRaw(const QString& folder);

} // namespace benchjournal
