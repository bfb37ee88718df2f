#include "DBEdit.h"

#include "Application.h"
#include "DateFormat.h"
#include "UiError.h"

DBEdit::DBEdit(QWidget* parent)
    : DataControl(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { userChanged(); });
}

void DBEdit::showValue(Field* f) {
    QString mask = f ? f->editMask() : QString();
    if (mask != maskText_) {
        maskText_ = mask;
        mask_ = mask.isEmpty() ? EditMask() : EditMask(mask);
    }
    const QString value = f ? f->asString() : QString();
    // A value the mask cannot show as it is, a date of another century, would show as another date
    // through it: it is shown in full until the user types into it.
    const QString input = mask_.shows(value) ? mask_.qtInputMask() : QString();
    if (input != inputMask()) setInputMask(input);
    setMaxLength(f && f->type() == FieldType::String && f->size() > 0 && mask_.isEmpty() ? f->size() : 32767);
    setReadOnly(!link_->canModify());
    groupTyped_.clear();
    groupShown_.clear();
    setText(value);
    // A long value shows its beginning, as an edit shows a value it has not been typed into.
    if (!hasFocus()) setCursorPosition(0);
}

bool DBEdit::showsInFull() const {
    return !mask_.isEmpty() && inputMask().isEmpty();
}

bool DBEdit::openedUntyped() const {
    Field* f = link_->field();
    return !showsInFull() && !link_->pending() && f && !mask_.shows(f->asString());
}

void DBEdit::openToMask() {
    QString value = text();
    const int cursor = cursorPosition();
    const int from = selectionStart();
    const int selected = int(selectedText().size());
    QVector<EditMask::LedGroup> open;
    for (const EditMask::LedGroup& g : mask_.ledGroups()) {
        if (value.mid(g.lead, g.leadText.size()) == g.leadText) continue;
        if (value.size() >= g.end()) value.replace(g.lead, g.leadText.size(), g.leadText);
        open << g;
    }
    QScopedValueRollback quiet(showing_, true);
    setInputMask(mask_.qtInputMask());
    setText(value);
    for (const EditMask::LedGroup& g : open) {
        setSelection(g.start, g.length);
        del();
    }
    if (selected > 0)
        cursor == from ? setSelection(from + selected, -selected) : setSelection(from, selected);
    else
        setCursorPosition(cursor);
}

QString DBEdit::typedGroup() const {
    return groupShown_ == displayText() ? groupTyped_ : QString();
}

bool DBEdit::holds(const EditMask::LedGroup& g, const QString& typed) const {
    if (typed.size() <= g.length) return true;
    const QString lead = displayText().mid(g.lead, g.start - g.lead);
    return typed.startsWith(lead) && typed.size() - lead.size() <= g.length;
}

void DBEdit::refuse(const QString& typed) const {
    if (link_->field() && link_->field()->type() == FieldType::Date) dateformat::refuse(typed);
    throw UiError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
}

QString DBEdit::typedText() {
    QString text = this->text();
    if (mask_.isEmpty()) return text;
    QString shown = displayText();
    // Changed in full, not typed through the mask (pasted from the menu, dropped), into what the mask
    // would not take.
    if (showsInFull() && !mask_.shows(shown)) refuse(shown);
    if (auto group = mask_.ledGroupAt(groupCursor_); group && !holds(*group, typedGroup())) {
        // What the clerk typed, which the shown text cannot hold.
        refuse(shown.left(group->lead) + typedGroup() + shown.mid(group->end()));
    }
    if (mask_.isBlank(shown)) return {};
    if (!mask_.isComplete(shown))
        throw UiError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
    return shown.replace(mask_.blank(), u' ');
}

bool DBEdit::typeInFull(QChar c) {
    QString value = text();
    int pos = hasSelectedText() ? selectionStart() : cursorPosition();
    // The separators shown are stepped over; one typed where it stands is taken as read.
    while (pos < value.size() && mask_.isLiteral(pos) && !value[pos].isLetterOrNumber()) {
        if (value[pos] == c) {
            setCursorPosition(pos + 1);
            return true;
        }
        ++pos;
    }
    for (const EditMask::LedGroup& g : mask_.ledGroups()) {
        if (pos != g.lead) continue;
        // Typing reaches the year: it is typed anew, through the mask.
        openToMask();
        setCursorPosition(g.start);
        return false;
    }
    // The place typed into, or the last place for a character typed at the end.
    const int place = std::min(pos, mask_.length() - 1);
    int open = place;
    while (open < mask_.length() && mask_.isLiteral(open))
        ++open;
    if (open >= mask_.length() || !mask_.accepts(open, c)) return true; // the mask takes no such character
    if (pos < value.size())
        value[pos] = c;
    else if (value.size() < mask_.length())
        value += c;
    else
        return true;
    setText(value);
    setCursorPosition(pos + 1);
    userChanged();
    return true;
}

bool DBEdit::typeIntoLedGroup(const EditMask::LedGroup& g, QChar c, QKeyEvent* event) {
    if (!mask_.accepts(g.start, c)) return false;
    const QString shown = displayText();
    const int pos = cursorPosition();
    // What has been typed for the group before this character: nothing at its first place; the
    // characters typed one after another so far; or, typed at its end, the whole value as shown.
    QString typed;
    if (pos == g.start)
        typed.clear();
    else if (shown == groupShown_ && pos == groupCursor_)
        typed = groupTyped_;
    else if (pos == g.end())
        typed = shown.mid(g.lead, g.end() - g.lead);
    else
        return false;
    typed += c;
    if (typed.size() <= g.length) {
        DataControl::keyPressEvent(event);
    } else if (holds(g, typed)) {
        // The lead typed too: the places hold the rest of the value.
        QString rest = typed.mid(g.start - g.lead);
        setSelection(g.start, g.length);
        del();
        setCursorPosition(g.start);
        insert(rest);
        setCursorPosition(g.start + int(rest.size()));
    } else {
        // A value the places cannot hold is shown in full as typed, to be refused so; nothing else is
        // taken for it.
        const QString full = shown.left(g.lead) + typed + shown.mid(g.end());
        setInputMask(QString());
        setText(full);
        setCursorPosition(int(g.lead + typed.size()));
        userChanged();
    }
    groupTyped_ = typed;
    groupShown_ = displayText();
    groupCursor_ = cursorPosition();
    return true;
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (link_->pending() || openedUntyped())) {
        showField();
        selectAll();
        event->accept();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A character, Backspace or Delete typed into a value shown in full is typed through the mask.
    const bool typing = (!event->text().isEmpty() && event->text()[0].isPrint()) ||
                        event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (showsInFull() && !isReadOnly() && plain && typing) {
        const QString text = event->text();
        if (text.size() == 1 && text[0].isPrint() && event->key() != Qt::Key_Space && typeInFull(text[0])) {
            event->accept();
            return;
        }
        if (showsInFull()) openToMask();
    }
    if (!mask_.isEmpty() && !isReadOnly() && plain) {
        // A blank typed into an optional place of the mask leaves that place open, as the mask allows.
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            int pos = cursorPosition();
            if (mask_.isOptional(pos)) {
                setSelection(pos, 1);
                del();
                setCursorPosition(pos + 1);
                event->accept();
                return;
            }
        }
        const QString text = event->text();
        if (text.size() == 1 && !hasSelectedText()) {
            if (auto group = mask_.ledGroupAt(cursorPosition());
                group && typeIntoLedGroup(*group, text[0], event)) {
                event->accept();
                return;
            }
        }
    }
    DataControl::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    if (!leavesForControl(event) || !link_->pending()) {
        // Opened to the mask, but nothing typed: the value is shown in full again.
        if (openedUntyped()) showField();
        Edit::focusOutEvent(event);
        return;
    }
    QLineEdit::focusOutEvent(event);
    // The typed text is checked when the edit is left; a refused one keeps the focus here.
    if (Application::guard([this] { writePendingText(); }))
        emit exited();
    else
        setFocus(Qt::OtherFocusReason);
}
