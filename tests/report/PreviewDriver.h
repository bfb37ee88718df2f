#pragma once
// Drives the report preview from a test: finds the open window, clicks its commands, and runs a step
// from the preview's own event loop until the step says it is done (closing the window at the latest
// after 20 seconds, so that no test hangs).

#include "PreviewWindow.h"

#include <QStringList>
#include <functional>

report::PreviewWindow* openPreview();
void clickCommand(report::PreviewWindow* w, const char* command);
void whilePreviewing(std::function<bool(report::PreviewWindow*)> step);
// The run has ended once printing is offered.
bool runEnded(report::PreviewWindow* w);
// Answers every error box and information box of the program that comes up until stopWatching(), noting
// each as "caption: text".
void answerErrorBoxes(QStringList& seen);
// The parent of every watcher a test arms; stopWatching() ends those still armed, so none outlives its test.
QObject& watchers();
void stopWatching();
