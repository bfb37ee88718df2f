#pragma once
// A combo box with a fixed list of items, bound to a string field. Picking an item puts the dataset into
// edit and writes the item into the field; in an editable box typed text is held until the box is left
// or the record is settled.

#include "DataControl.h"

#include <QComboBox>

class DBComboBox : public DataControl<QComboBox> {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setItems(const QStringList& items);

protected:
    void showValue(Field* field) override;
    QString typedText() override { return currentText(); }

private:
    void picked(int index);
};
