#pragma once
// A dataset over rows held in memory: the fixture the report tests run templates over.

#include "Dataset.h"

#include <QDate>

class MemoryDataset : public Dataset {
public:
    MemoryDataset(const QString& name, const QList<FieldDef>& defs, QVector<QVector<QVariant>> rows = {})
        : Dataset(name)
        , rows_(std::move(rows)) {
        setFieldDefs(defs);
    }
    QVector<QVector<QVariant>> rows_;
    int reads = 0; // records read, to see that a run moved a dataset or not

protected:
    void engineOpen() override {}
    void engineClose() override {}
    bool at(qsizetype i, Record& out) {
        if (i < 0 || i >= rows_.size()) return false;
        ++reads;
        out.rowid = i + 1;
        out.values = rows_[i];
        return true;
    }
    bool readFirst(Record& out) override { return at(0, out); }
    bool readLast(Record& out) override { return at(rows_.size() - 1, out); }
    bool readNext(const Record& from, Record& out) override { return at(from.rowid, out); }
    bool readPrior(const Record& from, Record& out) override { return at(from.rowid - 2, out); }
    bool readAgain(const Record& r, Record& out) override { return at(r.rowid - 1, out); }
    qint64 storeNew(const Record& r) override {
        rows_.append(r.values);
        return rows_.size();
    }
    void storeChanged(const Record& r) override { rows_[r.rowid - 1] = r.values; }
    void erase(const Record& r) override { rows_.remove(r.rowid - 1); }
};

// Rows numbered 1..count in a String field Nom, with a Memo field Fabula and a Date field Date.
inline QList<FieldDef> journalFields() {
    return {{QStringLiteral("Nom"), FieldType::String, 10, {}},
            {QStringLiteral("Date"), FieldType::Date, 0, {}},
            {QStringLiteral("Fabula"), FieldType::Memo, 0, {}}};
}
inline QVector<QVector<QVariant>> numberedRows(int count) {
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(
            {QString::number(i), QDate(2026, 1, 1).addDays(i - 1), QStringLiteral("текст %1").arg(i)});
    return rows;
}
