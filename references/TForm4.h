#pragma once
// The curators list "Кураторы". Made before the data module and bound to it once it exists.

#include "ReferenceListWindow.h"

class TDM;

class TForm4 : public ReferenceListWindow {
    Q_OBJECT
public:
    // Centred over the main window when shown.
    explicit TForm4(QWidget* mainWindow);
    void bindData(TDM& dm);
};
