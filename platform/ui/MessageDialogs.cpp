#include "MessageDialogs.h"

#include "FormStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace ui {

void dressBox(QMessageBox& box) {
    formstyle::setWindowFont(box);
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Yes, "&Yes"},
                                                                            {QMessageBox::No, "&No"},
                                                                            {QMessageBox::Ok, "OK"},
                                                                            {QMessageBox::Cancel, "Cancel"}};
    for (const auto& [which, caption] : captions)
        if (QAbstractButton* button = box.button(which)) button->setText(QString::fromLatin1(caption));
}

namespace {

// A box of two answers: `yes` is the default button, Escape gives `no`; true for `yes`.
bool ask(QMessageBox::Icon icon, const char* caption, const char* name, QMessageBox::StandardButton yes,
         QMessageBox::StandardButton no, const QString& text, QWidget* parent) {
    QMessageBox box(icon, QString::fromLatin1(caption), text, yes | no,
                    parent ? parent : QApplication::activeWindow());
    box.setObjectName(QString::fromLatin1(name));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    dressBox(box);
    return box.exec() == yes;
}

} // namespace

bool askYesNo(const QString& text, QWidget* parent) {
    return ask(QMessageBox::Information, "Information", "YesNoBox", QMessageBox::Yes, QMessageBox::No, text,
               parent);
}

bool confirm(const QString& text, QWidget* parent) {
    return ask(QMessageBox::Question, "Confirm", "ConfirmBox", QMessageBox::Ok, QMessageBox::Cancel, text,
               parent);
}

} // namespace ui
