#pragma once
// An error raised by a window or control of the kit (not by a dataset): carries the exact message shown.

#include "Error.h"

class UiError : public Error {
public:
    using Error::Error;
    QString kind() const override;
};
