#pragma once
// A one-line edit bound to a field. It accepts at most the field's size, types through the field's edit
// mask, puts the dataset into edit when the user changes the text, and holds the typed text until it is
// left or the record is settled; Escape brings back the field's value. Where the mask leads open places
// with fixed characters (the century of a date), typing those characters too types the whole value: a
// year typed in full is that year, and one the mask cannot hold is refused, never taken for another.
// A value the mask cannot show as it is (a date of another century, brought from old tables) is shown in
// full, and stays as it is until the user types into the edit. Typed over, it stays in full (the day
// typed over a date of 1999 leaves 1999 shown) until the typing reaches a led group's lead, which then
// opens to the mask (the year typed anew); a value typed through the mask that the mask cannot hold is
// shown in full as typed. What the edit shows is what a refusal names and what would be stored.

#include "DataControl.h"
#include "Edit.h"
#include "EditMask.h"

class DBEdit : public DataControl<Edit> {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

protected:
    void showValue(Field* field) override;
    // An incomplete masked value fails with "Invalid input value. Use escape key to abandon changes"; a
    // date typed past what the mask holds fails with the date error naming the date typed.
    QString typedText() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The edit shows the field's value in full, without the mask, which cannot show it.
    bool showsInFull() const;
    // A value shown in full was opened to the mask by a key, and nothing has been typed into it yet.
    bool openedUntyped() const;
    // The user begins to type into the value shown in full: from here the mask applies. The value keeps
    // what the mask holds of it (day and month), and each led group whose lead it has not (the year of
    // another century) is left open to be typed.
    void openToMask();
    // Refuses the typed text: the date error naming it for a date, the incomplete value error otherwise.
    [[noreturn]] void refuse(const QString& typed) const;
    // A character typed over a value shown in full; false when it reaches a led group's lead, whose group
    // is then opened to the mask for the character.
    bool typeInFull(QChar c);
    // A character typed into a led group; false when the mask's own typing is to take it.
    bool typeIntoLedGroup(const EditMask::LedGroup& group, QChar c, QKeyEvent* event);
    // The whole value typed into a led group, while the edit still shows what that typing left.
    QString typedGroup() const;
    // The group's places hold the value typed: it is short enough, or its lead and the rest.
    bool holds(const EditMask::LedGroup& group, const QString& typed) const;

    EditMask mask_;
    QString maskText_;
    // The characters typed one after another into a led group, and the text and cursor they left.
    QString groupTyped_;
    QString groupShown_;
    int groupCursor_ = -1;
};
