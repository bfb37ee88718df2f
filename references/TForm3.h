#pragma once
// The executors list "Исполнители", the curators list "Кураторы" and the document types list "Тип
// документа". The first two are made before the data module and bound to it once it exists.

#include "ReferenceListWindow.h"

class TDM;

class TForm3 : public ReferenceListWindow {
    Q_OBJECT
public:
    // Centred over the main window when shown.
    explicit TForm3(QWidget* mainWindow);
    void bindData(TDM& dm);
};

class TForm4 : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* mainWindow);
    void bindData(TDM& dm);
};

class TForm10 : public ReferenceListWindow {
    Q_OBJECT
public:
    // Centred on the screen.
    explicit TForm10(TDM& dm);
};
