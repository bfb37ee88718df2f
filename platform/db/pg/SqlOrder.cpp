/*
 * Rewrites query text written for SQLite so that PostgreSQL orders and compares it alike. The text
 * is cut into tokens that joined again give the same text, and both passes edit that one token
 * list in place. First each RU_KEY collation becomes a call of the key function around its operand
 * and around what it is compared with; then each ORDER BY term is told where its nulls go. The
 * collations go first because the terms' ends are found in the finished list. Positions are plain
 * indexes, so an insertion or removal makes those to its right stale.
 */
#include "SqlOrder.h"

#include "DbError.h"
#include "PgKeyFunction.h"

#include <QStringList>

#include <vector>

namespace pg {
namespace {

// Space also covers SQL comments, so the searches step over them as over blanks. Text is a quoted
// literal, Name a double-quoted identifier, Word a bare identifier, keyword or number.
struct Token {
    enum Kind { Space, Text, Name, Word, Param, Punct } kind;
    QString s;
};

bool nameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

// Returns the position just past the closing quote, or the end of the text when there is none. A
// doubled quote belongs to the content: for 'it''s' starting at 0, the pair at 3 and 4 is stepped
// over and the quote at 6 ends it, giving 7.
qsizetype quotedEnd(const QString& sql, qsizetype i) {
    const QChar quote = sql[i];
    for (qsizetype j = i + 1; j < sql.size(); ++j)
        if (sql[j] == quote) {
            if (j + 1 < sql.size() && sql[j + 1] == quote)
                ++j;
            else
                return j + 1;
        }
    return sql.size();
}

std::vector<Token> tokens(const QString& sql) {
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar d = i + 1 < sql.size() ? sql[i + 1] : QChar();
        qsizetype end = i + 1;
        Token::Kind kind = Token::Punct;
        if (c.isSpace()) {
            while (end < sql.size() && sql[end].isSpace())
                ++end;
            kind = Token::Space;
        } else if (c == u'-' && d == u'-') {
            end = sql.indexOf(u'\n', i);
            // The newline stays out of the token, so it still ends the comment when the text is
            // joined again.
            end = end < 0 ? sql.size() : end;
            kind = Token::Space;
        } else if (c == u'/' && d == u'*') {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
            kind = Token::Space;
        } else if (c == u'\'' || c == u'"') {
            end = quotedEnd(sql, i);
            kind = c == u'\'' ? Token::Text : Token::Name;
        } else if (c == u'$' && d.isDigit()) {
            while (end < sql.size() && sql[end].isDigit())
                ++end;
            kind = Token::Param;
        } else if (nameChar(c)) {
            // A dot continues only what began with a digit: 1.5 is one token, while t.name is
            // three, which the operand searches rely on.
            while (end < sql.size() && (nameChar(sql[end]) || (c.isDigit() && sql[end] == u'.')))
                ++end;
            // Two-character operators stay whole, so that one step from an operand meets the
            // complete operator.
            kind = Token::Word;
        } else if (QStringList{"<=", ">=", "<>", "!=", "==", "||"}.contains(sql.mid(i, 2))) {
            end = i + 2;
        }
        // Every character lands in exactly one token; text that needs no rewriting therefore comes
        // back unchanged.
        out.push_back({kind, sql.mid(i, end - i)});
        i = end;
    }
    return out;
}

class Rewrite {
public:
    explicit Rewrite(const QString& text)
        : t_(tokens(text)) {}

    QString run() {
        // Each pass removes one collation and starts again from the first token, since the
        // wrapping has shifted the positions; the loop ends when none is left.
        while (collateOnce()) {
        }
        nullsAsSqlite();
        QString out;
        for (const Token& t : t_)
            out += t.s;
        return out;
    }

private:
    // Only bare words match: a column quoted as "limit" is a Name and is not taken for the
    // keyword.
    bool is(qsizetype i, const char* word) const {
        return i >= 0 && i < qsizetype(t_.size()) && t_[size_t(i)].kind == Token::Word &&
               t_[size_t(i)].s.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool punct(qsizetype i, const char* p) const {
        return i >= 0 && i < qsizetype(t_.size()) && t_[size_t(i)].kind == Token::Punct &&
               t_[size_t(i)].s == QLatin1String(p);
    }
    bool comparison(qsizetype i) const {
        for (const char* op : {"=", "==", "<", "<=", ">", ">=", "<>", "!="})
            if (punct(i, op)) return true;
        return false;
    }
    // Gives -1 when nothing but space stands before i; next() likewise gives the list's size at
    // the end. The token tests answer false for both.
    qsizetype prev(qsizetype i) const {
        do
            --i;
        while (i >= 0 && t_[size_t(i)].kind == Token::Space);
        return i;
    }
    qsizetype next(qsizetype i) const {
        do
            ++i;
        while (i < qsizetype(t_.size()) && t_[size_t(i)].kind == Token::Space);
        return i;
    }
    // Whether the tokens from i on are "COLLATE RU_KEY"; `end` then is the last of them.
    bool collation(qsizetype i, qsizetype& end) const {
        if (!is(i, "COLLATE")) return false;
        end = next(i);
        if (end >= qsizetype(t_.size())) return false;
        QString name = t_[size_t(end)].s;
        if (t_[size_t(end)].kind == Token::Name) name = name.mid(1, name.size() - 2);
        return (t_[size_t(end)].kind == Token::Word || t_[size_t(end)].kind == Token::Name) &&
               name.compare(QLatin1String("RU_KEY"), Qt::CaseInsensitive) == 0;
    }
    bool named(qsizetype i) const {
        return i >= 0 && i < qsizetype(t_.size()) &&
               (t_[size_t(i)].kind == Token::Word || t_[size_t(i)].kind == Token::Name);
    }
    // The matching parenthesis of the one at i, searching in `step` direction.
    qsizetype match(qsizetype i, int step) const {
        int depth = 0;
        for (; i >= 0 && i < qsizetype(t_.size()); i += step) {
            if (punct(i, "(")) depth += step;
            if (punct(i, ")")) depth -= step;
            if (depth == 0) return i;
        }
        throw DbError(QStringLiteral("Скобки текста запроса не закрыты"));
    }
    // The first token of the operand that ends at `last`, and the last of the one that begins at `first`.
    qsizetype operandStart(qsizetype last) const {
        // A closing parenthesis takes the whole group, with the function name when it touches the
        // opening one: for lower(a) the operand starts at lower. Otherwise a dotted name is
        // followed leftwards, from name in t.name back to t.
        if (punct(last, ")")) {
            const qsizetype open = match(last, -1);
            return named(open - 1) ? open - 1 : open;
        }
        qsizetype first = last;
        while (named(first) && punct(first - 1, ".") && named(first - 2))
            first -= 2;
        return first;
    }
    qsizetype operandEnd(qsizetype first) const {
        if (punct(first, "(")) return match(first, 1);
        if (named(first) && punct(first + 1, "(")) return match(first + 1, 1);
        qsizetype last = first;
        while (named(last) && punct(last + 1, ".") && named(last + 2))
            last += 2;
        return last;
    }
    bool wrapped(qsizetype first, qsizetype last) const {
        return is(first, keyfunction::name) && punct(first + 1, "(") && match(first + 1, 1) == last;
    }
    // Puts the operand first..last into the key function's call and drops the tokens up to
    // `through`, which reaches past `last` when a COLLATE clause goes with it. The operand is
    // copied before the erase.
    void wrap(qsizetype first, qsizetype last, qsizetype through) {
        std::vector<Token> inner(t_.begin() + first, t_.begin() + last + 1);
        inner.insert(inner.begin(), {{Token::Word, QLatin1String(keyfunction::name)}, {Token::Punct, "("}});
        inner.push_back({Token::Punct, ")"});
        t_.erase(t_.begin() + first, t_.begin() + through + 1);
        t_.insert(t_.begin() + first, inner.begin(), inner.end());
    }

    // Rewrites the first "x COLLATE RU_KEY" and what it is compared with; false when there is none.
    bool collateOnce() {
        for (qsizetype i = 0; i < qsizetype(t_.size()); ++i) {
            qsizetype end = 0;
            if (!collation(i, end)) continue;
            const qsizetype last = prev(i);
            if (last < 0) throw DbError(QStringLiteral("COLLATE без выражения в тексте запроса"));
            const qsizetype first = operandStart(last);
            const qsizetype after = next(end);
            // These comparisons are refused because only the single operand across a plain
            // comparison operator gets wrapped; the other side would be left without its key.
            for (const char* word : {"BETWEEN", "IN", "LIKE", "GLOB", "NOT", "MATCH", "REGEXP"})
                if (is(after, word))
                    throw DbError(QStringLiteral("Сравнение %1 по ключевому порядку сервер базы данных не "
                                                 "выполняет")
                                      .arg(QLatin1String(word)));
            // From the right, so that the places on the left stay where they are.
            if (comparison(after)) {
                const qsizetype other = next(after);
                qsizetype otherCollation = 0;
                const qsizetype otherLast = operandEnd(other);
                // An operand with its own collation is left to a later pass, which would otherwise
                // wrap it twice.
                if (!collation(next(otherLast), otherCollation)) wrap(other, otherLast, otherLast);
            }
            wrap(first, last, end);
            const qsizetype before = prev(first);
            if (comparison(before)) {
                const qsizetype otherLast = prev(before);
                const qsizetype other = operandStart(otherLast);
                // The left side may carry the call from an earlier pass: in "a COLLATE RU_KEY = b
                // COLLATE RU_KEY" the first pass wraps a, the second wraps b and finds a done.
                if (!wrapped(other, otherLast)) wrap(other, otherLast, otherLast);
            }
            return true;
        }
        return false;
    }

    // NULLS FIRST after each ascending term of an ORDER BY, NULLS LAST after each descending one.
    void nullsAsSqlite() {
        std::vector<qsizetype> ends;        // the last token of each term
        std::vector<bool> ordering{false};  // per depth of parentheses: within an ORDER BY
        std::vector<qsizetype> termEnd{-1}; // per depth: the last token of the term so far
        auto finish = [&] {
            if (ordering.back() && termEnd.back() >= 0) ends.push_back(termEnd.back());
            termEnd.back() = -1;
        };
        for (qsizetype i = 0; i < qsizetype(t_.size()); ++i) {
            if (t_[size_t(i)].kind == Token::Space) continue;
            if (punct(i, "(")) {
                // A parenthesis within a term belongs to it up to its match. Its inside gets a
                // level of its own, so commas between a function's arguments end no term, while an
                // ORDER BY in a subquery or window is handled separately.
                if (ordering.back()) termEnd.back() = match(i, 1);
                ordering.push_back(false);
                termEnd.push_back(-1);
                continue;
            }
            if (punct(i, ")")) {
                // Closes the last term of an ORDER BY that ends with the parenthesis, before its
                // level is dropped.
                finish();
                ordering.pop_back();
                termEnd.pop_back();
                if (ordering.empty()) throw DbError(QStringLiteral("Скобки текста запроса не закрыты"));
                continue;
            }
            if (is(i, "ORDER") && is(next(i), "BY")) {
                ordering.back() = true;
                termEnd.back() = -1;
                i = next(i);
                continue;
            }
            if (!ordering.back()) continue;
            if (punct(i, ",")) {
                finish();
            } else if (punct(i, ";") || is(i, "LIMIT") || is(i, "OFFSET") || is(i, "FETCH") ||
                       is(i, "UNION") || is(i, "EXCEPT") || is(i, "INTERSECT") || is(i, "WINDOW")) {
                // These words end the ORDER BY at this depth only; an outer one goes on.
                finish();
                ordering.back() = false;
            } else {
                // The latest token so far; a trailing DESC thus becomes the term's end, which the
                // choice of nulls below reads.
                termEnd.back() = i;
            }
        }
        finish();
        // The ends were gathered from left to right, so inserting from the last one keeps the
        // earlier positions valid.
        for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
            const qsizetype last = *it;
            // A term that already places its nulls keeps its own choice.
            if ((is(last, "FIRST") || is(last, "LAST")) && is(prev(last), "NULLS")) continue;
            const QString nulls = is(last, "DESC") ? QStringLiteral("LAST") : QStringLiteral("FIRST");
            t_.insert(t_.begin() + last + 1, {{Token::Space, " "},
                                              {Token::Word, QStringLiteral("NULLS")},
                                              {Token::Space, " "},
                                              {Token::Word, nulls}});
        }
    }

    std::vector<Token> t_;
};

} // namespace

// Throws DbError for a comparison the key order does not support, a COLLATE RU_KEY with nothing
// before it, or unbalanced parentheses met on the way.
QString orderAsTheFiles(const QString& text) {
    return Rewrite(text).run();
}

} // namespace pg
