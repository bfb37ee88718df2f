#pragma once
// The co-executor dialog of the decree journal, opened by "Добавить исполнителя" of the decree page.

#include "CoExecutorDialog.h"

class TForm6 : public CoExecutorDialog {
    Q_OBJECT
public:
    explicit TForm6(TDM& dm);
};
