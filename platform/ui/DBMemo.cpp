#include "DBMemo.h"

DBMemo::DBMemo(QWidget* parent)
    : DataControl(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] { userChanged(); });
}

void DBMemo::showValue(Field* field) {
    setReadOnly(!link_->canModify());
    setPlainText(field ? field->asString() : QString());
}
