#pragma once
// A one-line edit bound to a field. It accepts at most the field's size, types through the field's edit
// mask, puts the dataset into edit when the user changes the text, and holds the typed text until it is
// left or the record is settled; Escape brings back the field's value.

#include "Edit.h"
#include "EditMask.h"
#include "FieldLink.h"

class DBEdit : public Edit, public PendingEditor {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    void bind(DataSource* source, const QString& fieldName);
    FieldLink& link() { return *link_; }
    bool hasPendingText() const { return link_->pending(); }

    // Writes the typed text into the field. An incomplete masked value fails with "Invalid input value.
    // Use escape key to abandon changes"; a text the field cannot take fails with the field's error.
    void writePendingText() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void userEdited();

    FieldLink* link_;
    EditMask mask_;
    QString maskText_;
};
