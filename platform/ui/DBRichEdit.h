#pragma once
// A formatted text edit bound to a memo field; the field holds the document as the rich text codec
// stores it. Typing puts the dataset into edit; the document is written when the control is left or the
// record is settled.

#include "DataControl.h"

#include <QTextEdit>

class DBRichEdit : public DataControl<QTextEdit> {
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget* parent = nullptr);

protected:
    void showValue(Field* field) override;
    QString typedText() override;
};
