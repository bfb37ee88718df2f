#pragma once
// Folders of old tables, each damaged in one spot the way old disks and old programs damage them, made by
// the tests' own writer of old tables; with each, what a faithful import of it keeps: the rows of every
// table, the summary's lines about the damage, and the exit status.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace damaged {

// The plain text a stored RTF memo must read as.
struct RtfText {
    QString table; // ours: "J3.db"
    int record;    // 1-based
    QString field;
    QString plain;
};

struct Expected {
    QMap<QString, QList<QVariantList>> rows; // by our table file name, in the order of stored fields
    QStringList tableRows;                   // lines of the summary's table, white space simplified
    // The summary's lines after its table, in order; a code page line stands for itself only when it is
    // listed here, and the lines on tables or fields the old folder lacks are not counted.
    QStringList lines;
    int status = 0;
    QList<RtfText> texts;
};

// Writes the damaged folder of old tables into `folder` and says what must come of it.
using Case = std::function<Expected(const QString& folder)>;

Expected memoTailCut(const QString& folder);       // the unused tail of the memo file's last block is gone
Expected memoCut(const QString& folder);           // the memo file ends inside its last memo
Expected pointerPastEnd(const QString& folder);    // one memo reference points beyond the memo file
Expected headerCountsMore(const QString& folder);  // the header counts 5 records the blocks do not hold
Expected headerCountsFewer(const QString& folder); // the header counts 20 fewer than the blocks hold
// Short lists (three curators, two document types) whose header says 866 over cp1251 text, beside a
// decree journal that shows it.
Expected shortListsUnderWrongHeader(const QString& folder);
// The same short lists in 866, beside a journal that shows the header right.
Expected shortListsUnderRightHeader(const QString& folder);
// A lone short list whose text reads as Russian in 866 and in 1251 alike: nothing decides.
Expected shortListUndecidable(const QString& folder);
// A lone short list under a header saying 866 over cp1251 text: its own few letters read in 1251 only,
// which is taken, but named, since no other table confirms it.
Expected shortListAlone(const QString& folder);
Case recordCutBeforeItsEnd(int bytes);          // the table ends `bytes` bytes before its last record does
Expected nestedTableRtf(const QString& folder); // a summary holding Word's nested tables

} // namespace damaged

Q_DECLARE_METATYPE(damaged::Case)
