#include "DBEdit.h"

#include "Application.h"
#include "UiError.h"

#include <QFocusEvent>
#include <QKeyEvent>

DBEdit::DBEdit(QWidget* parent)
    : Edit(parent)
    , link_(new FieldLink(this, [this] { showField(); })) {
    connect(this, &QLineEdit::textEdited, this, [this] { userEdited(); });
}

DBEdit::~DBEdit() {
    link_->setPending(this, false);
}

void DBEdit::bind(DataSource* source, const QString& fieldName) {
    link_->bind(source, fieldName);
}

void DBEdit::showField() {
    Field* f = link_->field();
    QString mask = f ? f->editMask() : QString();
    if (mask != maskText_) {
        maskText_ = mask;
        mask_ = mask.isEmpty() ? EditMask() : EditMask(mask);
        setInputMask(mask_.qtInputMask());
    }
    setMaxLength(f && f->type() == FieldType::String && f->size() > 0 && mask_.isEmpty() ? f->size() : 32767);
    setReadOnly(!link_->canModify());
    link_->setPending(this, false);
    setText(f ? f->asString() : QString());
    // A long value shows its beginning, as an edit shows a value it has not been typed into.
    if (!hasFocus()) setCursorPosition(0);
}

void DBEdit::userEdited() {
    link_->userTyped(this);
}

void DBEdit::writePendingText() {
    if (!link_->pending()) return;
    Field* f = link_->field();
    if (!f) return;
    QString text = this->text();
    if (!mask_.isEmpty()) {
        QString shown = displayText();
        if (mask_.isBlank(shown)) {
            text.clear();
        } else {
            if (!mask_.isComplete(shown))
                throw UiError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
            text = shown.replace(mask_.blank(), u' ');
        }
    }
    // Writing changes the field, which shows it here again and ends the pending state.
    f->setText(text);
    if (link_->pending()) link_->setPending(this, false);
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && link_->pending()) {
        showField();
        selectAll();
        event->accept();
        return;
    }
    // A blank typed into an optional place of the mask leaves that place open, as the mask allows.
    if (!mask_.isEmpty() && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
        !isReadOnly()) {
        int pos = cursorPosition();
        if (mask_.isOptional(pos)) {
            setSelection(pos, 1);
            del();
            setCursorPosition(pos + 1);
            event->accept();
            return;
        }
    }
    Edit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    if (!leavesForControl(event) || !link_->pending()) {
        Edit::focusOutEvent(event);
        return;
    }
    QLineEdit::focusOutEvent(event);
    // The typed text is checked when the edit is left; a refused one keeps the focus here.
    if (Application::guard([this] { writePendingText(); }))
        emit exited();
    else
        setFocus(Qt::OtherFocusReason);
}
