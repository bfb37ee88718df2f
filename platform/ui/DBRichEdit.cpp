#include "DBRichEdit.h"

#include "Application.h"
#include "RichTextCodec.h"

#include <QFocusEvent>
#include <QKeyEvent>

DBRichEdit::DBRichEdit(QWidget* parent)
    : QTextEdit(parent)
    , link_(new FieldLink(this, [this] { showField(); })) {
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!showing_) userChanged();
    });
}

DBRichEdit::~DBRichEdit() {
    link_->setPending(this, false);
}

void DBRichEdit::bind(DataSource* source, const QString& fieldName) {
    link_->bind(source, fieldName);
}

void DBRichEdit::showField() {
    Field* f = link_->field();
    setReadOnly(!link_->canModify());
    link_->setPending(this, false);
    showing_ = true;
    richtext::load(f ? f->asString() : QString(), *document());
    showing_ = false;
}

void DBRichEdit::userChanged() {
    link_->userTyped(this);
}

void DBRichEdit::writePendingText() {
    if (!link_->pending()) return;
    if (Field* f = link_->field()) f->setText(richtext::store(*document()));
    if (link_->pending()) link_->setPending(this, false);
}

void DBRichEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && link_->pending()) {
        showField();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void DBRichEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    link_->focusLeft(this, event->reason());
}
