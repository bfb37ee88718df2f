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

void DBRichEdit::setPendingText(bool pending) {
    pending_ = pending;
    link_->setPending(this, pending);
}

void DBRichEdit::showField() {
    Field* f = link_->field();
    setReadOnly(!link_->canModify());
    setPendingText(false);
    showing_ = true;
    richtext::load(f ? f->asString() : QString(), *document());
    showing_ = false;
}

void DBRichEdit::userChanged() {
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

void DBRichEdit::writePendingText() {
    if (!pending_) return;
    if (Field* f = link_->field()) f->setText(richtext::store(*document()));
    if (pending_) setPendingText(false);
}

void DBRichEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pending_) {
        showField();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void DBRichEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    if (pending_ && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Application::guard([this] { writePendingText(); });
}
