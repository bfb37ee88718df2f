#pragma once
// The control query dialog over the administration documents journal "J1.DB": all documents under control
// (Query1 -> QR10) or those of one executor (Query2 -> QR11). No command of the program opens it.

#include "ControlQueryDialog.h"

class TQR10;
class TQR11;

class TForm16 : public ControlQueryDialog {
    Q_OBJECT
public:
    TForm16(TDM& dm, const std::unique_ptr<TQR10>& QR10, const std::unique_ptr<TQR11>& QR11);

    QLabel* const Label5;
    SpeedButton* const SpeedButton2;

    void SpeedButton2Click();
};
