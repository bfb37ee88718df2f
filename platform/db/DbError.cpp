#include "DbError.h"

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message) {}

DbError DbError::forDataset(const QString& datasetName, const QString& text) {
    return DbError(QStringLiteral("%1: %2").arg(datasetName, text));
}
