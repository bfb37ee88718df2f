#pragma once
// The rows of a short reference list as this copy keeps them (TableDef::kept): read whole once in the
// order of the index in use, then answered from memory, with no statement of the engine, for as long as
// the engine's change mark says that no copy has changed the table since.

#include "Dataset.h"
#include "TableDef.h"

#include <functional>
#include <optional>
#include <vector>

class KeptRows {
public:
    // A list longer than this is not kept: it is read at each look-up, as any table is.
    static constexpr int limit = 10000;

    // The rows in the order of `index` as of the engine's `mark`; read anew through `read(count)` (up to
    // count rows from the first) when those kept are of an older mark or of another order. None for a
    // list longer than the limit.
    const std::vector<Record>* rows(const QString& index, qint64 mark,
                                    const std::function<std::vector<Record>(int count)>& read);
    void drop();

    // The first of the rows whose field holds the value, compared as the engines compare a stored value
    // with the one looked up: as stored (dates as ISO text), a blank never equal to anything.
    static const Record* find(const std::vector<Record>& rows, int field, FieldType type,
                              const QVariant& value);

private:
    QString index_;
    std::optional<qint64> mark_;
    bool tooLong_ = false;
    std::vector<Record> rows_;
};
