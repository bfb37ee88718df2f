/*
 * Writes three Paradox tables into one folder, runs the import command over it, and returns the
 * imported folder, or an empty string once a step fails. J3.db and J2.db get the same `journal`
 * records.
 */
#include "OldTables.h"

#include "Import.h"
#include "ParadoxWriter.h"

#include <QDir>
#include <QTextStream>

QString importOldTables(const QString& work, const QList<QVariantList>& journal,
                        const QList<QVariantList>& outgoing, QString& said) {
    const QString old = QDir(work).filePath(QStringLiteral("old"));
    const QString base = QDir(work).filePath(QStringLiteral("base"));
    if (!QDir().mkpath(old)) {
        said = QStringLiteral("cannot make ") + old;
        return {};
    }
    for (const char* file : {"J3.db", "J2.db"}) {
        paradoxwriter::Writer table(
            {{"Nom", 'A', 15}, {"Date", 'D', 4}, {"Date_a", 'D', 4}, {"Control", 'D', 4}}, 866);
        for (const QVariantList& record : journal)
            table.add(record);
        table.write(QDir(old).filePath(QString::fromLatin1(file)));
    }
    paradoxwriter::Writer table({{"Nom_icx", 'A', 15}, {"Date", 'D', 4}}, 866);
    for (const QVariantList& record : outgoing)
        table.add(record);
    table.write(QDir(old).filePath(QStringLiteral("Icx.DB")));
    // Output and errors share one string, so a caller finds both in `said` when a non-zero result
    // yields the empty return.
    QTextStream out(&said), err(&said);
    return importCommand({old, base}, out, err) == 0 ? base : QString();
}
