#include "DbError.h"

QString DbError::kind() const {
    return QStringLiteral("DbError");
}

DbError DbError::forDataset(const QString& datasetName, const QString& text) {
    return DbError(QStringLiteral("%1: %2").arg(datasetName, text));
}
