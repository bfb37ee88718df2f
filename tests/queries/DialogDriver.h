#pragma once
// Drives the control query dialogs from a test: the report preview a button opens, found and worked from
// its own event loop until a step says it is done (closed at the latest after 20 seconds, so that no test
// hangs); the next modal box, answered by a click on its button; typing of any alphabet.

#include "PreviewWindow.h"

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

report::PreviewWindow* openPreview();
void clickCommand(report::PreviewWindow* w, const char* command);
void whilePreviewing(std::function<bool(report::PreviewWindow*)> step);
// Ends every watcher still armed, so that none outlives its test.
void stopWatching();
// The run has ended once printing is offered.
bool runEnded(report::PreviewWindow* w);

struct BoxSeen {
    bool seen = false;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
// Arms a watcher that reads and closes the next message box; call before the action that opens it.
std::shared_ptr<BoxSeen> answerNextBox();

void typeText(QWidget* widget, const QString& text);
