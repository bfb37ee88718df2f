#pragma once
// The quick search of a journal page: a plain edit over a journal and one of its indexes. A click into the
// edit settles the pending edit and orders the journal by that index; every change of the text moves the
// journal to the nearest key on whatever index it has; leaving the edit empties it without a search, so
// the record found stays current for the button or control the clerk went to. The index chosen stays
// until the next click.

#include <QObject>
#include <QString>

class Edit;
class Table;

class QuickSearch : public QObject {
    Q_OBJECT
public:
    // Connects the edit's click, change and exit; `indexName` "" is the primary index.
    QuickSearch(Edit& edit, Table& journal, const QString& indexName, QObject* parent = nullptr);

    Edit& edit() const { return edit_; }
    const QString& indexName() const { return index_; }

    // The three events, also for a page's named handlers.
    void click();
    void change(const QString& text);
    void exit();

    // The search text as a key of the journal's current index.
    static QString keyText(const Table& journal, const QString& text);

private:
    Edit& edit_;
    Table& journal_;
    QString index_;
    bool emptying_ = false;
};
