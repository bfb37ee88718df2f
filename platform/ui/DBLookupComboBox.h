#pragma once
// A combo box whose list comes from another dataset, with a key field and a list field. It shows the list
// record whose key equals the bound field (or, unbound, its own key) and keeps the list dataset there.
// The user selects by the drop-down list, by Up and Down while the list is closed, or by typing the
// beginning of a list value (letter case aside; a pause starts the typed text afresh); Up or Down in an
// empty box selects the first value. Every selection writes the key, moves the list and fires clicked(),
// and nothing else fires it. Nothing empties the box.

#include "FieldLink.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>

class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& fieldName);
    void setList(DataSource* listSource, const QString& keyField, const QString& listField);
    FieldLink& link() { return *link_; }

    // The key shown: the bound field's value, or the box's own key when it is not bound.
    QVariant keyValue() const;
    void setKeyValue(const QVariant& key);
    // The list text shown; empty when the key is not in the list.
    QString shownText() const { return currentIndex() >= 0 ? itemText(currentIndex()) : QString(); }

    void showPopup() override;

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool bound() const { return link_->field() != nullptr; }
    bool canSelect() const;
    Dataset* listDataset() const { return listSource_ ? listSource_->dataset() : nullptr; }
    void showKey();
    void reloadItems();
    int indexOfKey(const QVariant& key);
    void select(int index);
    void step(int delta);
    void search(const QString& typed);

    FieldLink* link_;
    QPointer<DataSource> listSource_;
    QString keyField_;
    QString listField_;
    QVariant ownKey_;
    QString searchText_;
    QElapsedTimer lastTyped_;
    bool itemsStale_ = true;
    bool selecting_ = false;
    bool showing_ = false;
    QMetaObject::Connection listConnection_;
};
