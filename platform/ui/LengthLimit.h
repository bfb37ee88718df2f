#pragma once
// Refuses a keystroke that would make an edit's text longer than a window allows, where the window accepts
// fewer characters than its field holds (an edit's "at most N characters"). A longer value that comes from
// the record is still shown whole, and may be shortened.

#include <QValidator>

class LengthLimit : public QValidator {
    Q_OBJECT
public:
    LengthLimit(int characters, QObject* parent);
    State validate(QString& input, int& position) const override;
    int characters() const { return characters_; }

private:
    int characters_;
};
