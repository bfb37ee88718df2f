#include "DBComboBox.h"

#include "Application.h"

#include <QLineEdit>

DBComboBox::DBComboBox(QWidget* parent)
    : DataControl(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { userChanged(); });
    connect(this, &QComboBox::activated, this, [this](int index) { picked(index); });
}

void DBComboBox::setItems(const QStringList& items) {
    clear();
    addItems(items);
    showField();
}

void DBComboBox::showValue(Field* field) {
    QString text = field ? field->asString() : QString();
    setEnabled(true);
    if (QLineEdit* line = lineEdit()) {
        line->setReadOnly(!link_->canModify());
        line->setMaxLength(field && field->type() == FieldType::String && field->size() > 0 ? field->size()
                                                                                            : 32767);
    }
    int index = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    if (isEditable()) setEditText(text);
}

void DBComboBox::picked(int index) {
    Application::guard([this, index] {
        QString item = itemText(index);
        if (!link_->beginUserChange()) {
            showField();
            return;
        }
        link_->setPending(this, false);
        link_->field()->setText(item);
    });
}
