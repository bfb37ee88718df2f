#include "DBComboBox.h"

#include "Application.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent)
    , link_(new FieldLink(this, [this] { showField(); })) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connectLineEdit();
    connect(this, &QComboBox::activated, this, [this](int index) { picked(index); });
}

DBComboBox::~DBComboBox() {
    link_->setPending(this, false);
}

void DBComboBox::connectLineEdit() {
    if (QLineEdit* line = lineEdit()) connect(line, &QLineEdit::textEdited, this, [this] { typed(); });
}

void DBComboBox::bind(DataSource* source, const QString& fieldName) {
    link_->bind(source, fieldName);
}

void DBComboBox::setItems(const QStringList& items) {
    clear();
    addItems(items);
    showField();
}

void DBComboBox::showField() {
    Field* f = link_->field();
    QString text = f ? f->asString() : QString();
    link_->setPending(this, false);
    setEnabled(true);
    if (QLineEdit* line = lineEdit()) {
        line->setReadOnly(!link_->canModify());
        line->setMaxLength(f && f->type() == FieldType::String && f->size() > 0 ? f->size() : 32767);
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

void DBComboBox::typed() {
    link_->userTyped(this);
}

void DBComboBox::writePendingText() {
    if (!link_->pending()) return;
    if (Field* f = link_->field()) f->setText(currentText());
    if (link_->pending()) link_->setPending(this, false);
}

void DBComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && link_->pending()) {
        showField();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    link_->focusLeft(this, event->reason());
}
