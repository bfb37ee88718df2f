#pragma once
// The document types list "Тип документа".

#include "ReferenceListWindow.h"

class TDM;

class TForm10 : public ReferenceListWindow {
    Q_OBJECT
public:
    // Centred on the screen.
    explicit TForm10(TDM& dm);
};
