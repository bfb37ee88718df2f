#include "DBNavigator.h"

#include "Handler.h"
#include "MessageDialogs.h"
#include "SpeedButton.h"

namespace {

const char* glyph(DBNavigator::Button b) {
    using B = DBNavigator::Button;
    switch (b) {
    case B::First:
        return "|◀";
    case B::Prior:
        return "◀";
    case B::Next:
        return "▶";
    case B::Last:
        return "▶|";
    case B::Insert:
        return "+";
    case B::Delete:
        return "−";
    case B::Edit:
        return "▲";
    case B::Post:
        return "✓";
    case B::Cancel:
        return "✕";
    case B::Refresh:
        return "↻";
    }
    return "";
}

} // namespace

DBNavigator::DBNavigator(QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    using B = Button;
    setButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit, B::Post, B::Cancel,
                B::Refresh});
}

QString DBNavigator::buttonName(Button which) {
    static const char* names[] = {"First",  "Prior", "Next", "Last",   "Insert",
                                  "Delete", "Edit",  "Post", "Cancel", "Refresh"};
    return QString::fromLatin1(names[int(which)]);
}

void DBNavigator::bind(DataSource* source) {
    for (auto& c : connections_)
        disconnect(c);
    source_ = source;
    if (source) {
        connections_[0] = connect(source, &DataSource::stateChanged, this, &DBNavigator::updateButtons);
        connections_[1] = connect(source, &DataSource::recordChanged, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

void DBNavigator::setButtons(const QList<Button>& buttons) {
    qDeleteAll(widgets_);
    widgets_.clear();
    order_ = buttons;
    for (Button b : buttons) {
        auto* w = new SpeedButton(this);
        w->setAutoRaise(false);
        w->setObjectName(buttonName(b));
        w->setText(QString::fromUtf8(glyph(b)));
        w->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ui::on(w, &QAbstractButton::clicked, this, [this, b] { perform(b); });
        w->show();
        widgets_ << w;
    }
    layoutButtons();
    updateButtons();
}

QAbstractButton* DBNavigator::button(Button which) const {
    int i = int(order_.indexOf(which));
    return i >= 0 ? widgets_[i] : nullptr;
}

void DBNavigator::perform(Button which) {
    Dataset* ds = source_ ? source_->dataset() : nullptr;
    if (!ds) return;
    switch (which) {
    case Button::First:
        ds->first();
        break;
    case Button::Prior:
        ds->prior();
        break;
    case Button::Next:
        ds->next();
        break;
    case Button::Last:
        ds->last();
        break;
    case Button::Insert:
        ds->insert();
        break;
    case Button::Delete:
        if (!ui::confirm(QStringLiteral("Delete record?"), window())) return;
        ds->remove();
        break;
    case Button::Edit:
        ds->edit();
        break;
    case Button::Post:
        ds->post();
        break;
    case Button::Cancel:
        ds->cancel();
        break;
    case Button::Refresh:
        ds->refresh();
        break;
    }
    emit clicked(which);
}

void DBNavigator::updateButtons() {
    Dataset* ds = source_ ? source_->dataset() : nullptr;
    const bool active = ds && ds->active();
    const bool canModify = active && !ds->readOnly();
    const bool editing = active && ds->editing();
    for (int i = 0; i < order_.size(); ++i) {
        bool on = false;
        switch (order_[i]) {
        case Button::First:
        case Button::Prior:
            on = active && !ds->bof();
            break;
        case Button::Next:
        case Button::Last:
            on = active && !ds->eof();
            break;
        case Button::Insert:
            on = canModify;
            break;
        case Button::Delete:
            on = canModify && !(ds->bof() && ds->eof());
            break;
        case Button::Edit:
            on = canModify && !editing;
            break;
        case Button::Post:
        case Button::Cancel:
            on = canModify && editing;
            break;
        case Button::Refresh:
            on = active;
            break;
        }
        widgets_[i]->setEnabled(on);
    }
}

void DBNavigator::layoutButtons() {
    const int n = int(widgets_.size());
    if (n == 0) return;
    // Equal shares of the width; the last button takes what rounding leaves.
    const int w = width() / n;
    for (int i = 0; i < n; ++i)
        widgets_[i]->setGeometry(i * w, 0, i == n - 1 ? width() - i * w : w, height());
}

void DBNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}
