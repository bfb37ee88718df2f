#include "ParadoxFuzzInput.h"

#include "ParadoxError.h"
#include "ParadoxTable.h"

#include <cstdlib>

namespace paradoxfuzz {

QByteArray pack(const QByteArray& table, const QByteArray& memo) {
    QByteArray out;
    const quint32 n = quint32(table.size());
    out.append(char(n & 0xFF))
        .append(char((n >> 8) & 0xFF))
        .append(char((n >> 16) & 0xFF))
        .append(char(n >> 24));
    return out + table + memo;
}

bool readInput(const uint8_t* data, size_t size) {
    QByteArray table;
    QByteArray memo;
    if (size < 4) {
        table = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    } else {
        const size_t n =
            size_t(data[0]) | (size_t(data[1]) << 8) | (size_t(data[2]) << 16) | (size_t(data[3]) << 24);
        const size_t tableSize = n < size - 4 ? n : size - 4;
        table = QByteArray(reinterpret_cast<const char*>(data + 4), qsizetype(tableSize));
        memo =
            QByteArray(reinterpret_cast<const char*>(data + 4 + tableSize), qsizetype(size - 4 - tableSize));
    }
    try {
        paradox::ParadoxTable t(table, memo, QStringLiteral("fuzz.db"));
        QVariantList values;
        qint64 records = 0;
        bool whole = true;
        while (t.readNext(values)) {
            ++records;
            for (int i = 0; i < t.fields().size(); ++i)
                (void)t.blobBytes(i);
            for (const paradox::FieldDamage& d : t.damage()) {
                if (!t.describe(d).startsWith(QStringLiteral("Файл «")) || d.kept >= d.length) std::abort();
                whole = false;
            }
        }
        // A table that reads without complaint has exactly the records its header counts, or says why not.
        if (records != t.recordsInFile() || (records != t.recordCount() && !t.isCut() && !t.countDiffers()))
            std::abort();
        return whole;
    } catch (const paradox::ParadoxError& e) {
        if (!e.message().startsWith(QStringLiteral("Файл «")) &&
            !e.message().startsWith(QStringLiteral("Кодовая")))
            std::abort();
        return false;
    }
}

} // namespace paradoxfuzz
