#include "FieldLink.h"

#include "Application.h"

#include <QScopedValueRollback>

FieldLink::FieldLink(QObject* owner, std::function<void()> refresh)
    : QObject(owner)
    , refresh_(std::move(refresh)) {}

FieldLink::~FieldLink() {
    setPending(editor_, false);
}

void FieldLink::bind(DataSource* source, const QString& fieldName) {
    setPending(editor_, false);
    for (auto& c : connections_)
        disconnect(c);
    source_ = source;
    fieldName_ = fieldName;
    if (source) {
        connections_[0] = connect(source, &DataSource::recordChanged, this, &FieldLink::notify);
        connections_[1] = connect(source, &DataSource::stateChanged, this, &FieldLink::notify);
        connections_[2] = connect(source, &DataSource::fieldChanged, this, [this](Field* f) {
            if (f == field() || fieldName_.isEmpty()) notify();
        });
    }
    notify();
}

Field* FieldLink::field() const {
    Dataset* ds = dataset();
    return ds && !fieldName_.isEmpty() ? ds->findField(fieldName_) : nullptr;
}

bool FieldLink::active() const {
    Dataset* ds = dataset();
    return ds && ds->active();
}

bool FieldLink::canModify() const {
    Field* f = field();
    return f && active() && !dataset()->readOnly() && !f->readOnly();
}

bool FieldLink::beginUserChange() {
    if (!canModify()) return false;
    QScopedValueRollback suppressed(suppressed_, true);
    return source_->edit();
}

void FieldLink::setPending(PendingEditor* editor, bool pending) {
    if (registeredWith_ && editor_) registeredWith_->unregisterEditor(editor_);
    registeredWith_ = nullptr;
    editor_ = editor;
    pending_ = pending && editor;
    if (pending_ && dataset()) {
        registeredWith_ = dataset();
        registeredWith_->registerEditor(editor);
    }
}

void FieldLink::userTyped(PendingEditor* editor) {
    Application::guard([&] {
        bool editing = false;
        try {
            editing = beginUserChange();
        } catch (...) {
            if (refresh_) refresh_();
            throw;
        }
        if (editing)
            setPending(editor, true);
        else if (refresh_)
            refresh_();
    });
}

void FieldLink::focusLeft(PendingEditor* editor, Qt::FocusReason reason) {
    if (pending_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        Application::guard([editor] { editor->writePendingText(); });
}

void FieldLink::notify() {
    if (!suppressed_ && refresh_) refresh_();
}
