#pragma once
// A database folder of empty tables in a temporary directory, and small helpers to fill and read them.

#include "BaseFolder.h"
#include "TDM.h"
#include "Tables.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct DbFixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;

    DbFixture() {
        basefolder::create(dir.path());
        dm = std::make_unique<TDM>(dir.path());
    }

    // Adds a decree with the given journal number, the other fields as given ("Field=value").
    static void add(Table& table, const QString& nom, const QStringList& fields = {}) {
        table.insert();
        if (!nom.isNull()) table.fieldByName("Nom").setValue(nom);
        for (const QString& f : fields) {
            const int eq = int(f.indexOf(u'='));
            table.fieldByName(f.left(eq)).setText(f.mid(eq + 1));
        }
        table.post();
    }

    // The values of one field of every stored record, in the table's current order, read afresh.
    static QStringList stored(Database& db, const TableDef& def, const QString& field,
                              const QString& index = {}) {
        Table check(QStringLiteral("Check"), db, def);
        check.open();
        if (!index.isEmpty()) check.setIndexName(index);
        QStringList values;
        check.first();
        while (!check.isEmpty()) {
            values << check.fieldByName(field).asString();
            check.next();
            if (check.eof()) break;
        }
        return values;
    }
};
