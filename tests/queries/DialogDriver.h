#pragma once
// Drives the control query dialogs from a test: the report preview a button opens (PreviewDriver.h); the
// next modal box, answered by a click on its button; typing of any alphabet.

#include "PreviewDriver.h"

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

struct BoxSeen {
    bool seen = false;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
// Arms a watcher that reads and closes the next message box; call before the action that opens it.
std::shared_ptr<BoxSeen> answerNextBox();

void typeText(QWidget* widget, const QString& text);
