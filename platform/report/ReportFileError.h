#pragma once
// The error of reading or writing prepared pages: carries the message the user sees.

#include <QString>
#include <stdexcept>

namespace report {

class ReportFileError : public std::runtime_error {
public:
    explicit ReportFileError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace report
