#include "TForm6.h"

#include "TDM.h"

TForm6::TForm6(TDM& dm)
    : CoExecutorDialog(QStringLiteral("Form6"), dm, dm.DataSource3, {275, 151}, {569, 470}) {}
