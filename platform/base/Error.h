#pragma once
// The base of every error the kit throws: it carries the exact message a user sees, and the short name
// of its kind that the start-up box puts in front of it.

#include <QString>
#include <stdexcept>

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    const QString& message() const { return message_; }
    // "Error" unless a kind of error names itself.
    virtual QString kind() const;

private:
    QString message_;
};
