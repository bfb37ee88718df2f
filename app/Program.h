#pragma once
// The whole program: every window, the data module and every report template, created once at start-up
// in a fixed order and kept until the end. Each is reached by its instance name (program.Form1,
// program.DM, program.QR5). Tests create and destroy the whole program around a folder of their own.

#include "Application.h"
#include "CopiesAtWork.h"
#include "TDM.h"
#include "TForm1.h"
#include "TForm10.h"
#include "TForm15.h"
#include "TForm16.h"
#include "TForm17.h"
#include "TForm18.h"
#include "TForm26.h"
#include "TForm27.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm6.h"
#include "TForm8.h"
#include "TQR10.h"
#include "TQR11.h"
#include "TQR12.h"
#include "TQR13.h"
#include "TQR14.h"
#include "TQR15.h"
#include "TQR16.h"
#include "TQR2.h"
#include "TQR4.h"
#include "TQR5.h"
#include "TQR6.h"
#include "TQR7.h"

#include <memory>

struct Program {
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    std::unique_ptr<Application> application;
    // In the order of creation; members are destroyed in the reverse order.
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TForm4> Form4;
    std::unique_ptr<copiesatwork::Announced> presence; // this copy in the folder's register, until DM is gone
    std::unique_ptr<TDM> DM;
    std::unique_ptr<TQR2> QR2;
    std::unique_ptr<TForm8> Form8;
    std::unique_ptr<TForm10> Form10;
    std::unique_ptr<TQR4> QR4;
    std::unique_ptr<TQR5> QR5;
    std::unique_ptr<TQR6> QR6;
    std::unique_ptr<TQR7> QR7;
    std::unique_ptr<TForm15> Form15;
    std::unique_ptr<TForm16> Form16;
    std::unique_ptr<TForm17> Form17;
    std::unique_ptr<TForm18> Form18;
    std::unique_ptr<TQR10> QR10;
    std::unique_ptr<TQR11> QR11;
    std::unique_ptr<TQR12> QR12;
    std::unique_ptr<TQR13> QR13;
    std::unique_ptr<TQR15> QR15;
    std::unique_ptr<TQR14> QR14;
    std::unique_ptr<TQR16> QR16;
    std::unique_ptr<TForm6> Form6;
    std::unique_ptr<TForm26> Form26;
    std::unique_ptr<TForm27> Form27;
};

namespace program {

inline const QString title = QStringLiteral("Делопроизводство Ворнеталь");

// Start-up steps 2 and 3 over a database folder: the title, then the 25 instances in their order, then
// the hooks between them (Wiring.h). Throws
// when one cannot be created (in practice: a table of the folder cannot be opened); what was made is
// destroyed again.
std::unique_ptr<Program> create(const QString& folder);
// The whole start-up after the Qt application exists: create, then run the loop, which shows the main
// window, until the main window is closed. A failed creation shows the start-up error box, no window,
// and returns 1.
int run(const QString& folder);

} // namespace program
