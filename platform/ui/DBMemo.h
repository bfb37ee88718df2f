#pragma once
// A multi-line plain text edit bound to a memo field; typing puts the dataset into edit, and the typed
// text is written when the memo is left or the record is settled.

#include "FieldLink.h"

#include <QPlainTextEdit>

class DBMemo : public QPlainTextEdit, public PendingEditor {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    ~DBMemo() override;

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
