#include "QuickSearch.h"

#include "Edit.h"
#include "Handler.h"
#include "Table.h"

#include <QScopedValueRollback>

QuickSearch::QuickSearch(Edit& edit, Table& journal, const QString& indexName, QObject* parent)
    : QObject(parent ? parent : &edit)
    , edit_(edit)
    , journal_(journal)
    , index_(indexName) {
    ui::on(&edit, &Edit::clicked, this, [this] { click(); });
    ui::on(&edit, &Edit::textChanged, this, [this](const QString& text) { change(text); });
    ui::on(&edit, &Edit::exited, this, [this] { exit(); });
}

void QuickSearch::click() {
    // Settled on every click, also when the journal already has this index; a record that cannot be
    // saved stops the click here, before the switch.
    journal_.settle();
    if (journal_.indexName().compare(index_, Qt::CaseInsensitive) != 0) journal_.setIndexName(index_);
}

void QuickSearch::change(const QString& text) {
    if (emptying_) return;
    journal_.findNearest(keyText(journal_, text));
}

QString QuickSearch::keyText(const Table& journal, const QString& text) {
    // The text is a value of the index's first field, so it is cut to that field's size.
    const TableDef& def = journal.definition();
    QString field = def.primaryKey.value(0);
    for (const IndexDef& index : def.indexes)
        if (!journal.indexName().isEmpty() &&
            index.name.compare(journal.indexName(), Qt::CaseInsensitive) == 0)
            field = index.fields.value(0);
    Field* f = journal.findField(field);
    if (f && f->type() == FieldType::String && f->size() > 0) return text.left(f->size());
    return text;
}

void QuickSearch::exit() {
    // Emptying is no search: a search for the empty key would move the journal to its first record
    // before the button or control the clerk went to acts, on a record the clerk did not choose.
    QScopedValueRollback emptying(emptying_, true);
    edit_.setText(QString());
}
