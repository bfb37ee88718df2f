#pragma once
// A first look at the program: a new folder filled with a few dozen plausible records in every table.

#include <QDate>
#include <QString>

namespace demodata {

// Creates the folder's tables and fills them; the dates lie around `today`, some control dates overdue.
void fill(const QString& folder, const QDate& today);

} // namespace demodata
