#include "Application.h"

#include "ErrorText.h"
#include "KitStyle.h"
#include "Log.h"
#include "MessageDialogs.h"
#include "UiError.h"
#include "Waiting.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

Application* current = nullptr;

// Ends a nested loop when its window is hidden or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* window, QEventLoop& loop)
        : loop_(loop) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

void showBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    ui::keepButtonCaptions(box);
    box.exec();
}

} // namespace

Application::Application(QObject* parent)
    : QObject(parent) {
    setObjectName(QStringLiteral("Application"));
    current = this;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) ui::installKitStyle();
    // A save or a read that waits for another copy longer than a moment shows the wait cursor, until the
    // program is back in its event loop however the operation ended. A query's reader waits on a thread of
    // its own, unseen: the clerk waits only when a row they asked for is not read yet.
    waiting::setHook([] {
        if (QThread::currentThread() != qApp->thread()) return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, qApp, [] { QGuiApplication::restoreOverrideCursor(); });
    });
}

Application::~Application() {
    waiting::setHook({});
    if (current == this) current = nullptr;
}

Application* Application::instance() {
    return current;
}

QString Application::title() {
    return current ? current->title_ : QString();
}

void Application::setTitle(const QString& title) {
    title_ = title;
}

void Application::showError(const QString& message) {
    applog::write(QStringLiteral("Окно ошибки: ") + ui::withFullStop(message));
    showBox(QMessageBox::Critical, title(), ui::withFullStop(message));
}

void Application::showException(const std::exception& error) {
    showError(ui::errorMessage(error));
}

int Application::showStartupError(const std::exception& error) {
    const QString text =
        QStringLiteral("%1: %2").arg(ui::errorKind(error), ui::withFullStop(ui::errorMessage(error)));
    applog::write(QStringLiteral("Программа не запустилась: ") + text);
    showBox(QMessageBox::Critical, QStringLiteral("Application Error"), text);
    return 1;
}

void Application::showModal(QWidget* window) {
    if (window->isVisible()) throw UiError(QStringLiteral("Cannot make a visible window modal"));
    // The modality blocks every other window as a whole: no click or key reaches it, while its controls
    // keep their look. Disabling the windows would grey every control in them.
    QPointer<QWidget> guarded(window);
    QEventLoop loop;
    HideWatcher watcher(window, loop);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    if (window->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guarded) {
        window->removeEventFilter(&watcher);
        window->setWindowModality(Qt::NonModal);
    }
}

void Application::showModeless(QWidget* window) {
    if (window->isVisible()) {
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}
