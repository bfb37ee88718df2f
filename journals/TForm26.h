#pragma once
// The co-executor dialog of the letters journal, opened by "Добавить исполнителя" of the letters page.

#include "CoExecutorDialog.h"

class TForm26 : public CoExecutorDialog {
    Q_OBJECT
public:
    explicit TForm26(TDM& dm);
};
