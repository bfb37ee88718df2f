#include "MessageDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace ui {

void keepButtonCaptions(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Yes, "&Yes"},
                                                                            {QMessageBox::No, "&No"},
                                                                            {QMessageBox::Ok, "OK"},
                                                                            {QMessageBox::Cancel, "Cancel"}};
    for (const auto& [which, caption] : captions)
        if (QAbstractButton* button = box.button(which)) button->setText(QString::fromLatin1(caption));
}

bool askYesNo(const QString& text, QWidget* parent) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text,
                    QMessageBox::Yes | QMessageBox::No, parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("YesNoBox"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    keepButtonCaptions(box);
    return box.exec() == QMessageBox::Yes;
}

bool confirm(const QString& text, QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ConfirmBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    keepButtonCaptions(box);
    return box.exec() == QMessageBox::Ok;
}

} // namespace ui
