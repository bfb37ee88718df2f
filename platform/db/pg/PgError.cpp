#include "PgError.h"

#include "Log.h"

#include <libpq-fe.h>

namespace pg {
namespace {

QString trimmed(const char* text) {
    return QString::fromUtf8(text ? text : "").trimmed();
}

} // namespace

ServerError::ServerError(const QString& message, const QString& sqlState)
    : DbError(message)
    , sqlState_(sqlState) {}

bool ServerError::isBusy() const {
    return sqlState_ == u"55P03" || sqlState_ == u"40P01" || sqlState_ == u"40001" || sqlState_ == u"57014";
}

QString serverName(const pg_conn* conn) {
    const QString host = trimmed(PQhost(conn));
    const QString port = trimmed(PQport(conn));
    const QString db = trimmed(PQdb(conn));
    return QStringLiteral("«%1:%2», база «%3»").arg(host, port.isEmpty() ? QStringLiteral("5432") : port, db);
}

ServerError statementError(const pg_conn* conn, const pg_result* result) {
    const QString name = serverName(conn);
    if (PQstatus(conn) == CONNECTION_BAD) {
        const QString text = QStringLiteral("Связь с сервером базы данных %1 потеряна: %2")
                                 .arg(name, trimmed(PQerrorMessage(conn)));
        applog::write(text);
        return ServerError(text, QStringLiteral("08006"));
    }
    const QString state = result ? trimmed(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    QString text = result ? trimmed(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (text.isEmpty()) text = trimmed(PQerrorMessage(conn));
    if (state == u"42501")
        return ServerError(QStringLiteral("У роли «%1» нет права на это действие на сервере базы данных %2: "
                                          "попросите администратора обновить базу командой vedomir-base "
                                          "upgrade, которая возвращает группе пользователей программы её "
                                          "права.\n%3")
                               .arg(trimmed(PQuser(conn)), name, text),
                           state);
    if (state == u"53100")
        return ServerError(QStringLiteral("На сервере базы данных %1 диск заполнен: запись не сохранена. "
                                          "Попросите администратора сервера освободить место на диске, где "
                                          "лежат данные PostgreSQL, и повторите действие.\n%2")
                               .arg(name, text),
                           state);
    ServerError error(QStringLiteral("Сервер базы данных %1 сообщил об ошибке: %2").arg(name, text), state);
    if (error.isBusy()) {
        return ServerError(
            QStringLiteral("Сервер базы данных %1 занят другой работой: %2. Повторите действие позже.")
                .arg(name, text),
            state);
    }
    return error;
}

} // namespace pg
