#include "LayoutSteps.h"

namespace tables {

QList<LayoutStep> layoutSteps() {
    // Layout 1 is the first one: the tables as data/Tables.cpp first defined them. Add each change below
    // with the next number.
    return {
        {2,
         QStringLiteral("J1, J2, J3: indexes by control date and by executor with control date, for the "
                        "control queries"),
         {}},
    };
}

int layoutVersion() {
    const QList<LayoutStep> steps = layoutSteps();
    return steps.isEmpty() ? 1 : steps.last().version;
}

} // namespace tables
