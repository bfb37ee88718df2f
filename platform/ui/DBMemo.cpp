#include "DBMemo.h"

#include "Application.h"

#include <QFocusEvent>
#include <QKeyEvent>

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , link_(new FieldLink(this, [this] { showField(); })) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) userChanged();
    });
}

DBMemo::~DBMemo() {
    link_->setPending(this, false);
}

void DBMemo::bind(DataSource* source, const QString& fieldName) {
    link_->bind(source, fieldName);
}

void DBMemo::showField() {
    Field* f = link_->field();
    setReadOnly(!link_->canModify());
    link_->setPending(this, false);
    showing_ = true;
    setPlainText(f ? f->asString() : QString());
    showing_ = false;
}

void DBMemo::userChanged() {
    link_->userTyped(this);
}

void DBMemo::writePendingText() {
    if (!link_->pending()) return;
    if (Field* f = link_->field()) f->setText(toPlainText());
    if (link_->pending()) link_->setPending(this, false);
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && link_->pending()) {
        showField();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    link_->focusLeft(this, event->reason());
}
