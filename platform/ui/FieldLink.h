#pragma once
// The binding of one control to a field of a data source: it follows the dataset (a move, a change of the
// field, a change of state) by calling the control back, starts the automatic edit before the user's
// change, and registers the control's typed text with the dataset while it is pending.

#include "DataSource.h"

#include <QPointer>
#include <functional>

class FieldLink : public QObject {
    Q_OBJECT
public:
    // `refresh` is called whenever the control should show the field anew.
    FieldLink(QObject* owner, std::function<void()> refresh);
    ~FieldLink() override;

    void bind(DataSource* source, const QString& fieldName);
    DataSource* source() const { return source_; }
    Dataset* dataset() const { return source_ ? source_->dataset() : nullptr; }
    const QString& fieldName() const { return fieldName_; }
    // The bound field of the dataset's current field list; null when unbound or the dataset has no such
    // field (yet).
    Field* field() const;
    bool active() const;
    // The user may change the value: the dataset is open and writable and the field is not read-only.
    bool canModify() const;

    // Before the user's change: automatic edit. True when the dataset is now in edit or insert. While it
    // runs, the control is not refreshed, so that the text being typed survives the move into edit.
    bool beginUserChange();
    bool refreshing() const { return suppressed_; }

    // The control holds typed text not yet in the field (or no longer).
    void setPending(PendingEditor* editor, bool pending);
    bool pending() const { return pending_; }
    // The user typed into the control: the automatic edit, after which the typed text is pending with the
    // dataset; when the dataset cannot be edited the control shows the field again. Errors reach the
    // error box.
    void userTyped(PendingEditor* editor);
    // The control lost the focus to another control (not to another window or a popup): its pending
    // text is written now. Errors reach the error box.
    void focusLeft(PendingEditor* editor, Qt::FocusReason reason);

private:
    void notify();

    std::function<void()> refresh_;
    QPointer<DataSource> source_;
    QPointer<Dataset> registeredWith_;
    PendingEditor* editor_ = nullptr;
    QString fieldName_;
    bool suppressed_ = false;
    bool pending_ = false;
    QMetaObject::Connection connections_[3];
};
