/*
 * Writes small sets of old tables, flawed in at most one way, and returns what an import must make
 * of them, down to the wording of the summary. The cutting and patching cases start from
 * decrees(), which writes an intact journal and gives its rows; they then change the bytes on disk
 * and correct only the affected rows, lines and status. Places are worked out while the files are
 * still whole, since memoPlaces() finds memos by content and recordPlace() reads the header from
 * disk. Short-list cases instead pair a header's code page with text in the same or another one.
 * Status 0 means all came, 4 remarks only, 3 something left out.
 */
#include "DamagedFolders.h"

#include "CodePages.h"
#include "OfficeTables.h"
#include "ParadoxTable.h"
#include "ParadoxWriter.h"
#include "Tables.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace damaged {
namespace {

// The expected counts and the number of the last record derive from this, so a change here carries
// through the expected summary lines.
constexpr int kDecrees = 120;
// Step by which memo offsets are rounded down to the start of their block, and against which
// memoFileLine() checks a cut.
constexpr int kMemoChunk = 4096;
// The old folder's spelling. The expected rows are keyed by our own spelling, "J3.db", and the
// summary lines name both.
const char* const kJournal = "J3.DB";
const char* const kMemo = "J3.MB";

// Throws instead of returning empty bytes, so that a missing fixture cannot pass for a damaged
// one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read a fixture file");
    return f.readAll();
}

// Replaces the whole file, so shorter bytes leave a shorter file; a partial write counts as a
// failure.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a fixture file");
}

// Overwrites four bytes in place, the lowest first: 125 becomes 7D 00 00 00. `b` must already
// reach at + 4.
void putU32(QByteArray& b, qint64 at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Index of a field in the order of storedFields(), which is the order of the values in
// Expected::rows. Callers index with the result unchecked, hence the throw for an unknown name.
int column(const TableDef& def, const char* name) {
    const QList<FieldDef> fields = def.storedFields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == QLatin1String(name)) return i;
    throw std::logic_error("no such field");
}

// The decree journal of the office's layout, in `codePage` under a header saying `headerCodePage`.
Expected decrees(const QString& folder, int codePage = 866, int headerCodePage = -1) {
    office::Layout layout;
    layout.fileName = QString::fromLatin1(kJournal);
    layout.codePage = codePage;
    layout.headerCodePage = headerCodePage;
    Expected e;
    e.rows[QStringLiteral("J3.db")] = office::writeTable(folder, tables::decrees(), layout, kDecrees);
    // The summary's columns: our file, the old file, records found, records brought across,
    // records refused.
    e.tableRows << QStringLiteral("J3.db J3.DB %1 %1 0").arg(kDecrees);
    return e;
}

// Where the memo of a decree lies in the memo file: the summaries too long for the record.
struct MemoPlace {
    int record; // 1-based
    qint64 at;  // of its first byte in the memo file
    QByteArray bytes;
};

// Finds memos by searching the memo file for their bytes, so `mb` must be the uncut file: a memo
// that is missing there throws. The places come in record order, which need not be their order in
// the file.
QList<MemoPlace> memoPlaces(const Expected& e, const QByteArray& mb) {
    const int fabula = column(tables::decrees(), "Fabula");
    const QList<QVariantList>& rows = e.rows[QStringLiteral("J3.db")];
    QList<MemoPlace> places;
    for (int r = 0; r < rows.size(); ++r) {
        const QString stored = rows[r][fabula].toString();
        if (!stored.startsWith(QLatin1String("{\\rtf"))) continue; // plain summaries fit the record
        // A stored RTF memo keeps one character per byte, so Latin-1 gives the original bytes
        // back.
        const QByteArray bytes = stored.toLatin1();
        // A summary no longer than the field's size lies wholly in the record and has no place in
        // the memo file.
        if (bytes.size() <= tables::decrees().find(QStringLiteral("Fabula"))->size) continue;
        const qint64 at = mb.indexOf(bytes);
        if (at < 0) throw std::logic_error("a summary is not in the memo file");
        places.append({r + 1, at, bytes});
    }
    return places;
}

// The place of a record in the journal file, from its header.
struct RecordPlace {
    qint64 start;     // of the record
    qint64 reference; // of the memo reference of field Fabula
};

// Counts on records filling the blocks in order, each block opening with 6 bytes of its own. With
// 4096-byte blocks and 25-byte records, (4096 - 6) / 25 gives 163 per block, so record 164 starts
// 6 bytes into the second block. Call it before the table is altered, as the header is read from
// the file.
RecordPlace recordPlace(const QString& path, int record) {
    const paradox::ParadoxTable table(path);
    const paradox::TableHeader& h = table.header();
    const paradox::FieldInfo& fabula = h.fields[h.fieldIndex(QStringLiteral("Fabula"))];
    const int perBlock = (h.blockSize - 6) / h.recordSize;
    const qint64 start = h.headerSize + qint64((record - 1) / perBlock) * h.blockSize + 6 +
                         qint64((record - 1) % perBlock) * h.recordSize;
    // The reference is the last 10 bytes of the memo field, after the text kept in the record: in
    // a field 210 wide it starts at byte 200.
    return {start, start + fabula.offset + fabula.width - 10};
}

QString memoFileLine(qint64 size) {
    // The line speaks of a cut inside a block; a size such as 8192 ends exactly on a boundary and
    // would make the expectation false.
    if (size % kMemoChunk == 0) throw std::logic_error("the memo file is not cut inside a block");
    return QStringLiteral("J3.db: файл мемо «J3.MB» обрывается внутри последнего блока (в нём %1 байт); "
                          "мемо, чьи байты в файле есть, перенесены целиком")
        .arg(size);
}

// Goes with status 0, and kRemarks with status 4; the cases with status 3 spell out their own
// closing line, since it counts what was left out.
const QString kAllCame = QStringLiteral("Итог: перенесено всё.");
const QString kRemarks =
    QStringLiteral("Итог: перенесено всё, что есть в старых таблицах; замечания выше стоит проверить.");

// `text` written in 1251 and read in `codePage`.
QString as1251Read(const QString& text, int codePage) {
    // Looks for the 1251 byte of each character and decodes that byte again: п is EF in 1251,
    // which 866 reads as я, so «план» becomes «яырэ». A character that 1251 lacks is dropped.
    QString out;
    for (QChar c : text)
        for (int b = 0; b < 256; ++b)
            if (codepage::decodeByte(uint8_t(b), 1251) == c.unicode()) {
                out += QChar(codepage::decodeByte(uint8_t(b), codePage));
                break;
            }
    return out;
}

// Curators and document types (none: no table), the text in `codePage` under a header saying 866.
void shortLists(const QString& folder, int codePage, const QStringList& curators, const QStringList& types) {
    // The header says 866 whatever `codePage` the text is in; the two differing is what makes the
    // header wrong. An empty list writes no file, so a case can have one table alone.
    paradoxwriter::Writer rez({{"Nom", '+', 4}, {"Fio_rez", 'A', 25}}, codePage);
    rez.setHeaderCodePage(866);
    for (int i = 0; i < curators.size(); ++i)
        rez.add({qint64(i + 1), curators[i]});
    // Curators are numbered from 1 without gaps, so the last number given equals their count.
    rez.setLastAutoIncrement(curators.size());
    if (!curators.isEmpty()) rez.write(QDir(folder).filePath(QStringLiteral("Rez.DB")));
    paradoxwriter::Writer tip({{"Nazv", 'A', 25}}, codePage);
    tip.setHeaderCodePage(866);
    for (const QString& t : types)
        tip.add({t});
    if (!types.isEmpty()) tip.write(QDir(folder).filePath(QStringLiteral("Tip.DB")));
}

// Must number the curators just as shortLists() does, from 1 in list order.
QList<QVariantList> curatorRows(const QStringList& names) {
    QList<QVariantList> rows;
    for (int i = 0; i < names.size(); ++i)
        rows << QVariantList{qint64(i + 1), names[i]};
    return rows;
}

QList<QVariantList> typeRows(const QStringList& names) {
    QList<QVariantList> rows;
    for (const QString& n : names)
        rows << QVariantList{n};
    return rows;
}

// RTF as the rich edit control writes Russian: every letter as \'hh in cp1251.
QByteArray escaped(const QString& text) {
    // ASCII passes through unescaped, so a brace or backslash in `text` would act as RTF. A
    // character that 1251 lacks is dropped.
    QByteArray out;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        for (int b = 0x80; b < 256; ++b)
            if (codepage::decodeByte(uint8_t(b), 1251) == c.unicode()) {
                // Bytes from 0x80 up always give two hex digits, as the escape needs: И is C8 and
                // becomes \'c8.
                out += "\\'" + QByteArray::number(b, 16);
                break;
            }
    }
    return out;
}

} // namespace

// Cuts right after the memo that ends furthest into the file. No memo loses a byte, so the rows
// stay as written and the status is that of a remark.
Expected memoTailCut(const QString& folder) {
    Expected e = decrees(folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(kMemo));
    const QByteArray mb = readFile(path);
    qint64 end = 0;
    for (const MemoPlace& p : memoPlaces(e, mb))
        end = qMax(end, p.at + p.bytes.size());
    // Proves that only zero padding is cut away; any other byte there would mean that the case
    // removes real content.
    if (mb.mid(end).count('\0') != mb.size() - end) throw std::logic_error("bytes after the last memo");
    writeFile(path, mb.left(end));
    e.lines << memoFileLine(end) << kRemarks;
    e.status = 4;
    return e;
}

// The import must keep the part of the memo that is still in the file, so the expected field is a
// prefix of the memo and not blank.
Expected memoCut(const QString& folder) {
    Expected e = decrees(folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(kMemo));
    const QByteArray mb = readFile(path);
    const QList<MemoPlace> places = memoPlaces(e, mb);
    // The last memo is the one ending furthest into the file, whatever its record number. Cutting
    // inside any other would damage the memos behind it as well.
    const MemoPlace last = *std::max_element(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return a.at + a.bytes.size() < b.at + b.bytes.size();
    });
    // Takes 100 bytes off the memo's end; the memo must be longer than that for `kept` to stay
    // positive.
    const qint64 cut = last.at + last.bytes.size() - 100;
    writeFile(path, mb.left(cut));
    const qint64 kept = last.bytes.size() - 100;
    e.rows[QStringLiteral("J3.db")][last.record - 1][column(tables::decrees(), "Fabula")] =
        QString::fromLatin1(last.bytes.left(kept));
    // The message names the start of the block holding the memo, not the memo itself: a memo at
    // 10000 gives 10000 / 4096 * 4096 = 8192.
    e.lines << memoFileLine(cut)
            << QStringLiteral(
                   "J3.db, запись %1: поле Fabula перенесено не целиком, %2 байт из %3 — файл «J3.MB»: "
                   "обрывается в блоке по смещению %4, не дойдя до конца мемо")
                   .arg(last.record)
                   .arg(kept)
                   .arg(last.bytes.size())
                   .arg(last.at / kMemoChunk * kMemoChunk)
            << QStringLiteral(
                   "Итог: перенесено не всё — мемо перенесено не целиком или оставлено пустыми: 1; "
                   "подробности выше.");
    e.status = 3;
    return e;
}

// Redirects the reference of the first record whose summary lies in the memo file, leaving that
// file whole. The field is expected blank, while the rest of its record comes across.
Expected pointerPastEnd(const QString& folder) {
    Expected e = decrees(folder);
    const QString table = QDir(folder).filePath(QString::fromLatin1(kJournal));
    const qint64 memoSize = readFile(QDir(folder).filePath(QString::fromLatin1(kMemo))).size();
    const MemoPlace first =
        memoPlaces(e, readFile(QDir(folder).filePath(QString::fromLatin1(kMemo)))).first();
    // Sixteen blocks past the end. The low byte of the reference is set to FF below, yet the
    // message must name `beyond` itself, so the memo file's size has to be a multiple of 256: size
    // 0x3000 gives 0x13000, written as 0x130FF.
    const qint64 beyond = memoSize + 16 * kMemoChunk;
    QByteArray db = readFile(table);
    // Changes only the first four of the reference's ten bytes. recordPlace() still reads the
    // unaltered table here.
    putU32(db, recordPlace(table, first.record).reference, quint32(beyond) | 0xFF);
    writeFile(table, db);
    e.rows[QStringLiteral("J3.db")][first.record - 1][column(tables::decrees(), "Fabula")] = QVariant();
    e.lines << QStringLiteral("J3.db, запись %1: поле Fabula оставлено пустым — файл «J3.MB»: ссылка на блок "
                              "по смещению %2 за концом файла (в файле %3 байт)")
                   .arg(first.record)
                   .arg(beyond)
                   .arg(memoSize)
            << QStringLiteral(
                   "Итог: перенесено не всё — мемо перенесено не целиком или оставлено пустыми: 1; "
                   "подробности выше.");
    e.status = 3;
    return e;
}

namespace {

// Falsifies only the header's record count and leaves the data blocks alone, so the rows and the
// table line from decrees() still hold. Callers must add the closing line and the status, which
// depend on the direction of the error.
Expected headerCounts(const QString& folder, int counted) {
    Expected e = decrees(folder);
    const QString table = QDir(folder).filePath(QString::fromLatin1(kJournal));
    QByteArray db = readFile(table);
    putU32(db, 0x06, quint32(counted));
    writeFile(table, db);
    e.lines << QStringLiteral(
                   "J3.db: в заголовке файла «J3.DB» указано записей: %1, а в его блоках данных их %2; "
                   "перенесены записи блоков данных")
                   .arg(counted)
                   .arg(kDecrees);
    return e;
}

} // namespace

// The header says 125 and the blocks hold 120: the 5 that cannot be found count as left out, hence
// status 3 although every written record arrives.
Expected headerCountsMore(const QString& folder) {
    Expected e = headerCounts(folder, kDecrees + 5);
    e.lines << QStringLiteral(
        "Итог: перенесено не всё — записей по заголовкам не найдено: 5; подробности выше.");
    e.status = 3;
    return e;
}

// The header says 100 and the blocks hold 120: all 120 are expected, so the mismatch is only a
// remark.
Expected headerCountsFewer(const QString& folder) {
    Expected e = headerCounts(folder, kDecrees - 20);
    e.lines << kRemarks;
    e.status = 4;
    return e;
}

namespace {

// The decree journal, three curators and two document types, all in `codePage` under headers saying 866.
Expected journalAndShortLists(const QString& folder, int codePage) {
    // The journal shares the lists' header and text code page, and has enough text to be judged
    // by; the lists are too short for that and lean on it.
    Expected e = decrees(folder, codePage, 866);
    const QStringList curators{"Ли В.", "Ян С.", "Ко Д."};
    const QStringList types{"Указ", "Акт"};
    shortLists(folder, codePage, curators, types);
    e.rows[QStringLiteral("Rez.db")] = curatorRows(curators);
    e.rows[QStringLiteral("Tip.db")] = typeRows(types);
    e.tableRows << QStringLiteral("Rez.db Rez.DB 3 3 0") << QStringLiteral("Tip.db Tip.DB 2 2 0");
    return e;
}

// `letters` is the number of non-ASCII characters in the whole table, and `first` the sample text
// as read in 1251.
QString provedByJournal(const QString& table, int letters, const QString& first) {
    return QStringLiteral(
               "%1: кодовая страница 1251 — взята вместо 866 (по заголовку таблицы): текста в таблице "
               "мало, чтобы судить по нему самому (знаков не из ASCII: %2), а другие таблицы папки с "
               "тем же заголовком (J3.DB) читаются по-русски под 1251; под 1251 «%3»")
        .arg(table)
        .arg(letters)
        .arg(first);
}

} // namespace

Expected shortListsUnderWrongHeader(const QString& folder) {
    Expected e = journalAndShortLists(folder, 1251);
    // Three curators with three Cyrillic letters each make 9; «Указ» and «Акт» make 4 + 3 = 7.
    // Changing the names means changing these numbers.
    e.lines << provedByJournal(QStringLiteral("Rez.db"), 9, QStringLiteral("Ли В."))
            << provedByJournal(QStringLiteral("Tip.db"), 7, QStringLiteral("Указ")) << kAllCame;
    return e;
}

// Differs from the wrong-header case only in the text's code page: the header is now believed, and
// no doubt is voiced.
Expected shortListsUnderRightHeader(const QString& folder) {
    Expected e = journalAndShortLists(folder, 866);
    e.lines << QStringLiteral("Rez.db: кодовая страница 866 — по заголовку таблицы")
            << QStringLiteral("Tip.db: кодовая страница 866 — по заголовку таблицы") << kAllCame;
    return e;
}

Expected shortListUndecidable(const QString& folder) {
    // Lower-case а to п in cp1251 are р to я in 866: the text reads as Russian letters either way.
    const QStringList types{"план", "дело"};
    shortLists(folder, 1251, {}, types);
    Expected e;
    // With nothing to decide, the header's 866 is kept, so the rows are expected misread: «план»
    // arrives as «яырэ». The 8 in the warning is the letters of both words.
    const QStringList as866{as1251Read(types[0], 866), as1251Read(types[1], 866)};
    e.rows[QStringLiteral("Tip.db")] = typeRows(as866);
    e.tableRows << QStringLiteral("Tip.db Tip.DB 2 2 0");
    e.lines << QStringLiteral("Tip.db: кодовая страница 866 — по заголовку таблицы")
            << QStringLiteral(
                   "Tip.db: внимание: кодовая страница не определена: текста в таблице мало, чтобы "
                   "судить по нему самому (знаков не из ASCII: 8), других таблиц с тем же заголовком "
                   "и достаточным текстом в папке нет; под 866 «%1», под 1251 «план»; взята 866 — "
                   "если текст таблицы не такой, повторите импорт с --codepage N")
                   .arg(as866[0])
            << kRemarks;
    e.status = 4;
    return e;
}

Expected shortListAlone(const QString& folder) {
    const QStringList curators{"Ли В.", "Ян С.", "Ко Д."};
    // In 866 the capitals of this 1251 text turn into box-drawing characters, «Ли В.» into «╦ш
    // ┬.», which is what rules 866 out here, unlike in the undecidable case.
    shortLists(folder, 1251, curators, {});
    Expected e;
    e.rows[QStringLiteral("Rez.db")] = curatorRows(curators);
    e.tableRows << QStringLiteral("Rez.db Rez.DB 3 3 0");
    // Two lines on one table: the choice of 1251 with its reason, then the warning that so little
    // text does not settle it, which makes the status 4.
    e.lines << QStringLiteral(
                   "Rez.db: кодовая страница 1251 — взята вместо 866 (по заголовку таблицы): под 866 "
                   "текст не похож на русский, под 1251 читается")
            << QStringLiteral(
                   "Rez.db: внимание: кодовая страница не определена: текста в таблице мало, чтобы "
                   "судить по нему самому (знаков не из ASCII: 9), других таблиц с тем же заголовком "
                   "и достаточным текстом в папке нет; под 866 «%1», под 1251 «Ли В.»; взята 1251 — "
                   "если текст таблицы не такой, повторите импорт с --codepage N")
                   .arg(as1251Read(curators[0], 866))
            << kRemarks;
    e.status = 4;
    return e;
}

// `bytes` must lie between 1 and the record size, so that exactly one record is lost. It is
// captured by value because the returned case runs after this call has ended.
Case recordCutBeforeItsEnd(int bytes) {
    return [bytes](const QString& folder) {
        Expected e = decrees(folder);
        const QString table = QDir(folder).filePath(QString::fromLatin1(kJournal));
        const paradox::TableHeader header = paradox::ParadoxTable(table).header();
        // Measured from the end of the last record, not of the file: the block's unused tail
        // follows the record, and cutting there would lose nothing.
        const qint64 end = recordPlace(table, kDecrees).start + header.recordSize;
        QFile file(table);
        if (!file.resize(end - bytes)) throw std::runtime_error("cannot cut the fixture");
        e.rows[QStringLiteral("J3.db")].removeLast();
        // Replaces the line decrees() made for all 120 records; appending would leave that one
        // expected too.
        e.tableRows = QStringList{QStringLiteral("J3.db J3.DB %1 %1 0").arg(kDecrees - 1)};
        e.lines << QStringLiteral(
                       "J3.db: файл «J3.DB» обрывается раньше, чем указано в его заголовке; перенесены "
                       "записи, целиком лежащие в файле: найдено %1 из %2 по заголовку")
                       .arg(kDecrees - 1)
                       .arg(kDecrees)
                << QStringLiteral(
                       "Итог: перенесено не всё — записей по заголовкам не найдено: 1; подробности выше.");
        e.status = 3;
        return e;
    };
}

// Writes its own journal of two records, one with nested tables and one plain, and checks both the
// stored bytes and the text read from them.
Expected nestedTableRtf(const QString& folder) {
    // Word's nested tables: inner cells end with \nestcell, the inner row's properties are a
    // \*\nesttableprops group (here holding the text of a cell too, as some writers do), and
    // \nonesttables repeats the text for readers without nested tables.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 " +
        escaped(QStringLiteral("О награждении")) + "\\par\r\n\\trowd\\cellx4500\\cellx9000\\pard\\intbl " +
        escaped(QStringLiteral("Исполнители")) + "\\cell\\pard\\intbl\\itap2 " +
        escaped(QStringLiteral("Иванов")) + "\\nestcell " + escaped(QStringLiteral("Петров")) +
        "\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}{\\nonesttables " +
        escaped(QStringLiteral("Иванов Петров")) +
        "\\par}\r\n\\pard\\intbl\\itap2{\\*\\nesttableprops\\trowd\\cellx2000 " +
        escaped(QStringLiteral("Сидоров")) + "\\nestcell\\nestrow}\\pard\\intbl\\cell\\row\r\n\\pard " +
        escaped(QStringLiteral("Контроль до 1 марта")) + "\\par\r\n}\r\n";
    // The memo field keeps 200 bytes in the record beside its 10-byte reference. The old table has
    // only these three fields.
    paradoxwriter::Writer j3({{"Nom", 'A', 15}, {"Date", 'D', 4}, {"Fabula", 'M', 210}}, 866);
    // Passed as bytes, the RTF is stored untouched, while the plain summary below is a string and
    // gets encoded in 866.
    j3.add({QStringLiteral("12"), QDate(2004, 3, 1), rtf});
    j3.add({QStringLiteral("13"), QDate(2004, 3, 2), QStringLiteral("Обычный текст")});
    j3.write(QDir(folder).filePath(QString::fromLatin1(kJournal)));

    const TableDef def = tables::decrees();
    // Rows start as wide as the new table and wholly null, which is how the fields absent from the
    // old table must arrive.
    QList<QVariantList> rows(2, QVariantList(def.storedFields().size()));
    rows[0][column(def, "Nom")] = QStringLiteral("12");
    rows[0][column(def, "Date")] = QStringLiteral("2004-03-01");
    rows[0][column(def, "Fabula")] = QString::fromLatin1(rtf);
    rows[1][column(def, "Nom")] = QStringLiteral("13");
    rows[1][column(def, "Date")] = QStringLiteral("2004-03-02");
    rows[1][column(def, "Fabula")] = QStringLiteral("Обычный текст");
    Expected e;
    e.rows[QStringLiteral("J3.db")] = rows;
    e.tableRows << QStringLiteral("J3.db J3.DB 2 2 0");
    e.lines << kAllCame;
    // Cells end in a tab and rows in a line break. «Сидоров» must appear although it sits inside
    // the row properties group, and «Иванов Петров» from \nonesttables must not, or the names
    // would come twice. The lone tab before the last line closes the outer cell that held the
    // inner table.
    e.texts.append(
        {QStringLiteral("J3.db"), 1, QStringLiteral("Fabula"),
         QStringLiteral("О награждении\nИсполнители\tИванов\tПетров\t\nСидоров\t\n\t\nКонтроль до 1 "
                        "марта")});
    return e;
}

} // namespace damaged
