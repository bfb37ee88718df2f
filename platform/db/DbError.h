#pragma once
// The one exception type of the database layer: carries the exact message a user sees.

#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message);
    // "%s: %s": an error of a dataset carries the dataset's name in front.
    static DbError forDataset(const QString& datasetName, const QString& text);
    QString message() const { return message_; }

private:
    QString message_;
};
