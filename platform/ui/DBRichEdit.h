#pragma once
// A formatted text edit bound to a memo field; the field holds the document as the rich text codec
// stores it. Typing puts the dataset into edit; the document is written when the control is left or the
// record is settled.

#include "FieldLink.h"

#include <QTextEdit>

class DBRichEdit : public QTextEdit, public PendingEditor {
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget* parent = nullptr);
    ~DBRichEdit() override;

    void bind(DataSource* source, const QString& fieldName);
    FieldLink& link() { return *link_; }
    bool hasPendingText() const { return link_->pending(); }
    void writePendingText() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void userChanged();

    FieldLink* link_;
    bool showing_ = false;
};
