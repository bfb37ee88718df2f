/*
 * Rewrites a query from SQLite's dialect into the server's in one pass from left to right: each
 * turn of the loop takes a token or a single character, appends its translation to the output and
 * moves on to its end. Quoted texts and comments are taken whole, so a ? or : inside them never
 * counts as a parameter. Every parameter gets its number in one place, and the ordering rewrite
 * runs last, on the finished text with its $N in place.
 */
#include "SqlText.h"

#include "SqlOrder.h"

#include <QHash>

#include <algorithm>

namespace pg {
namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80;
}

// Copies from `i` to just past the closing `quote` (a doubled quote stays inside); returns the end.
qsizetype quotedEnd(const QString& sql, qsizetype i, QChar quote) {
    qsizetype j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == quote) {
            // In 'it''s' the quote after t is followed by another, so both are skipped and the
            // text ends at the last one.
            if (j + 1 < sql.size() && sql[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    // Without a closing quote the rest of the query counts as quoted.
    return j;
}

class Translation {
public:
    SqlText run(const QString& sql) {
        qsizetype i = 0;
        while (i < sql.size()) {
            const QChar c = sql[i];
            const QChar d = i + 1 < sql.size() ? sql[i + 1] : QChar();
            qsizetype end = i + 1;
            if (c == u'\'') {
                end = quotedEnd(sql, i, c);
                out_.text += sql.mid(i, end - i);
            } else if (c == u'"') {
                end = quotedEnd(sql, i, c);
                out_.text += sql.mid(i, end - i).toLower();
            } else if (c == u'-' && d == u'-') {
                end = sql.indexOf(u'\n', i);
                if (end < 0) end = sql.size();
                out_.text += sql.mid(i, end - i);
            } else if (c == u'/' && d == u'*') {
                end = sql.indexOf(QStringLiteral("*/"), i + 2);
                end = end < 0 ? sql.size() : end + 2;
                out_.text += sql.mid(i, end - i);
            } else if (c == u'?') {
                while (end < sql.size() && sql[end].isDigit())
                    ++end;
                const QString digits = sql.mid(i + 1, end - i - 1);
                place(digits.isEmpty() ? highest_ + 1 : digits.toInt(),
                      digits.isEmpty() ? QString() : u'?' + digits);
            } else if ((c == u':' || c == u'@' || c == u'$') && isNameChar(d)) {
                while (end < sql.size() && isNameChar(sql[end]))
                    ++end;
                // A name used again is the same parameter; a new one takes the next number.
                const QString name = sql.mid(i, end - i);
                // The sequence ":a ?3 :b :a" gives $1 $3 $4 $1: a new name goes one past the
                // highest number so far, not into the gap at 2.
                const int index = named_.value(name, highest_ + 1);
                named_.insert(name, index);
                place(index, name);
            } else {
                out_.text += c;
            }
            i = end;
        }
        out_.text = orderAsTheFiles(out_.text);
        return out_;
    }

private:
    void place(int index, const QString& name) {
        highest_ = std::max(highest_, index);
        // A query that starts with ?3 gets three entries at once, the first two empty, so index -
        // 1 is within the list.
        while (out_.parameters.size() < highest_)
            out_.parameters << QString();
        if (!name.isEmpty()) out_.parameters[index - 1] = name;
        out_.text += u'$' + QString::number(index);
    }

    SqlText out_;
    QHash<QString, int> named_;
    int highest_ = 0;
};

} // namespace

SqlText fromSqlite(const QString& sql) {
    return Translation().run(sql);
}

} // namespace pg
