#include "DBRichEdit.h"

#include "RichTextCodec.h"

DBRichEdit::DBRichEdit(QWidget* parent)
    : DataControl(parent) {
    connect(this, &QTextEdit::textChanged, this, [this] { userChanged(); });
}

void DBRichEdit::showValue(Field* field) {
    setReadOnly(!link_->canModify());
    richtext::load(field ? field->asString() : QString(), *document());
}

QString DBRichEdit::typedText() {
    return richtext::store(*document());
}
