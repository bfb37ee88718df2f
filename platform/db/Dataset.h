#pragma once
// A dataset: a table or a query with a current record, the states closed, browse, edit and insert, and the
// operations every window, control and report calls. The rules of each operation live here once; a table
// or a query supplies only how records are read, locked and stored.

#include "Field.h"

#include <QObject>
#include <QVector>
#include <memory>
#include <vector>

// A bound control that may hold typed text not yet written to its field; settling the pending edit asks
// each one to write it first, which can fail.
class PendingEditor {
public:
    virtual ~PendingEditor() = default;
    virtual void writePendingText() = 0;
};

// One record as read: its row id, the declared field values, and its key on the current index.
struct Record {
    qint64 rowid = 0;
    QVector<QVariant> values;
    QVector<QVariant> key;
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Browse, Edit, Insert };

    explicit Dataset(const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }
    State state() const { return state_; }
    bool active() const { return state_ != State::Closed; }
    bool editing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool isEmpty() const { return !hasRecord_ && state_ != State::Insert; }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool modified() const { return modified_; }
    virtual bool readOnly() const { return false; }

    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const; // fails with "Field '%s' not found"

    void open();
    void close();
    void first();
    void last();
    void next();
    void prior();
    void insert();
    void edit();
    void post();
    void cancel();
    void remove(); // delete
    void refresh();
    void settle(); // settle the pending edit
    // Moves to the first record, in the current order, whose field equals the value; false leaves the
    // dataset where it was.
    virtual bool locate(const QString& fieldName, const QVariant& value);

    void registerEditor(PendingEditor* editor);
    void unregisterEditor(PendingEditor* editor);

    // The current record as read (with any pending changes), for views that show several records.
    const Record& currentRecord() const { return buffer_; }
    bool hasCurrentRecord() const { return hasRecord_; }

    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant& value);

signals:
    void stateChanged();
    void recordChanged(); // moved, re-read, or the dataset opened or closed
    void fieldChanged(Field* field);

protected:
    void setFieldDefs(const QList<FieldDef>& defs);
    [[noreturn]] void fail(const QString& text) const;
    void checkActive() const;
    void showRecord(const Record& record, bool found);
    // A record found by a search or a jump: current, and neither at the beginning nor past the end.
    void showFound(const Record& record);
    const Record& current() const { return buffer_; }
    bool hasRecord() const { return hasRecord_; }

    // What a table or query supplies. Reads return false when there is no such record.
    virtual void engineOpen() = 0;
    virtual void engineClose() = 0;
    virtual bool readFirst(Record& out) = 0;
    virtual bool readLast(Record& out) = 0;
    virtual bool readNext(const Record& from, Record& out) = 0;
    virtual bool readPrior(const Record& from, Record& out) = 0;
    virtual bool readAgain(const Record& record, Record& out) = 0;
    virtual void lockRecord(const Record&) {}
    virtual void unlockRecord(const Record&) {}
    // A post or a delete with the re-read that goes with it is one write: all of it is stored, or none.
    virtual void beginWrite() {}
    virtual void commitWrite() {}
    // Commits, then unlocks the record (the one in edit, or deleted).
    virtual void commitAndUnlock(const Record& record) {
        commitWrite();
        unlockRecord(record);
    }
    virtual void rollbackWrite() noexcept {}
    virtual qint64 storeNew(const Record& record) = 0; // returns the new row id
    virtual void storeChanged(const Record& record) = 0;
    virtual void erase(const Record& record) = 0;
    // The message when the record shown is no longer in the table.
    virtual QString deletedText(const Record& record) const;

private:
    void step(bool forward);
    void showEnd(bool atStart); // the first or the last record, or none in an empty dataset
    void writePendingText();
    void checkWritable() const;
    void moveAfterLoss(const Record& lost);
    [[noreturn]] void failLost(const Record& lost);
    void setState(State state);

    State state_ = State::Closed;
    std::vector<std::unique_ptr<Field>> fields_;
    Record buffer_; // the current record, with any pending changes
    Record saved_;  // the record before edit or insert, to return to on cancel
    bool savedHadRecord_ = false;
    bool hasRecord_ = false;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    std::vector<PendingEditor*> editors_;
};
