#pragma once
// A combo box with a fixed list of items, bound to a string field. Picking an item puts the dataset into
// edit and writes the item into the field; in an editable box typed text is held until the box is left
// or the record is settled.

#include "FieldLink.h"

#include <QComboBox>

class DBComboBox : public QComboBox, public PendingEditor {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    ~DBComboBox() override;

    void bind(DataSource* source, const QString& fieldName);
    void setItems(const QStringList& items);
    FieldLink& link() { return *link_; }
    bool hasPendingText() const { return link_->pending(); }
    void writePendingText() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void picked(int index);
    void typed();
    void connectLineEdit();

    FieldLink* link_;
};
