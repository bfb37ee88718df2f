#include "PgKeyFunction.h"

#include "Collation.h"
#include "PgConnection.h"
#include "PgParams.h"
#include "PgResult.h"

#include <QStringList>

namespace pg::keyfunction {

namespace {

// Every code point's weight is the code point plus a shift that stays the same over runs of code points:
// the first code point of each run and the run's shift, as two sorted arrays that width_bucket searches.
// The key is then built as collation::sortKey builds it: each weight raised by 0x10000 in three bytes,
// a zero byte, the text in UTF-8.
QString body() {
    QStringList starts, shifts;
    qint64 shift = -1;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const qint64 s = qint64(collation::weight(c)) - qint64(c);
        if (s == shift) continue;
        shift = s;
        starts << QString::number(c);
        shifts << QString::number(s);
    }
    return QStringLiteral(" SELECT coalesce(string_agg(substring(int4send(ascii(c) + 65536 + ('{%1}'::int4[])"
                          "[width_bucket(ascii(c), '{%2}'::int4[])]) FROM 2 FOR 3), ''::bytea ORDER BY n), "
                          "''::bytea) || decode('00', 'hex') || convert_to(t, 'UTF8') FROM "
                          "unnest(string_to_array(t, NULL)) WITH ORDINALITY AS u(c, n) ")
        .arg(shifts.join(u','), starts.join(u','));
}

} // namespace

QString definition() {
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1(t text) RETURNS bytea LANGUAGE sql IMMUTABLE STRICT "
                          "PARALLEL SAFE AS $key$%2$key$")
        .arg(QLatin1String(name), body());
}

void install(Connection& connection) {
    connection.exec(definition());
}

bool current(Connection& connection) {
    const Result found =
        connection.exec(QStringLiteral("SELECT prosrc FROM pg_proc WHERE oid = to_regprocedure($1)"),
                        Params().text(QStringLiteral("%1(text)").arg(QLatin1String(name))));
    return found.rows() == 1 && found.text(0, 0) == body();
}

} // namespace pg::keyfunction
