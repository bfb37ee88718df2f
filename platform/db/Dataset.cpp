#include "Dataset.h"

#include "DbError.h"

#include <QDate>
#include <algorithm>

Dataset::Dataset(const QString& name, QObject* parent)
    : QObject(parent) {
    setObjectName(name);
}

Dataset::~Dataset() = default;

void Dataset::setFieldDefs(const QList<FieldDef>& defs) {
    fields_.clear();
    for (int i = 0; i < defs.size(); ++i)
        fields_.push_back(std::make_unique<Field>(*this, i, defs[i], defs[i].type == FieldType::AutoInc));
}

Field* Dataset::findField(const QString& name) const {
    for (const auto& f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Dataset::fieldByName(const QString& name) const {
    if (Field* f = findField(name)) return *f;
    fail(QStringLiteral("Field '%1' not found").arg(name));
}

void Dataset::fail(const QString& text) const {
    throw DbError::forDataset(name(), text);
}

void Dataset::checkActive() const {
    if (!active()) fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::checkWritable() const {
    if (readOnly()) fail(QStringLiteral("Cannot modify a read-only dataset"));
}

void Dataset::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

void Dataset::showRecord(const Record& record, bool found) {
    hasRecord_ = found;
    buffer_ = found ? record : Record{};
    if (!found) buffer_.values.resize(int(fields_.size()));
    emit recordChanged();
}

void Dataset::showFound(const Record& record) {
    bof_ = eof_ = false;
    showRecord(record, true);
}

QVariant Dataset::fieldValue(int index) const {
    if (index < 0 || index >= buffer_.values.size()) return {};
    return buffer_.values[index];
}

void Dataset::setFieldValue(int index, const QVariant& value) {
    Field& field = *fields_.at(size_t(index));
    if (!editing()) fail(QStringLiteral("Dataset not in edit or insert mode"));
    if (field.readOnly()) fail(QStringLiteral("Field '%1' cannot be modified").arg(field.name()));
    QVariant v;
    switch (field.type()) {
    case FieldType::Date:
        if (value.isValid() && !value.isNull() && value.toDate().isValid()) v = value.toDate();
        break;
    case FieldType::AutoInc:
        if (!value.isNull()) v = value.toLongLong();
        break;
    default: {
        QString text = value.toString();
        // A string field holds at most its size: a longer text is cut when it is stored.
        if (field.type() == FieldType::String && field.size() > 0 && text.size() > field.size())
            text.truncate(field.size());
        if (!text.isEmpty()) v = text;
    }
    }
    buffer_.values[index] = v;
    modified_ = true;
    emit fieldChanged(&field);
}

void Dataset::registerEditor(PendingEditor* editor) {
    if (std::find(editors_.begin(), editors_.end(), editor) == editors_.end()) editors_.push_back(editor);
}

void Dataset::unregisterEditor(PendingEditor* editor) {
    editors_.erase(std::remove(editors_.begin(), editors_.end(), editor), editors_.end());
}

void Dataset::writePendingText() {
    // A copy: an editor may unregister itself while writing.
    auto editors = editors_;
    for (PendingEditor* e : editors)
        e->writePendingText();
}

void Dataset::open() {
    if (active()) return;
    engineOpen();
    modified_ = false;
    state_ = State::Browse;
    Record r;
    bool found = readFirst(r);
    bof_ = true;
    eof_ = !found;
    showRecord(r, found);
    emit stateChanged();
}

void Dataset::close() {
    if (!active()) return;
    if (state_ == State::Edit) unlockRecord(saved_);
    engineClose();
    modified_ = false;
    editors_.clear();
    bof_ = eof_ = true;
    state_ = State::Closed;
    showRecord({}, false);
    emit stateChanged();
}

void Dataset::settle() {
    if (!editing()) return;
    writePendingText();
    if (modified_)
        post();
    else
        cancel();
}

void Dataset::first() {
    checkActive();
    settle();
    Record r;
    bool found = readFirst(r);
    bof_ = true;
    eof_ = !found;
    showRecord(r, found);
}

void Dataset::last() {
    checkActive();
    settle();
    Record r;
    bool found = readLast(r);
    eof_ = true;
    bof_ = !found;
    showRecord(r, found);
}

void Dataset::next() {
    checkActive();
    settle();
    if (!hasRecord_) return;
    Record r;
    if (readNext(buffer_, r)) {
        bof_ = eof_ = false;
        showRecord(r, true);
    } else if (!eof_) {
        eof_ = true;
        emit recordChanged();
    }
}

void Dataset::prior() {
    checkActive();
    settle();
    if (!hasRecord_) return;
    Record r;
    if (readPrior(buffer_, r)) {
        bof_ = eof_ = false;
        showRecord(r, true);
    } else if (!bof_) {
        bof_ = true;
        emit recordChanged();
    }
}

void Dataset::insert() {
    checkActive();
    checkWritable();
    settle();
    saved_ = buffer_;
    savedHadRecord_ = hasRecord_;
    Record blank;
    blank.values.resize(int(fields_.size()));
    modified_ = false;
    state_ = State::Insert;
    bof_ = eof_ = false;
    showRecord(blank, false);
    emit stateChanged();
}

void Dataset::edit() {
    checkActive();
    if (editing()) return;
    if (isEmpty()) {
        insert();
        return;
    }
    checkWritable();
    lockRecord(buffer_);
    // The record as stored now: another copy may have changed it since we read it.
    Record fresh;
    if (!readAgain(buffer_, fresh)) {
        unlockRecord(buffer_);
        Record lost = buffer_;
        moveAfterLoss(lost);
        throw DbError(QStringLiteral("Запись удалена другим пользователем (таблица %1)").arg(name()));
    }
    saved_ = fresh;
    savedHadRecord_ = true;
    modified_ = false;
    state_ = State::Edit;
    showRecord(fresh, true);
    emit stateChanged();
}

void Dataset::post() {
    checkActive();
    if (!editing()) fail(QStringLiteral("Dataset not in edit or insert mode"));
    writePendingText();
    qint64 rowid = buffer_.rowid;
    if (state_ == State::Insert)
        rowid = storeNew(buffer_);
    else
        storeChanged(buffer_);
    if (state_ == State::Edit) unlockRecord(saved_);
    Record stored = buffer_;
    stored.rowid = rowid;
    Record reread;
    bool found = readAgain(stored, reread);
    modified_ = false;
    state_ = State::Browse;
    bof_ = eof_ = false;
    showRecord(found ? reread : stored, true);
    emit stateChanged();
}

void Dataset::cancel() {
    if (!editing()) return;
    if (state_ == State::Edit) unlockRecord(saved_);
    modified_ = false;
    state_ = State::Browse;
    showRecord(saved_, savedHadRecord_);
    emit stateChanged();
}

void Dataset::remove() {
    checkActive();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (isEmpty()) fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkWritable();
    Record doomed = buffer_;
    if (state_ == State::Browse) lockRecord(doomed);
    try {
        erase(doomed);
    } catch (...) {
        if (state_ == State::Browse) unlockRecord(doomed);
        throw;
    }
    unlockRecord(doomed);
    modified_ = false;
    state_ = State::Browse;
    moveAfterLoss(doomed);
    emit stateChanged();
}

// After the current record is gone: the next record, or the previous one when it was the last.
void Dataset::moveAfterLoss(const Record& lost) {
    Record r;
    bof_ = eof_ = false;
    if (readNext(lost, r)) {
        showRecord(r, true);
    } else if (readPrior(lost, r)) {
        eof_ = true;
        showRecord(r, true);
    } else {
        bof_ = eof_ = true;
        showRecord({}, false);
    }
}

void Dataset::refresh() {
    checkActive();
    settle();
    Record r;
    if (hasRecord_ && readAgain(buffer_, r)) {
        showRecord(r, true);
    } else if (hasRecord_) {
        moveAfterLoss(Record(buffer_));
    } else {
        bool found = readFirst(r);
        bof_ = true;
        eof_ = !found;
        showRecord(r, found);
    }
}

bool Dataset::locate(const QString& fieldName, const QVariant& value) {
    checkActive();
    settle();
    Field& field = fieldByName(fieldName);
    Record r;
    for (bool found = readFirst(r); found; found = readNext(Record(r), r)) {
        if (r.values[field.index()] == value) {
            showFound(r);
            return true;
        }
    }
    return false;
}
