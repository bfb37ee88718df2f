#include "MessageDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

bool askYesNo(const QString& text, QWidget* parent) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text,
                    QMessageBox::Yes | QMessageBox::No, parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("YesNoBox"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool confirm(const QString& text, QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ConfirmBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

} // namespace ui
