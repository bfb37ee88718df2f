#pragma once
// PENDING WINDOWS AND REPORT TEMPLATES. The instances of the start-up order whose windows and reports
// are built by later work: each is a plain, empty, named placeholder (a hidden window with its caption,
// or a named report object) so that start-up creates all of them in their place and the menu can show
// them. Each is replaced by the real class, under the same name, when its window or report is written.

#include <QObject>
#include <QWidget>

class PendingWindow : public QWidget {
    Q_OBJECT
public:
    PendingWindow(const QString& name, const QString& caption, QSize size);
};

class PendingReport : public QObject {
    Q_OBJECT
public:
    explicit PendingReport(const QString& name);
};

// Windows (pending).
struct TForm16 : PendingWindow {
    TForm16();
}; // control query dialog, administration documents journal
struct TForm17 : PendingWindow {
    TForm17();
}; // control query dialog, letters journal
struct TForm18 : PendingWindow {
    TForm18();
}; // control query dialog, decree journal
struct TForm6 : PendingWindow {
    TForm6();
}; // decree co-executor dialog "Добавление исполнителя"
struct TForm26 : PendingWindow {
    TForm26();
}; // letters co-executor dialog "Добавление исполнителя"
struct TForm27 : PendingWindow {
    TForm27();
}; // decree table window

// Report templates (pending).
struct TQR4 : PendingReport {
    TQR4()
        : PendingReport("QR4") {}
}; // letter control card
struct TQR5 : PendingReport {
    TQR5()
        : PendingReport("QR5") {}
}; // decree control card
struct TQR6 : PendingReport {
    TQR6()
        : PendingReport("QR6") {}
}; // letters journal register
struct TQR7 : PendingReport {
    TQR7()
        : PendingReport("QR7") {}
}; // decree journal register
struct TQR10 : PendingReport {
    TQR10()
        : PendingReport("QR10") {}
}; // control register, administration journal
struct TQR11 : PendingReport {
    TQR11()
        : PendingReport("QR11") {}
}; // the same, by executor
struct TQR13 : PendingReport {
    TQR13()
        : PendingReport("QR13") {}
}; // control register, letters journal
struct TQR14 : PendingReport {
    TQR14()
        : PendingReport("QR14") {}
}; // the same, by executor
struct TQR15 : PendingReport {
    TQR15()
        : PendingReport("QR15") {}
}; // control register, decree journal
struct TQR16 : PendingReport {
    TQR16()
        : PendingReport("QR16") {}
}; // the same, by executor
