#pragma once
// The control query dialog over the decree journal: all decrees under control (Query6 -> QR15) or those of
// one executor (Query7 -> QR16).

#include "ControlQueryDialog.h"

class TQR15;
class TQR16;

class TForm18 : public ControlQueryDialog {
    Q_OBJECT
public:
    TForm18(TDM& dm, const std::unique_ptr<TQR15>& QR15, const std::unique_ptr<TQR16>& QR16);

    QLabel* const Label5;
    SpeedButton* const SpeedButton2;

    void SpeedButton2Click();
};
