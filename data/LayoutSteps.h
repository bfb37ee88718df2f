#pragma once
// The numbered changes of the table layout since the first one; how to add one is told in Upgrade.h.

#include "Upgrade.h"

namespace tables {

QList<LayoutStep> layoutSteps();
int layoutVersion(); // the current layout: the last step's number, 1 before any step

} // namespace tables
