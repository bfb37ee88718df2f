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
        setInputMask(mask_.qtInputMask());
    }
    setMaxLength(f && f->type() == FieldType::String && f->size() > 0 && mask_.isEmpty() ? f->size() : 32767);
    setReadOnly(!link_->canModify());
    groupTyped_.clear();
    groupShown_.clear();
    setText(f ? f->asString() : QString());
    // A long value shows its beginning, as an edit shows a value it has not been typed into.
    if (!hasFocus()) setCursorPosition(0);
}

QString DBEdit::typedGroup() const {
    return groupShown_ == displayText() ? groupTyped_ : QString();
}

bool DBEdit::holds(const EditMask::LedGroup& g, const QString& typed) const {
    if (typed.size() <= g.length) return true;
    const QString lead = displayText().mid(g.lead, g.start - g.lead);
    return typed.startsWith(lead) && typed.size() - lead.size() <= g.length;
}

QString DBEdit::typedText() {
    QString text = this->text();
    if (mask_.isEmpty()) return text;
    QString shown = displayText();
    if (auto group = mask_.ledGroupAt(groupCursor_); group && !holds(*group, typedGroup())) {
        // What the clerk typed, which the shown text cannot hold.
        QString typed = shown.left(group->lead) + typedGroup() + shown.mid(group->end());
        if (link_->field() && link_->field()->type() == FieldType::Date) dateformat::refuse(typed);
        throw UiError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
    }
    if (mask_.isBlank(shown)) return {};
    if (!mask_.isComplete(shown))
        throw UiError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
    return shown.replace(mask_.blank(), u' ');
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
    } else if (!link_->pending()) {
        // A value the places cannot hold: kept to be refused, so that nothing else is taken for it.
        userChanged();
    }
    groupTyped_ = typed;
    groupShown_ = displayText();
    groupCursor_ = cursorPosition();
    return true;
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && link_->pending()) {
        DataControl::keyPressEvent(event);
        selectAll();
        return;
    }
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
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
