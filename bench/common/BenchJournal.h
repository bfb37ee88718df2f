#pragma once
// Database folders with a decree journal of a given size, made by the benchmarks themselves and kept in
// the temporary folder between runs (made again when a run finds them incomplete).

#include <QByteArray>
#include <QDate>
#include <QString>

struct sqlite3;

namespace benchjournal {

// A folder of the program's tables whose decree journal holds `records` decrees, numbered 1.., each with a
// summary of its own. The last `lateControls` records have control dates in December 1999, all others
// from 2000 on: a control query of 1 January 2000 finds only rows that lie late in the table.
QString folder(int records);
inline constexpr int lateControls = 1000;
inline const QDate firstControlDay(2000, 1, 1);
// The summary of a record, as stored and as its plain text.
QByteArray summaryRtf(int record);
QString summaryText(int record);
// The letters journal of that folder holds as many letters, at most this many.
inline constexpr int lettersAtMost = 20000;
// The same tables on the database server that VEDOMIR_PG names (a libpq connection string, as ctest's
// pg_cluster fixture gives it): a folder whose server.conf names a database of its own there, filled by
// vedomir-base's copy of folder(records); kept between runs like the folder. Empty without VEDOMIR_PG.
QString serverFolder(int records);
// The same database reached through a link adding `roundTripMs` to each round trip (LatencyProxy).
QString serverFolder(int records, int roundTripMs);
// A table file of that folder opened bare, with the key collation, for baselines.
sqlite3* openRaw(const QString& folder, const char* file = "J3.db");

} // namespace benchjournal
