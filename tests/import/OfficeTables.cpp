/*
 * Makes table files in the Paradox format for tests, with contents computed from the record and
 * field numbers, so the same call gives the same records. writeTable turns a table definition and
 * a Layout into the writer's field list, fills and writes the records and returns their values in
 * the order of the definition. Memo fields are plain text in one record of three and otherwise RTF
 * from rtfSummary, with summaryLength choosing the size.
 */
#include "OfficeTables.h"

#include "ParadoxWriter.h"

#include <QDate>
#include <QDir>

namespace office {
namespace {

bool inKey(const TableDef& def, const FieldDef& f) {
    return def.primaryKey.contains(f.name);
}

QString hex(uchar b) {
    return QString::number(b, 16).rightJustified(2, QLatin1Char('0'));
}

} // namespace

// length is a lower bound: words are added until it is reached, and the closing nine bytes come on
// top. If text is not null it gets the readable text, without the last space.
QByteArray rtfSummary(int record, int length, QString* text) {
    static const char* const words[] = {
        "\xcf\xee\xf1\xf2\xe0\xed\xee\xe2\xeb\xe5\xed\xe8\xe5", // Постановление
        "\xee",
        "\xf0\xe5\xec\xee\xed\xf2\xe5",
        "\xe4\xee\xf0\xee\xe3\xe8",
        "\xb8\xec\xea\xee\xf1\xf2\xe8",
        "\xb9"};
    QByteArray rtf(
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    QByteArray plain;
    rtf += QByteArray::number(record) + ' ';
    plain += QByteArray::number(record) + ' ';
    // For record 2 and length 120 the header and number take 112 bytes; the first word and its
    // space make 126, so one word is enough.
    for (int i = 0; rtf.size() < length; ++i) {
        const QByteArray w(words[i % 6]);
        plain += w + ' ';
        if (i % 2 == 0) {
            rtf += w + ' '; // raw cp1251 bytes, as older controls wrote them
        } else {
            for (char c : w)
                rtf += "\\'" + hex(uchar(c)).toLatin1();
            rtf += ' ';
        }
    }
    rtf += "\\par\r\n}\r\n";
    if (text) {
        QString decoded;
        for (char c : plain.trimmed()) {
            const uchar b = uchar(c);
            // cp1251: А..я from 0xC0, Ё 0xA8, ё 0xB8, № 0xB9
            decoded += b >= 0xC0   ? QChar(0x410 + b - 0xC0)
                       : b == 0xB8 ? QChar(0x451)
                       : b == 0xB9 ? QChar(0x2116)
                                   : QChar(b);
        }
        *text = decoded;
    }
    return rtf;
}

// Multiples of 17 are tested first, so 51 gives 5000 and not the length for multiples of 3; record
// 3 gives 150 + 3 * 120 = 510 and record 2 gives 120.
int summaryLength(int record) {
    return record % 17 == 0 ? 5000 : record % 3 == 0 ? 150 + (record % 5) * 120 : 120;
}

QList<QVariantList> writeTable(const QString& folder, const TableDef& def, const Layout& layout, int count) {
    const QList<FieldDef> fields = def.storedFields();
    QList<int> order;
    if (layout.fieldOrder.isEmpty())
        for (int i = 0; i < fields.size(); ++i)
            order << i;
    for (const QString& name : layout.fieldOrder)
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) order << i;

    QList<paradoxwriter::Field> old;
    for (int i : order) {
        const FieldDef& f = fields[i];
        // old.size() is the place of the field being added, so this picks its spelling from
        // fieldOrder; it holds only while every name there matches exactly one field.
        const QString name = layout.fieldOrder.isEmpty() ? f.name : layout.fieldOrder[old.size()];
        switch (f.type) {
        case FieldType::String:
            old.append({name, 'A', f.size});
            break;
        case FieldType::Date:
            old.append({name, 'D', 4});
            break;
        case FieldType::Memo:
            old.append({name, 'M', f.size + 10});
            break;
        case FieldType::AutoInc:
            old.append({name, '+', 4});
            break;
        }
    }
    paradoxwriter::Writer writer(old, layout.codePage, layout.sortOrder);
    if (layout.headerCodePage >= 0) writer.setHeaderCodePage(layout.headerCodePage);

    QList<QVariantList> stored;
    qint64 lastNumber = 0;
    for (int r = 1; r <= count; ++r) {
        QVariantList row(fields.size()), oldRow;
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef& f = fields[i];
            // Key fields are never blank. The others are blank in every seventh record, shifted by
            // the field's place: field 2 in records 5, 12 and 19.
            const bool blank = !inKey(def, f) && (r + i) % 7 == 0;
            QVariant value, kept;
            if (!blank) {
                switch (f.type) {
                case FieldType::String: {
                    const QString text = QStringLiteral("%1 ёЁ №%2 Щя").arg(f.name).arg(r).left(f.size);
                    value = kept = text;
                    break;
                }
                case FieldType::Date: {
                    const QDate d = QDate(1995, 1, 1).addDays(r * 37 + i);
                    value = d;
                    kept = d.toString(Qt::ISODate);
                    break;
                }
                case FieldType::Memo:
                    if (r % 3 == 1) {
                        const QString text = QStringLiteral("Обычный текст %1\r\nвторая строка ё").arg(r);
                        value = kept = text;
                    } else {
                        const QByteArray rtf = rtfSummary(r, summaryLength(r));
                        value = rtf;
                        // Latin-1 maps each byte to one character, so toLatin1 below gives the
                        // same bytes back to the writer.
                        kept = QString::fromLatin1(rtf);
                    }
                    break;
                case FieldType::AutoInc:
                    lastNumber = 2 * r + 1; // numbers with gaps, as deletions leave them
                    value = kept = lastNumber;
                    break;
                }
            }
            row[i] = kept;
        }
        for (int i : order) {
            const FieldDef& f = fields[i];
            QVariant v = row[i];
            if (f.type == FieldType::Date && v.isValid()) v = QDate::fromString(v.toString(), Qt::ISODate);
            if (f.type == FieldType::Memo && v.isValid() && v.toString().startsWith(QLatin1String("{\\rtf")))
                v = v.toString().toLatin1();
            oldRow << v;
        }
        writer.add(oldRow);
        stored << row;
    }
    // Numbers rise with the records, so lastNumber is the highest one written, or 0 when none was;
    // a positive layout value takes its place.
    writer.setLastAutoIncrement(layout.lastAutoIncrement > 0 ? layout.lastAutoIncrement : lastNumber);
    writer.write(QDir(folder).filePath(layout.fileName));
    return stored;
}

} // namespace office
