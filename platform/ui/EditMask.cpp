#include "EditMask.h"

namespace {

// Characters with a meaning of their own in a Qt input mask; as literals they need a backslash.
bool qtSpecial(QChar c) {
    return QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\").contains(c);
}

} // namespace

EditMask::EditMask(const QString& mask) {
    QStringList parts = mask.split(u';');
    // A ';' inside the mask itself would have to be escaped; the program's masks hold none.
    QString body = parts.value(0);
    if (parts.size() > 2 && !parts[2].isEmpty()) blank_ = parts[2].at(0);
    for (int i = 0; i < body.size(); ++i) {
        QChar c = body[i];
        auto open = [&](const char* qt, Place place) {
            qtMask_ += QLatin1String(qt);
            places_ << place;
            chars_ += c;
        };
        switch (c.unicode()) {
        case u'0':
            open("9", Place::Required);
            break;
        case u'9':
            open("0", Place::Optional);
            break;
        case u'L':
            open("A", Place::Required);
            break;
        case u'l':
            open("a", Place::Optional);
            break;
        case u'A':
            open("N", Place::Required);
            break;
        case u'a':
            open("n", Place::Optional);
            break;
        case u'C':
            open("X", Place::Required);
            break;
        case u'c':
            open("x", Place::Optional);
            break;
        case u'>':
        case u'<':
            qtMask_ += c;
            break;
        default: {
            QChar literal = c;
            if (c == u'\\' && i + 1 < body.size()) literal = body[++i];
            if (qtSpecial(literal)) qtMask_ += u'\\';
            qtMask_ += literal;
            places_ << Place::Literal;
            chars_ += literal;
        }
        }
    }
    qtMask_ += u';';
    qtMask_ += blank_;
}

bool EditMask::isLiteral(int position) const {
    return position < 0 || position >= places_.size() || places_[position] == Place::Literal;
}

bool EditMask::isRequired(int position) const {
    return position >= 0 && position < places_.size() && places_[position] == Place::Required;
}

bool EditMask::isBlank(const QString& shown) const {
    for (int i = 0; i < places_.size(); ++i)
        if (!isLiteral(i) && i < shown.size() && shown[i] != blank_) return false;
    return true;
}

bool EditMask::isComplete(const QString& shown) const {
    for (int i = 0; i < places_.size(); ++i)
        if (isRequired(i) && (i >= shown.size() || shown[i] == blank_)) return false;
    return true;
}

bool EditMask::accepts(int position, QChar c) const {
    if (isLiteral(position)) return false;
    switch (chars_[position].toLower().unicode()) {
    case u'0':
    case u'9':
        return c.isDigit();
    case u'l':
        return c.isLetter();
    case u'a':
        return c.isLetterOrNumber();
    default:
        return c.isPrint();
    }
}

bool EditMask::shows(const QString& text) const {
    if (text.isEmpty()) return true;
    if (text.size() != places_.size()) return false;
    for (int i = 0; i < places_.size(); ++i) {
        if (isLiteral(i) ? text[i] != chars_[i]
                         : text[i] != blank_ && text[i] != u' ' && !accepts(i, text[i]))
            return false;
    }
    return true;
}

QVector<EditMask::LedGroup> EditMask::ledGroups() const {
    QVector<LedGroup> groups;
    for (int start = 1; start < places_.size(); ++start) {
        if (isLiteral(start) || !isLiteral(start - 1)) continue;
        LedGroup g;
        g.start = start;
        g.lead = start;
        while (g.lead > 0 && isLiteral(g.lead - 1) && accepts(start, chars_[g.lead - 1]))
            --g.lead;
        while (g.end() < places_.size() && !isLiteral(g.end()))
            ++g.length;
        g.leadText = chars_.mid(g.lead, g.start - g.lead);
        if (g.lead < start) groups << g;
    }
    return groups;
}

std::optional<EditMask::LedGroup> EditMask::ledGroupAt(int position) const {
    for (const LedGroup& g : ledGroups())
        if (position >= g.start && position <= g.end()) return g;
    return std::nullopt;
}
