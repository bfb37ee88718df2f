#include "TForm26.h"

#include "TDM.h"

TForm26::TForm26(TDM& dm)
    : CoExecutorDialog(QStringLiteral("Form26"), dm, dm.DataSource2, {271, 151}, {572, 472}) {}
