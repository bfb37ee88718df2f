#pragma once
// A small writer of the old table format, for test fixtures and benchmarks only: alpha, date, long,
// autoincrement and memo fields, a chain of data blocks, and a memo file with shared and own blocks.
// It writes what the office's tables hold and nothing more.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace paradoxwriter {

struct Field {
    QString name;
    char type; // 'A' alpha, 'D' date, 'I' long, '+' autoincrement, 'M' memo
    int size;  // alpha: characters; memo: bytes kept in the record (the leader) plus 10
};

class Writer {
public:
    Writer(QList<Field> fields, int codePage = 866, QString sortOrder = QStringLiteral("cyrr"));

    // Values in field order: QString for alpha, QDate for dates, qint64 for numbers, and for memos a
    // QString (encoded in the code page) or a QByteArray (stored as it is); a null QVariant is blank.
    void add(const QVariantList& values);
    // The last number the autoincrement field gave, which the header keeps.
    void setLastAutoIncrement(qint64 last) { lastAutoIncrement_ = last; }
    // The code page the header names, when it should differ from the one the text is written in.
    void setHeaderCodePage(int codePage) { headerCodePage_ = codePage; }

    // Writes the table file and, when a field is a memo, the memo file beside it (extension .MB in the
    // letter case of the table's extension).
    void write(const QString& path) const;

private:
    QByteArray encode(const QString& text) const;
    QByteArray header(int blocks, qint64 records) const;

    QList<Field> fields_;
    int codePage_;
    int headerCodePage_ = -1;
    QString sortOrder_;
    int recordSize_ = 0;
    qint64 lastAutoIncrement_ = 0;
    QList<QList<QVariant>> records_;
    QHash<char16_t, char> encoder_;
};

} // namespace paradoxwriter
