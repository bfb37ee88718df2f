#include "PendingWindows.h"

PendingWindow::PendingWindow(const QString& name, const QString& caption, QSize size)
    : QWidget(nullptr, Qt::Window) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(size);
}

PendingReport::PendingReport(const QString& name) {
    setObjectName(name);
}

TForm3::TForm3()
    : PendingWindow("Form3", QStringLiteral("Исполнители"), {300, 400}) {}
TForm4::TForm4()
    : PendingWindow("Form4", QStringLiteral("Кураторы"), {300, 400}) {}
TForm8::TForm8()
    : PendingWindow("Form8", QStringLiteral("О программе"), {320, 240}) {}
TForm10::TForm10()
    : PendingWindow("Form10", QStringLiteral("Тип документа"), {300, 400}) {}
TForm15::TForm15()
    : PendingWindow("Form15", QStringLiteral("Справочник организаций"), {600, 400}) {}
TForm16::TForm16()
    : PendingWindow("Form16", QString(), {300, 200}) {}
TForm17::TForm17()
    : PendingWindow("Form17", QString(), {300, 200}) {}
TForm18::TForm18()
    : PendingWindow("Form18", QString(), {300, 200}) {}
TForm6::TForm6()
    : PendingWindow("Form6", QStringLiteral("Добавление исполнителя"), {400, 300}) {}
TForm26::TForm26()
    : PendingWindow("Form26", QStringLiteral("Добавление исполнителя"), {400, 300}) {}
TForm27::TForm27()
    : PendingWindow("Form27", QString(), {700, 400}) {}
