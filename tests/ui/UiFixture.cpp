#include "UiFixture.h"

#include "Application.h"
#include "BaseFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

UiFixture::UiFixture() {
    application = std::make_unique<Application>();
    application->setTitle(QStringLiteral("Делопроизводство Ворнеталь"));
    basefolder::create(dir.path());
    dm = std::make_unique<TDM>(dir.path());
}

UiFixture::~UiFixture() = default;

void UiFixture::add(Table& table, const QList<QPair<QString, QString>>& fields) {
    table.insert();
    for (const auto& [name, text] : fields)
        table.fieldByName(name).setText(text);
    table.post();
}

void onNextModal(std::function<void(QWidget*)> act, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->deleteLater();
            timer->stop();
            act(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

std::shared_ptr<ModalAnswer> answerNextModal(QMessageBox::StandardButton button, int timeoutMs) {
    auto answer = std::make_shared<ModalAnswer>();
    onNextModal(
        [answer, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            answer->seen = true;
            answer->caption = box->windowTitle();
            answer->text = box->text();
            answer->icon = box->icon();
            answer->objectName = box->objectName();
            if (QAbstractButton* b = box->button(button))
                QTest::mouseClick(b, Qt::LeftButton);
            else
                box->reject();
        },
        timeoutMs);
    return answer;
}

bool takesClicks(QWidget* window) {
    struct PressWatch : QObject {
        QWidget* window;
        bool seen = false;
        explicit PressWatch(QWidget* w)
            : window(w) {}
        bool eventFilter(QObject* receiver, QEvent* event) override {
            auto* w = qobject_cast<QWidget*>(receiver);
            if (event->type() == QEvent::MouseButtonPress && w && w->window() == window) seen = true;
            return false;
        }
    } watch(window);
    qApp->installEventFilter(&watch);
    const QPoint corner = window->rect().bottomRight() - QPoint(1, 1);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, corner);
    qApp->removeEventFilter(&watch);
    return watch.seen;
}

bool noWindowLeft() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return false;
    return true;
}

void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}
