#include "DBLookupComboBox.h"

#include "Application.h"
#include "Table.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace {

bool blankKey(const QVariant& key) {
    return key.isNull() || !key.isValid() || key.toString().isEmpty();
}

} // namespace

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : QComboBox(parent)
    , link_(new FieldLink(this, [this] { showKey(); })) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) { select(index); });
}

void DBLookupComboBox::bind(DataSource* source, const QString& fieldName) {
    link_->bind(source, fieldName);
}

void DBLookupComboBox::setList(DataSource* listSource, const QString& keyField, const QString& listField) {
    disconnect(listConnection_);
    listSource_ = listSource;
    keyField_ = keyField;
    listField_ = listField;
    itemsStale_ = true;
    // A stored, deleted or re-read list record may change the names offered.
    if (listSource)
        listConnection_ =
            connect(listSource, &DataSource::stateChanged, this, [this] { itemsStale_ = true; });
    showKey();
}

QVariant DBLookupComboBox::keyValue() const {
    if (Field* f = link_->field()) return f->value();
    return ownKey_;
}

void DBLookupComboBox::setKeyValue(const QVariant& key) {
    ownKey_ = key;
    showKey();
}

bool DBLookupComboBox::canSelect() const {
    Dataset* list = listDataset();
    if (!list || !list->active()) return false;
    return bound() ? link_->canModify() : true;
}

void DBLookupComboBox::reloadItems() {
    itemsStale_ = false;
    const int shown = currentIndex();
    const QVariant shownKey = shown >= 0 ? itemData(shown) : QVariant();
    // Adding to an empty box would show its first item; what is shown comes back at the end.
    const auto restore = qScopeGuard([&] {
        int index = -1;
        for (int i = 0; shown >= 0 && i < count(); ++i)
            if (itemData(i) == shownKey) index = i;
        setCurrentIndex(index);
    });
    clear();
    auto* table = qobject_cast<Table*>(listDataset());
    if (!table || !table->active()) return;
    Field* key = table->findField(keyField_);
    Field* text = table->findField(listField_);
    if (!key || !text) return;
    // Reference lists are short; the whole list is what the drop-down offers.
    for (const Record& r : table->readRows(nullptr, 1 << 20, true)) {
        QVariant textValue = r.values.value(text->index());
        addItem(textValue.toString(), r.values.value(key->index()));
    }
}

int DBLookupComboBox::indexOfKey(const QVariant& key) {
    if (itemsStale_) reloadItems();
    for (int i = 0; i < count(); ++i)
        if (itemData(i) == key) return i;
    return -1;
}

// Step 1: the key shown, the list dataset moved to its record.
void DBLookupComboBox::showKey() {
    // Moving the list dataset may come back here when the box is bound to that same dataset.
    if (showing_) return;
    QScopedValueRollback showing(showing_, true);
    if (!selecting_) searchText_.clear();
    Dataset* list = listDataset();
    QVariant key = keyValue();
    if (blankKey(key) || !list || !list->active()) {
        setCurrentIndex(-1);
        return;
    }
    // Step 1 follows a change of the value: a move to a record with the value already shown leaves the
    // list dataset where it is (its own window may have moved it since).
    if (!selecting_ && currentIndex() >= 0 && itemData(currentIndex()) == key) return;
    bool found = false;
    Field* listKey = list->findField(keyField_);
    if (listKey && !list->isEmpty() && listKey->value() == key)
        found = true; // already there
    else
        Application::guard([&] { found = list->locate(keyField_, key); });
    if (!found) {
        setCurrentIndex(-1);
        return;
    }
    int index = indexOfKey(key);
    if (index < 0) {
        reloadItems();
        index = indexOfKey(key);
    }
    setCurrentIndex(index);
}

// Step 3: a selection writes the key, then step 1 shows it, then the click event.
void DBLookupComboBox::select(int index) {
    Application::guard([this, index] {
        if (index < 0 || index >= count() || !canSelect()) {
            showKey();
            return;
        }
        QVariant key = itemData(index);
        QScopedValueRollback selecting(selecting_, true);
        if (bound()) {
            if (!link_->beginUserChange()) {
                showKey();
                return;
            }
            link_->field()->setValue(key);
        } else {
            ownKey_ = key;
        }
        showKey();
        emit clicked();
    });
}

void DBLookupComboBox::step(int delta) {
    if (itemsStale_) reloadItems();
    if (count() == 0) return;
    // Nothing shown: the first name, wherever the list dataset stands.
    if (currentIndex() < 0) return select(0);
    select(qBound(0, currentIndex() + delta, count() - 1));
}

void DBLookupComboBox::search(const QString& typed) {
    // Typing again after a pause is a new search, as in every list that is searched by typing.
    if (!lastTyped_.isValid() || lastTyped_.elapsed() > QApplication::keyboardInputInterval())
        searchText_.clear();
    lastTyped_.start();
    if (itemsStale_) reloadItems();
    QString wanted = searchText_ + typed;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(wanted, Qt::CaseInsensitive)) {
            searchText_ = wanted;
            select(i);
            searchText_ = wanted;
            return;
        }
    }
}

void DBLookupComboBox::showPopup() {
    if (!canSelect()) return;
    reloadItems();
    showKey();
    QComboBox::showPopup();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        searchText_.clear();
        if (canSelect()) step(event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Backspace) {
        searchText_.chop(1);
        event->accept();
        return;
    }
    QString text = event->text();
    if (plain && !text.isEmpty() && text.at(0).isPrint() &&
        !(text == QLatin1String(" ") && searchText_.isEmpty())) {
        if (canSelect()) search(text);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->accept();
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

void DBLookupComboBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void DBLookupComboBox::focusOutEvent(QFocusEvent* event) {
    searchText_.clear();
    QComboBox::focusOutEvent(event);
}
