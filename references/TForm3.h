#pragma once
// The executors list "Исполнители". Made before the data module and bound to it once it exists.

#include "ReferenceListWindow.h"

class TDM;

class TForm3 : public ReferenceListWindow {
    Q_OBJECT
public:
    // Centred over the main window when shown.
    explicit TForm3(QWidget* mainWindow);
    void bindData(TDM& dm);
};
