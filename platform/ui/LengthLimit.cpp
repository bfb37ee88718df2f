#include "LengthLimit.h"

LengthLimit::LengthLimit(int characters, QObject* parent)
    : QValidator(parent)
    , characters_(characters) {}

QValidator::State LengthLimit::validate(QString& input, int&) const {
    return input.size() > characters_ ? Invalid : Acceptable;
}
