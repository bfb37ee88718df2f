#pragma once
// A database folder brought over from the office's old tables, as the import makes it: the decree and
// letters journals hold the given records of Nom, Date, Date_a and Control, the outgoing register the
// given records of Nom_icx and Date.

#include <QList>
#include <QString>
#include <QVariant>

// Writes the old tables under `work`/old and imports them into `work`/base; returns the new folder, or
// an empty string with what the import said in `said`.
QString importOldTables(const QString& work, const QList<QVariantList>& journal,
                        const QList<QVariantList>& outgoing, QString& said);
