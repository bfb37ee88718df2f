#pragma once
// One old table into one new table file: fields matched by name, values turned into ours, records the new
// table refuses listed with the reason, the autoincrement counter carried over. One transaction.

#include "Import.h"
#include "TableDef.h"

namespace paradox {
class ParadoxTable;
}

namespace import {

// Fills the empty table file `def` in `folder` from `source`; `tick` is called once a record.
void importTable(const TableDef& def, paradox::ParadoxTable& source, const QString& folder,
                 TableReport& report, const std::function<void()>& tick);

} // namespace import
