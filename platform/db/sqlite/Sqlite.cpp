/*
 * Wraps the engine's C interface in a Connection that owns the database handle and a Statement
 * that owns a prepared query. A statement is prepared, bound, stepped until step() returns false,
 * and reset before it runs again; columns are read between steps. Engine errors in opening,
 * preparing, binding and running leave as a Failure with the code and a text passed through
 * enginetext::russian().
 */
#include "Sqlite.h"

#include "EngineText.h"
#include "StoredText.h"

#include <QUrl>
#include <sqlite3.h>

namespace sqlite {

void fail(sqlite3* db, int code) {
    // The code and message are the connection's latest, so this must run before another call on it
    // replaces them.
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw Failure{extended, enginetext::russian(extended, text)};
}

QString uri(const QString& path, const QString& mode) {
    // Encoding keeps a "?" in a path from starting the parameters: "/b/a?.db" gives
    // "file:/b/a%3F.db?mode=ro". Both values go in by one arg() call, since a second would take
    // the "%2" of an encoded space, "%20", for its place marker.
    return QStringLiteral("file:%1?mode=%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(path, "/")), mode);
}

Connection::Connection(const QString& path, bool readOnly) {
    // A plain path is created when missing, but "mode=rw" in a URI narrows these flags and a
    // missing file fails. Without the engine's mutex, one thread at a time may use the connection.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text =
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        Failure f{rc, enginetext::russian(rc, text)};
        // A failed open can still leave a handle, and the destructor does not run after a throwing
        // constructor, so it is closed here, once its message is copied.
        sqlite3_close(db_);
        db_ = nullptr;
        throw f;
    }
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() {
    // With statements still unfinalized, this form puts the real closing off until the last of
    // them is gone.
    sqlite3_close_v2(db_);
}

void Connection::exec(const QString& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        QString text = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        const int code = sqlite3_extended_errcode(db_);
        throw Failure{code, enginetext::russian(code, text)};
    }
}

qint64 Connection::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}
int Connection::changes() const {
    return sqlite3_changes(db_);
}

Statement::Statement(Connection& connection, const QString& sql)
    : connection_(connection) {
    QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(connection_.handle(), text.constData(), int(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(connection_.handle(), rc);
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const QVariant& value) {
    int rc;
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
    } else if (value.typeId() == QMetaType::Double) {
        rc = sqlite3_bind_double(stmt_, index, value.toDouble());
    } else {
        QByteArray text = value.toString().toUtf8();
        // The engine takes its own copy, because `text` is gone before the statement steps.
        rc = sqlite3_bind_text(stmt_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(connection_.handle(), rc);
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(stmt_);
}

QString Statement::parameterName(int index) const {
    return QString::fromUtf8(sqlite3_bind_parameter_name(stmt_, index));
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Resetting ends the failed run and reports the same error again, so fail() still finds it on
    // the connection.
    sqlite3_reset(stmt_);
    fail(connection_.handle(), rc);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone would keep the old values; after this, a parameter not bound again is NULL.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QVariant Statement::column(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    default: {
        // The text is fetched before its length, as fetching may convert the value and change the
        // byte count. Blobs come this way too.
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QVariant(storedText(QByteArrayView(text, sqlite3_column_bytes(stmt_, column))));
    }
    }
}

qint64 Statement::columnInt(int column) const {
    // NULL also reads as 0 here; columnIsNull() tells them apart.
    return sqlite3_column_int64(stmt_, column);
}
bool Statement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
bool Statement::columnIsInteger(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}
QByteArrayView Statement::columnUtf8(int column) const {
    // The view borrows the engine's memory: copy it before the next step(), reset() or the
    // statement's end.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArrayView(text, sqlite3_column_bytes(stmt_, column));
}

} // namespace sqlite
