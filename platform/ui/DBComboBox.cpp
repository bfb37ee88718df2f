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

void DBComboBox::setPendingText(bool pending) {
    pending_ = pending;
    link_->setPending(this, pending);
}

void DBComboBox::showField() {
    Field* f = link_->field();
    QString text = f ? f->asString() : QString();
    setPendingText(false);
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
        setPendingText(false);
        link_->field()->setText(item);
    });
}

void DBComboBox::typed() {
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

void DBComboBox::writePendingText() {
    if (!pending_) return;
    if (Field* f = link_->field()) f->setText(currentText());
    if (pending_) setPendingText(false);
}

void DBComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pending_) {
        showField();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (pending_ && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Application::guard([this] { writePendingText(); });
}
