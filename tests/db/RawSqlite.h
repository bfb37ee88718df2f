#pragma once
// A table file read and written behind the program's back, as another tool would: the tests' way to
// damage a file or look into it.

#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

// The first column of every row of a statement; the engine's message when it fails.
inline QStringList rawColumn(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    QStringList values;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        if (rc != SQLITE_DONE) values << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        values << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}

// Bytes written over the file at an offset, as a failing disk or a careless tool would.
inline void overwrite(const QString& path, qint64 at, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.seek(at);
    f.write(bytes);
}
