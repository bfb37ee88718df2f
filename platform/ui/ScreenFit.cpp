#include "ScreenFit.h"

#include "FormGeometry.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>

namespace ui {

namespace {

// Scrolls the controls of a content widget that is smaller than it was laid out for.
class ContentScroller : public QObject {
public:
    explicit ContentScroller(QWidget& content)
        : QObject(&content)
        , content_(content)
        , design_(content.size())
        , across_(new QScrollBar(Qt::Horizontal, &content))
        , down_(new QScrollBar(Qt::Vertical, &content)) {
        setObjectName(QStringLiteral("ContentScroller"));
        for (QScrollBar* bar : {across_, down_}) {
            bar->setFocusPolicy(Qt::NoFocus);
            connect(bar, &QScrollBar::valueChanged, this, [this] { follow(); });
        }
        content.installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { bringIntoView(now); });
        arrange();
    }

    // The class has no meta-object of its own: it is found by its name.
    static bool on(QWidget& content) {
        return content.findChild<QObject*>(QStringLiteral("ContentScroller"), Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) arrange();
        return false;
    }

private:
    // The bars along the edges that the content does not fill, over the controls.
    void arrange() {
        const int thick = down_->sizeHint().width();
        const QSize size = content_.size();
        bool needDown = design_.height() > size.height(), needAcross = design_.width() > size.width();
        needDown = needDown || (needAcross && design_.height() > size.height() - thick);
        needAcross = needAcross || (needDown && design_.width() > size.width() - thick);
        const QSize seen(size.width() - (needDown ? thick : 0), size.height() - (needAcross ? thick : 0));
        down_->setVisible(needDown);
        across_->setVisible(needAcross);
        down_->setRange(0, std::max(0, design_.height() - seen.height()));
        across_->setRange(0, std::max(0, design_.width() - seen.width()));
        down_->setPageStep(seen.height());
        across_->setPageStep(seen.width());
        down_->setSingleStep(20);
        across_->setSingleStep(20);
        down_->setGeometry(seen.width(), 0, thick, seen.height());
        across_->setGeometry(0, seen.height(), seen.width(), thick);
        seen_ = seen;
        follow();
    }
    // The controls moved by what the bars say; the bars stay where they are.
    void follow() {
        const QPoint want(-across_->value(), -down_->value());
        if (want != offset_) {
            content_.scroll(want.x() - offset_.x(), want.y() - offset_.y());
            offset_ = want;
            down_->move(seen_.width(), 0);
            across_->move(0, seen_.height());
        }
        down_->raise();
        across_->raise();
    }
    void bringIntoView(QWidget* w) {
        if (!w || w == down_ || w == across_ || !content_.isAncestorOf(w)) return;
        const QRect r(w->mapTo(&content_, QPoint(0, 0)), w->size());
        const QRect seen(QPoint(0, 0), seen_);
        if (seen.contains(r)) return;
        if (r.bottom() > seen.bottom()) down_->setValue(down_->value() + r.bottom() - seen.bottom());
        if (r.top() < 0) down_->setValue(down_->value() + r.top());
        if (r.right() > seen.right()) across_->setValue(across_->value() + r.right() - seen.right());
        if (r.left() < 0) across_->setValue(across_->value() + r.left());
    }

    QWidget& content_;
    QSize design_, seen_;
    QScrollBar* across_;
    QScrollBar* down_;
    QPoint offset_;
};

// What scrolls when the window is smaller than its controls: a main window's centre, else the window.
QWidget* scrolledContent(QWidget& window) {
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        QWidget* centre = main->centralWidget();
        return centre && !qobject_cast<QAbstractScrollArea*>(centre) ? centre : nullptr;
    }
    return &window;
}

} // namespace

void keepOnScreen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame as the window manager draws it once the window has been shown; before, the classic one.
    const QSize frame = window.isVisible() && window.frameGeometry().size() != window.size()
                            ? window.frameGeometry().size() - window.size()
                            : QSize(frameWidth, frameHeight);
    const QSize room = area.size() - frame;
    // A window that fits keeps the place its table gives it.
    if (window.width() <= room.width() && window.height() <= room.height()) return;
    QWidget* content = scrolledContent(window);
    if (content && !ContentScroller::on(*content)) new ContentScroller(*content);
    window.resize(window.size().boundedTo(room));
    QRect outer(window.pos(), window.size() + frame);
    outer.moveLeft(
        std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    outer.moveTop(
        std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    window.move(outer.topLeft());
}

} // namespace ui
