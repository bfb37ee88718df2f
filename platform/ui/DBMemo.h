#pragma once
// A multi-line plain text edit bound to a memo field; typing puts the dataset into edit, and the typed
// text is written when the memo is left or the record is settled.

#include "DataControl.h"

#include <QPlainTextEdit>

class DBMemo : public DataControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

protected:
    void showValue(Field* field) override;
    QString typedText() override { return toPlainText(); }
};
