#pragma once
// Table files are named with any letter case ("J2.db" and "J2.DB" are the same table): finding them.

#include <QString>

namespace paradox {

// The path of the file in `folder` whose name equals `name` without regard to case; empty when none.
// An exact match wins over others that differ only in case.
QString findFileNoCase(const QString& folder, const QString& name);

} // namespace paradox
