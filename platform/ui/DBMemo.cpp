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

void DBMemo::setPendingText(bool pending) {
    pending_ = pending;
    link_->setPending(this, pending);
}

void DBMemo::showField() {
    Field* f = link_->field();
    setReadOnly(!link_->canModify());
    setPendingText(false);
    showing_ = true;
    setPlainText(f ? f->asString() : QString());
    showing_ = false;
}

void DBMemo::userChanged() {
    Application::guard([this] {
        bool editing = false;
        try {
            editing = link_->beginUserChange();
        } catch (...) {
            showField();
            throw;
        }
        if (editing)
            setPendingText(true);
        else
            showField();
    });
}

void DBMemo::writePendingText() {
    if (!pending_) return;
    if (Field* f = link_->field()) f->setText(toPlainText());
    if (pending_) setPendingText(false);
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pending_) {
        showField();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (pending_ && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Application::guard([this] { writePendingText(); });
}
