#include "PendingWindows.h"

PendingWindow::PendingWindow(const QString& name, const QString& caption, QSize size)
    : QWidget(nullptr, Qt::Window) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(size);
}

TForm6::TForm6()
    : PendingWindow("Form6", QStringLiteral("Добавление исполнителя"), {400, 300}) {}
TForm26::TForm26()
    : PendingWindow("Form26", QStringLiteral("Добавление исполнителя"), {400, 300}) {}
TForm27::TForm27()
    : PendingWindow("Form27", QString(), {700, 400}) {}
