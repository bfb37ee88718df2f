// The work a power-loss case records, done by the program's own code in a process of its own:
//   save FOLDER FIRST LAST [rollback] [plain]
//                              posts the decrees numbered FIRST to LAST into the folder's journal, one
//                              save each, saying "saved N" once the save of N returns; "rollback" keeps
//                              the tables in the rollback journal, as on a network share; "plain" first
//                              puts every table file back on the engine's default `synchronous` (FULL), as
//                              the program had it
//   pages FILE COUNT           saves COUNT prepared pages over FILE, saying "saved" once the save returns
// Errors go to standard error with exit code 1.

#include "Error.h"
#include "JournalMode.h"
#include "Page.h"
#include "PageStore.h"
#include "Sqlite.h"
#include "SqliteEngine.h"
#include "TDM.h"

#include <QCoreApplication>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace {

// Straight to the descriptor, so that the recorder sees the words where they are said (the C library's
// buffered streams would write them at some later moment).
void say(const QByteArray& words) {
    const QByteArray line = words + '\n';
    if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size()) std::abort();
}

void plainSync(TDM& dm) {
    auto& engine = dynamic_cast<SqliteEngine&>(dm.database.engine());
    sqlite::Statement schemas(engine.connection(), QStringLiteral("PRAGMA database_list"));
    QStringList names;
    while (schemas.step())
        if (schemas.column(1).toString() != QLatin1String("main")) names << schemas.column(1).toString();
    for (const QString& name : names)
        engine.connection().exec(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(name));
}

void save(const QString& folder, int first, int last, bool plain) {
    TDM dm(folder);
    if (plain) plainSync(dm);
    for (int i = first; i <= last; ++i) {
        dm.Table3.insert();
        dm.Table3.fieldByName(QStringLiteral("Nom")).setValue(QString::number(i));
        dm.Table3.fieldByName(QStringLiteral("Fabula")).setValue(QString(200 + 50 * (i % 100), u'ж'));
        dm.Table3.post();
        say("saved " + QByteArray::number(i));
    }
}

void pages(const QString& file, int count) {
    report::PageStore store;
    for (int i = 0; i < count; ++i) {
        report::Page p;
        p.width = 21000;
        p.height = 29700;
        const qint16 font = p.fontIndex({QStringLiteral("Arial"), 282, report::Regular});
        p.ops << report::PageOp::textual(
            report::OpKind::Text, QRect(1000, 1000 + 500 * i, 8000, 400), 1320, font,
            QStringLiteral("Страница %1 %2").arg(i + 1).arg(QString(2000, u'ж')));
        store.addPage(std::move(p));
    }
    store.save(file);
    say("saved");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() >= 4 && args[0] == QLatin1String("save")) {
            if (args.mid(4).contains(QLatin1String("rollback")))
                journalmode::setForEveryFolder(journalmode::Mode::Rollback);
            save(args[1], args[2].toInt(), args[3].toInt(), args.mid(4).contains(QLatin1String("plain")));
        } else if (args.size() == 3 && args[0] == QLatin1String("pages"))
            pages(args[1], args[2].toInt());
        else
            return 2;
    } catch (const Error& e) {
        std::cerr << e.message().toStdString() << std::endl;
        return 1;
    }
    return 0;
}
