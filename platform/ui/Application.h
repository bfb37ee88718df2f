#pragma once
// The program's application object: its title, the error boxes, and how windows are shown modal or
// modeless. One exists per run; handlers reach it through the static functions.

#include <QObject>
#include <QString>
#include <exception>
#include <utility>

class QWidget;

class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    static Application* instance();
    // The caption of the error boxes; also names the desktop entry the task bar shows. It is kept here,
    // not in Qt's application display name, which Qt would append to every window caption.
    static QString title();
    void setTitle(const QString& title);

    // The default error box: error icon, the title as caption, the message with the full-stop rule.
    static void showError(const QString& message);
    static void showException(const std::exception& error);
    // The information box: information icon, the title as caption, the message with the full-stop rule.
    static void showInformation(const QString& message);
    // The box of a failed start-up, captioned "Application Error"; returns the exit code 1.
    static int showStartupError(const std::exception& error);

    // Runs a step of a handler; an exception ends it and is shown in the error box. Returns false then.
    template <typename F> static bool guard(F&& step) noexcept {
        try {
            std::forward<F>(step)();
            return true;
        } catch (const std::exception& e) {
            showException(e);
        } catch (...) {
            showError(QStringLiteral("Unknown error"));
        }
        return false;
    }

    // Shows a hidden window modally: every other window takes no input and a nested loop runs until the
    // window is hidden. Throws "Cannot make a visible window modal" for a window already visible.
    static void showModal(QWidget* window);
    // Shows a window beside the others, or brings it to the front when it is already visible.
    static void showModeless(QWidget* window);

private:
    QString title_;
};
