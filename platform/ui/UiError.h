#pragma once
// An error raised by a window or control of the kit (not by a dataset): carries the exact message shown.

#include <QString>
#include <stdexcept>

class UiError : public std::runtime_error {
public:
    explicit UiError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};
