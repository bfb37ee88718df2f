#pragma once
// The one exception type of the database layer: carries the exact message a user sees.

#include "Error.h"

class DbError : public Error {
public:
    using Error::Error;
    // "%s: %s": an error of a dataset carries the dataset's name in front.
    static DbError forDataset(const QString& datasetName, const QString& text);
    QString kind() const override;
};
