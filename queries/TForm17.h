#pragma once
// The control query dialog over the letters journal: all letters under control (Query3 -> QR13) or those
// of one executor (Query5 -> QR14).

#include "ControlQueryDialog.h"

class TQR13;
class TQR14;

class TForm17 : public ControlQueryDialog {
    Q_OBJECT
public:
    TForm17(TDM& dm, const std::unique_ptr<TQR13>& QR13, const std::unique_ptr<TQR14>& QR14);

    QLabel* const Label3;
    SpeedButton* const SpeedButton3;

    void SpeedButton3Click();
};
