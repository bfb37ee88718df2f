#include "DBText.h"

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , link_(new FieldLink(this, [this] {
        Field* f = link_->field();
        setText(f ? f->asString() : QString());
    })) {}

void DBText::bind(DataSource* source, const QString& fieldName) {
    link_->bind(source, fieldName);
}
