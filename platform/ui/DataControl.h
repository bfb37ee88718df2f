#pragma once
// What every editing control bound to a field shares: the link to the field, the text typed into the
// control and not yet written (pending with the dataset), Escape bringing back the field's value, and the
// typed text written when the control is left for another control or the record is settled. A control
// gives only how it shows the field and what its typed text is.

#include "FieldLink.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

template <typename Widget> class DataControl : public Widget, public PendingEditor {
public:
    explicit DataControl(QWidget* parent)
        : Widget(parent)
        , link_(new FieldLink(this, [this] { showField(); })) {}
    ~DataControl() override { link_->setPending(this, false); }

    void bind(DataSource* source, const QString& fieldName) { link_->bind(source, fieldName); }
    FieldLink& link() { return *link_; }
    bool hasPendingText() const { return link_->pending(); }

    // Writes the typed text into the field; a text the control or the field refuses throws, and stays.
    void writePendingText() override {
        if (!link_->pending()) return;
        Field* f = link_->field();
        if (!f) return;
        // Writing changes the field, which shows it here again and ends the pending state.
        f->setText(typedText());
        if (link_->pending()) link_->setPending(this, false);
    }

protected:
    // Shows the field (null when there is none) as the control's value.
    virtual void showValue(Field* field) = 0;
    // The typed text as the field is to take it; throws for a text the control cannot give.
    virtual QString typedText() = 0;

    // The field shown anew; whatever was typed is given up.
    void showField() {
        link_->setPending(this, false);
        QScopedValueRollback showing(showing_, true);
        showValue(link_->field());
    }

    // The control's text changed: by the user, unless the control is showing the field.
    void userChanged() {
        if (!showing_) link_->userTyped(this);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && link_->pending()) {
            showField();
            event->accept();
            return;
        }
        Widget::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        Widget::focusOutEvent(event);
        link_->focusLeft(this, event->reason());
    }

    FieldLink* const link_;
    // The control is changing its text to show the field, not for the user.
    bool showing_ = false;
};
