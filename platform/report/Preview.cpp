#include "Preview.h"

#include "Dataset.h"
#include "PreviewWindow.h"
#include "ReportRun.h"
#include "ReportTemplate.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>

namespace report {

namespace {
// The preview windows that are open, by template.
QHash<ReportTemplate*, QPointer<PreviewWindow>>& openWindows() {
    static QHash<ReportTemplate*, QPointer<PreviewWindow>> windows;
    return windows;
}
} // namespace

void previewReport(ReportTemplate& t) {
    QCoreApplication::processEvents();
    if (t.running()) return;
    // The run settles its dataset when it moves to the first record; settling here already reports a
    // refused save before any window comes up.
    if (t.dataset) t.dataset->settle();
    if (PreviewWindow* open = openWindows().value(&t)) {
        open->raise();
        open->activateWindow();
        return;
    }
    // A preview asked for from a modal window belongs to that window: otherwise the modal one would hold
    // back the clerk's keys and clicks from it.
    PreviewWindow window(t, QApplication::activeModalWidget());
    openWindows().insert(&t, &window);
    const auto unregister = qScopeGuard([&t] { openWindows().remove(&t); });

    window.showMaximizedOnScreen();
    RunOptions options;
    options.cancelled = [&] { return window.isClosed(); };
    const RunResult result = runReport(t, window, options);
    if (result == RunResult::Cancelled || window.isClosed()) {
        window.discardPages();
        return;
    }
    window.runEnded();
    QEventLoop loop;
    QObject::connect(&window, &PreviewWindow::closed, &loop, &QEventLoop::quit);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace report
