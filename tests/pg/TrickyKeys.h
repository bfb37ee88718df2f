#pragma once
// Key texts where an index order goes wrong first: ё beside е, case, digits against letters, Latin
// against Cyrillic, empty text, prefixes, other scripts, punctuation, characters beyond the BMP and a
// text pasted with the byte order mark before it (which a UTF-8 decoder may drop); and
// a fixed pseudo-random mix of them, so that every pair of neighbours meets somewhere.

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

inline QStringList handPickedKeys() {
    return {QString(""),
            QStringLiteral(" "),
            QStringLiteral("-"),
            QStringLiteral("0"),
            QStringLiteral("01"),
            QStringLiteral("1"),
            QStringLiteral("10"),
            QStringLiteral("1-05/12"),
            QStringLiteral("1/05"),
            QStringLiteral("2"),
            QStringLiteral("9"),
            QStringLiteral("A"),
            QStringLiteral("a"),
            QStringLiteral("ab"),
            QStringLiteral("Ab"),
            QStringLiteral("z"),
            QStringLiteral("Z1"),
            QStringLiteral("а"),
            QStringLiteral("А"),
            QStringLiteral("аб"),
            QStringLiteral("Аб"),
            QStringLiteral("АБ"),
            QStringLiteral("е"),
            QStringLiteral("Е"),
            QStringLiteral("ё"),
            QStringLiteral("Ё"),
            QStringLiteral("ель"),
            QStringLiteral("ёлка"),
            QStringLiteral("Ёлка"),
            QStringLiteral("елка"),
            QStringLiteral("Елка"),
            QStringLiteral("ёж"),
            QStringLiteral("ежи"),
            QStringLiteral("ж"),
            QStringLiteral("я"),
            QStringLiteral("Я"),
            QStringLiteral("яя"),
            QStringLiteral("Иванов"),
            QStringLiteral("иванов"),
            QStringLiteral("Иванов И.И."),
            QStringLiteral("Ivanov"),
            QStringLiteral("Ä"),
            QStringLiteral("ä"),
            QStringLiteral("ß"),
            QStringLiteral("Ω"),
            QStringLiteral("ω"),
            QStringLiteral("ї"),
            QStringLiteral("Ў"),
            QStringLiteral("中"),
            QStringLiteral("😀"),
            QStringLiteral("а😀"),
            QStringLiteral("😀а"),
            QStringLiteral("№ 5"),
            QStringLiteral("«Ромашка»"),
            QStringLiteral("ООО «Ромашка»"),
            QStringLiteral("\uFEFFб"),
            QStringLiteral("\uFEFF")};
}

// The hand-picked keys and `extra` texts of one to four characters drawn from an alphabet of the same
// troublemakers, without repeats.
inline QStringList trickyKeys(int extra = 300) {
    const QStringList alphabet = {
        QStringLiteral("е"), QStringLiteral("Е"), QStringLiteral("ё"), QStringLiteral("Ё"),
        QStringLiteral("ж"), QStringLiteral("Я"), QStringLiteral("a"), QStringLiteral("A"),
        QStringLiteral("z"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral(" "),
        QStringLiteral("-"), QStringLiteral("ä"), QStringLiteral("Ω"), QStringLiteral("😀")};
    QStringList keys = handPickedKeys();
    QSet<QString> seen(keys.begin(), keys.end());
    QRandomGenerator random(20261222);
    while (keys.size() < handPickedKeys().size() + extra) {
        QString key;
        for (int n = random.bounded(1, 5); n > 0; --n)
            key += alphabet[random.bounded(int(alphabet.size()))];
        if (!seen.contains(key)) {
            seen.insert(key);
            keys << key;
        }
    }
    return keys;
}
