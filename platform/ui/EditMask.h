#pragma once
// An edit mask in the form the table definitions give it, "mask;save literals;blank", e.g.
// "90\.90\.\2\000;1;_": 0 a required digit, 9 an optional digit, L/l a required/optional letter, A/a a
// letter or digit, C/c any character, "\x" the literal x, any other character itself. It is turned into
// the equivalent Qt input mask and tells which places are open (not literal) and which are required.
// Fixed characters right before open places that could themselves be typed there (the century "20"
// before the two open places of the year) lead that group: the whole value is the lead and the places.

#include <QString>
#include <QVector>
#include <optional>

class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& mask);

    bool isEmpty() const { return places_.isEmpty(); }
    QString qtInputMask() const { return qtMask_; }
    QChar blank() const { return blank_; }
    int length() const { return int(places_.size()); }
    bool isLiteral(int position) const;
    bool isRequired(int position) const;
    bool isOptional(int position) const { return !isLiteral(position) && !isRequired(position); }
    // The shown text (open places showing the blank) has every open place blank.
    bool isBlank(const QString& shown) const;
    // Every required place of the shown text is filled.
    bool isComplete(const QString& shown) const;
    // The open place takes the character.
    bool accepts(int position, QChar c) const;
    // The mask shows the text as it is: it is empty, or has every literal in its place and in every open
    // place the blank or a character the place takes. A date of another century has not.
    bool shows(const QString& text) const;

    // A run of open places after a fixed lead that those places would take.
    struct LedGroup {
        int lead = 0;     // the position of the lead's first character
        int start = 0;    // the first open place
        int length = 0;   // open places
        QString leadText; // the fixed characters that lead
        int end() const { return start + length; }
    };
    QVector<LedGroup> ledGroups() const;
    // The led group whose places, or whose end, hold `position`.
    std::optional<LedGroup> ledGroupAt(int position) const;

private:
    enum class Place { Literal, Required, Optional };
    QVector<Place> places_;
    QString chars_; // each place's literal, or the mask character of an open place
    QString qtMask_;
    QChar blank_ = u'_';
};
