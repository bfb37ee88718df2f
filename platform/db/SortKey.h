#pragma once
// The key collation as plain bytes: a text's sort key compares byte by byte (memcmp, shorter first on a
// common prefix) exactly as collation::compare compares the texts, tie-break included. A database server
// that knows nothing of our collation keeps its index in that order (a bytea column).

#include <QByteArray>
#include <QString>

namespace collation {

QByteArray sortKey(const QString& text);

} // namespace collation
