#include "Dataset.h"

#include "DbError.h"
#include "TextCut.h"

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
        // The server keeps no such character and the table files would: neither engine gets it.
        if (text.contains(QChar(0)))
            fail(QStringLiteral("Текст поля «%1» содержит символ с кодом 0, которого база данных не хранит: "
                                "уберите его из текста")
                     .arg(field.name()));
        // A string field holds at most its size: a longer text is cut when it is stored.
        if (field.type() == FieldType::String && field.size() > 0)
            text = textcut::toCharacters(text, field.size());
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
    showEnd(true);
}

void Dataset::last() {
    checkActive();
    settle();
    showEnd(false);
}

void Dataset::showEnd(bool atStart) {
    Record r;
    const bool found = atStart ? readFirst(r) : readLast(r);
    bof_ = atStart || !found;
    eof_ = !atStart || !found;
    showRecord(r, found);
}

void Dataset::next() {
    step(true);
}

void Dataset::prior() {
    step(false);
}

void Dataset::step(bool forward) {
    checkActive();
    settle();
    if (!hasRecord_) return;
    Record r;
    if (forward ? readNext(buffer_, r) : readPrior(buffer_, r)) {
        bof_ = eof_ = false;
        showRecord(r, true);
        return;
    }
    // Running into the end stays on the record and says so once.
    bool& end = forward ? eof_ : bof_;
    if (!end) {
        end = true;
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
    bool found = false;
    try {
        found = readAgain(buffer_, fresh);
    } catch (...) {
        unlockRecord(buffer_);
        throw;
    }
    if (!found) {
        unlockRecord(buffer_);
        failLost(buffer_);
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
    // Stored and read back in one write, still under the record's lock: when any step fails nothing is
    // stored and the dataset stays as it was; when the write is done the record is stored, whatever comes.
    Record stored = buffer_, reread;
    bool found = false;
    beginWrite();
    try {
        if (state_ == State::Insert)
            stored.rowid = storeNew(buffer_);
        else
            storeChanged(buffer_);
        found = readAgain(stored, reread);
        if (state_ == State::Edit)
            commitAndUnlock(saved_);
        else
            commitWrite();
    } catch (...) {
        rollbackWrite();
        throw;
    }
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
    const Record doomed = buffer_;
    // A record in edit was locked and read afresh when the edit began; one shown in browse is locked and
    // read afresh now, so that a record another copy deleted is never taken for the one that came after.
    const bool browse = state_ == State::Browse;
    if (browse) lockRecord(doomed);
    bool found = true;
    try {
        beginWrite();
        try {
            Record fresh;
            if (browse) found = readAgain(doomed, fresh);
            if (found) erase(doomed);
            commitAndUnlock(doomed);
        } catch (...) {
            rollbackWrite();
            throw;
        }
    } catch (...) {
        if (browse) unlockRecord(doomed);
        throw;
    }
    if (!found) failLost(doomed);
    modified_ = false;
    state_ = State::Browse;
    moveAfterLoss(doomed);
    emit stateChanged();
}

QString Dataset::deletedText(const Record&) const {
    return QStringLiteral("Запись удалена другим пользователем");
}

// The record shown is gone: the dataset moves on as after a delete, and the clerk is told why.
void Dataset::failLost(const Record& lost) {
    const QString text = deletedText(lost);
    try {
        moveAfterLoss(lost);
    } catch (const DbError&) {
        // The table cannot be read just now: the lost record stays shown, and the next move reads again.
    }
    throw DbError(text);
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
        showEnd(true);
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
