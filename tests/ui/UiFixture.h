#pragma once
// What the control tests share: a fresh database folder with its data module, records put in directly,
// and the answer to a modal box by a click on its real button.

#include "TDM.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class Application;

struct UiFixture {
    UiFixture();
    ~UiFixture();

    QTemporaryDir dir;
    std::unique_ptr<Application> application;
    std::unique_ptr<TDM> dm;

    // Stores a record of `table` with the given field texts.
    static void add(Table& table, const QList<QPair<QString, QString>>& fields);
};

// The next modal box that opens, once it is up: what it said, answered with `button`. Waits at most
// `timeoutMs`; `seen` stays false when no box came.
struct ModalAnswer {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString objectName;
};
// Arms a watcher that answers the next modal widget; call before the action that opens it.
std::shared_ptr<ModalAnswer> answerNextModal(QMessageBox::StandardButton button, int timeoutMs = 5000);
// Arms a watcher that runs `act` on the next modal widget of any kind (for windows shown modally).
void onNextModal(std::function<void(QWidget*)> act, int timeoutMs = 5000);
// True when a click delivered to the window as the window system delivers it (not posted to a widget)
// reaches the window; false while a modal window blocks it. Clicks its lower right corner.
bool takesClicks(QWidget* window);
// True when no top-level window is left visible.
bool noWindowLeft();
// Types text of any alphabet key by key into the widget (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* widget, const QString& text);
