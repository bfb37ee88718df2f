/*
 * Turns a failed libpq connection into a ServerError that tells what is wrong and what to do about
 * it. The message is first split into lines and an SQLSTATE. A state decides the reason by itself;
 * without one the cause is sought by elimination, through the password file, the host name, the
 * root certificate and a ping of the server. The helpers read the host, role and options from the
 * connection object, so it must not have been finished yet. The cleaned lines of the message
 * follow the reason in the text.
 */
#include "PgConnectFailure.h"

#include "PasswordFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <unistd.h>
#endif

#include <memory>

namespace pg {
namespace {

// libpq's and the server's words, one line each: tabs made spaces, the server's location lines (of the
// verbose form) and repeated lines left out; the SQLSTATE taken out of the line that carried it.
struct Words {
    QString sqlState;
    QStringList lines;
};

// The line «FATAL:  3D000:  database "ved" does not exist» gives the state 3D000 and the line
// «FATAL: database "ved" does not exist». A null message gives no state and no lines.
Words wordsOf(const char* message) {
    static const QRegularExpression state(QStringLiteral(":\\s+([0-9][0-9A-Z]{4}):\\s+"));
    // The label is matched as any word without spaces, so a translated one is recognised too.
    static const QRegularExpression location(QStringLiteral("^\\S+:\\s+\\S+, \\S+:\\d+$"));
    Words words;
    for (QString line : QString::fromUtf8(message ? message : "").split(u'\n')) {
        line = line.replace(u'\t', u' ').simplified();
        if (line.isEmpty() || location.match(line).hasMatch()) continue;
        if (const QRegularExpressionMatch m = state.match(line); m.hasMatch()) {
            // The first state found is kept, since libpq may have tried several addresses and each
            // may have added its own; the code is still cut out of the later lines.
            if (words.sqlState.isEmpty()) words.sqlState = m.captured(1);
            line.replace(m.capturedStart(), m.capturedLength(), QStringLiteral(": "));
        }
        // Compared after the state is cut out, so lines that differ only in it count as repeated.
        if (!words.lines.contains(line)) words.lines << line;
    }
    return words;
}

// PQconninfo allocates the list, which ends with an entry of null keyword and must go back through
// PQconninfoFree. An unknown keyword, an option without a value and a null list all give an empty
// text.
QString option(pg_conn* conn, const char* keyword) {
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(PQconninfo(conn), PQconninfoFree);
    for (const PQconninfoOption* o = options.get(); o && o->keyword; ++o)
        if (qstrcmp(o->keyword, keyword) == 0) return QString::fromUtf8(o->val ? o->val : "");
    return {};
}

// What is wrong with the password file, when the server asked for a password libpq did not find.
QString passwordProblem(pg_conn* conn) {
    const QString file = option(conn, "passfile");
    const QString shown = passwordfile::shown(file), mode = passwordfile::mode();
    // Made of the connection's own values, in the order the password file wants them: host srv,
    // port 5432, database ved and role anna give srv:5432:ved:anna: followed by the word that the
    // clerk replaces with the password.
    const QString line = QStringLiteral("%1:%2:%3:%4:пароль")
                             .arg(QString::fromUtf8(PQhost(conn)), QString::fromUtf8(PQport(conn)),
                                  QString::fromUtf8(PQdb(conn)), QString::fromUtf8(PQuser(conn)));
    const QString asked =
        QStringLiteral("сервер требует пароль роли «%1», ").arg(QString::fromUtf8(PQuser(conn)));
    struct stat st {};
    // The tests run from the file's absence through its kind, owner and mode, and each one
    // returns, so the last message, that no line fits, is left for a file that passed them all.
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0)
        return asked +
               QStringLiteral("а файла паролей %1 нет. Создайте его со строкой «%2»").arg(shown, line) +
               (mode.isEmpty() ? QString()
                               : QStringLiteral(" и дайте ему права %1 (chmod %1 %2)").arg(mode, shown));
    // libpq takes passwords from a plain file only. stat follows links, so a link is judged by
    // what it points to.
    if (!S_ISREG(st.st_mode))
        return asked +
               QStringLiteral("а %1 не файл. Запишите пароль в файл %1 строкой «%2»").arg(shown, line) +
               (mode.isEmpty() ? QString() : QStringLiteral(", права файла %1").arg(mode));
#ifndef _WIN32
    // Another user's file of mode 0600 cannot be read, and libpq reads none that others may read (on
    // Windows neither rule holds).
    if (st.st_uid != ::geteuid())
        return asked + QStringLiteral("а файл паролей %1 принадлежит другому пользователю системы и не "
                                      "читается. Сделайте файл своим (или создайте свой) со строкой «%2» и "
                                      "правами 0600")
                           .arg(shown, line);
    // Any right of the group or of others is enough: 0640 leaves 040 under the mask and is told as
    // «0640», while 0600 leaves nothing and passes.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return asked + QStringLiteral("а файл паролей %1 открыт другим пользователям (права %2), и поэтому "
                                      "его не читают. Закройте его: chmod 0600 %1")
                           .arg(shown, QStringLiteral("0%1").arg(st.st_mode & 0777, 3, 8, QLatin1Char('0')));
#endif
    return asked +
           QStringLiteral(
               "а в файле паролей %1 нет строки для этого сервера, базы и роли. Добавьте строку «%2»")
               .arg(shown, line) +
           (mode.isEmpty() ? QString() : QStringLiteral(" (права файла %1)").arg(mode));
}

// Whether the host of the connection is a name this computer cannot resolve (a socket folder or an
// address given by hostaddr is no name).
bool unknownHost(pg_conn* conn) {
    const QByteArray host = PQhost(conn);
    // A leading slash marks a socket folder and a leading @ an abstract socket; with hostaddr
    // given libpq looks up no name.
    if (host.isEmpty() || host.startsWith('/') || host.startsWith('@') || !option(conn, "hostaddr").isEmpty())
        return false;
    addrinfo* found = nullptr;
    const int failed = ::getaddrinfo(host.constData(), nullptr, nullptr, &found);
    if (found) ::freeaddrinfo(found);
    // Only answers that the name does not resolve count. A resolver that failed for the moment
    // (EAI_AGAIN) gives false, and the search for the cause goes on. EAI_NODATA is not defined on
    // every system.
    return failed == EAI_NONAME || failed == EAI_FAIL
#ifdef EAI_NODATA
           || failed == EAI_NODATA
#endif
        ;
}

// Whether the server answers at all on the connection's host and port, TLS left aside.
bool serverAnswers(pg_conn* conn) {
    // Kept in named arrays because the list of values below holds bare pointers into them, which
    // must stay valid until the ping returns.
    const QByteArray host = PQhost(conn), port = PQport(conn), hostaddr = option(conn, "hostaddr").toUtf8(),
                     timeout = option(conn, "connect_timeout").toUtf8();
    const char* keywords[] = {"host",    "port",       "hostaddr", "connect_timeout",
                              "sslmode", "gssencmode", nullptr};
    // Each value belongs to the keyword at the same place, and a null ends both lists. A null
    // hostaddr counts as not given, so libpq resolves the host itself. With both kinds of
    // encryption disabled, a failed TLS handshake cannot pass for a silent server.
    const char* values[] = {host.constData(),
                            port.constData(),
                            hostaddr.isEmpty() ? nullptr : hostaddr.constData(),
                            timeout.isEmpty() ? "10" : timeout.constData(),
                            "disable",
                            "disable",
                            nullptr};
    // The ping needs no valid role or password. A server that answers but rejects connections
    // counts as answering, and so does a ping that libpq found nothing to attempt with.
    return PQpingParams(keywords, values, 0) != PQPING_NO_RESPONSE;
}

// The order of the tests is part of the answer. A state comes from the server, so it is judged
// first; the ping, which may wait out its whole timeout, comes after the password, the name and
// the certificate. The texts end without a full stop, which connectFailure adds.
QString reason(pg_conn* conn, const Words& words) {
    const QString role = QString::fromUtf8(PQuser(conn)), database = QString::fromUtf8(PQdb(conn));
    const QString sslmode = option(conn, "sslmode");
    const QString& state = words.sqlState;
    if (state == u"3D000")
        return QStringLiteral("на сервере нет базы «%1». Проверьте dbname= в файле server.conf или попросите "
                              "администратора сервера создать базу (createdb -O ВЛАДЕЛЕЦ %1) и её таблицы "
                              "(vedomir-base create)")
            .arg(database);
    if (state == u"28P01")
        return QStringLiteral("сервер не принял пароль роли «%1». Исправьте пароль в её строке файла паролей "
                              "%2 («сервер:порт:база:роль:пароль»)")
            .arg(role, passwordfile::shown(option(conn, "passfile")));
    // The state 28000 covers several refusals; the file's name in the server's words, the same in
    // every language, marks the lack of a fitting line.
    if (state == u"28000" && words.lines.join(u'\n').contains(QLatin1String("pg_hba.conf"))) {
        // In these two modes libpq begins without encryption, so the missing line is told as the
        // server's demand for TLS.
        if (sslmode == u"disable" || sslmode == u"allow")
            return QStringLiteral(
                "сервер принимает подключения только по TLS, с шифрованием. Запишите в файл "
                "server.conf sslmode=verify-full и sslrootcert= с путём к сертификату центра "
                "сертификации сервера");
        // For the database ved the suggested line begins «hostssl ved +ved_clerks»; the plus sign
        // in pg_hba.conf means the members of that group.
        return QStringLiteral(
                   "в файле pg_hba.conf сервера нет строки, которая пускает роль «%1» к базе «%2» с "
                   "этого компьютера. Проверьте dbname= и user= в файле server.conf; если они "
                   "верны, попросите администратора сервера добавить строку «hostssl %2 +%3 "
                   "АДРЕС/МАСКА scram-sha-256» для сети офиса и перечитать настройки (systemctl "
                   "reload postgresql)")
            .arg(role, database, clerksOf(database));
    }
    if (state == u"28000")
        return QStringLiteral("сервер проверяет роль «%1» по имени пользователя этого компьютера (peer или "
                              "ident), а оно другое. Подключайтесь по сети (host= с именем сервера в файле "
                              "server.conf) или попросите администратора сервера записать для роли проверку "
                              "пароля (scram-sha-256) в pg_hba.conf")
            .arg(role);
    if (state == u"53300")
        return QStringLiteral("к серверу подключено столько копий, сколько он принимает (max_connections). "
                              "Закройте лишние копии или попросите администратора сервера увеличить "
                              "max_connections");
    if (state == u"57P03")
        return QStringLiteral("сервер запускается или останавливается. Повторите через минуту");
    // Any other state still shows that the server was reached, so the tests below would lead
    // astray; its own words follow in the message.
    if (!state.isEmpty()) return QStringLiteral("сервер отказал в подключении");
    // True when the server asked for a password and libpq had none to send; libpq then gives up by
    // itself, hence no state.
    if (PQconnectionNeedsPassword(conn)) return passwordProblem(conn);
    if (unknownHost(conn))
        return QStringLiteral(
                   "имя сервера «%1» не найдено. Проверьте host= в файле server.conf и то, что этот "
                   "компьютер находит сервер по имени (DNS или /etc/hosts)")
            .arg(QString::fromUtf8(PQhost(conn)));
    if (sslmode == u"verify-ca" || sslmode == u"verify-full") {
        // An empty option stands for root.crt in the home folder's .postgresql, and the word
        // system for the system's own certificate store, which is no file to look for.
        QString root = option(conn, "sslrootcert");
        if (root.isEmpty()) root = QDir::home().filePath(QStringLiteral(".postgresql/root.crt"));
        if (root != u"system" && !QFileInfo(root).isFile())
            return QStringLiteral("нет файла сертификата центра сертификации «%1», которым проверяется "
                                  "сервер (sslrootcert= в файле server.conf). Скопируйте его на этот "
                                  "компьютер с сервера или исправьте путь")
                .arg(QDir::toNativeSeparators(root));
    }
    if (!serverAnswers(conn))
        return QStringLiteral(
                   "сервер не отвечает. Проверьте, что он включён и PostgreSQL на нём запущен, что "
                   "он принимает подключения по сети (listen_addresses в postgresql.conf), что "
                   "брандмауэр пропускает порт %1 и что host= и port= в файле server.conf верны")
            .arg(QString::fromUtf8(PQport(conn)));
    // The server has answered a plain ping, so encryption is what remains. The three modes left
    // out can do without it, and get the general answer.
    if (sslmode != u"disable" && sslmode != u"allow" && sslmode != u"prefer")
        return QStringLiteral("подключение с шифрованием (TLS) не состоялось. Проверьте, что на сервере "
                              "включено шифрование (ssl = on, его сертификат и ключ в postgresql.conf), что "
                              "сертификат сервера подписан центром из sslrootcert= и выдан на имя из host= "
                              "файла server.conf");
    return QStringLiteral("сервер отказал в подключении");
}

} // namespace

// The database ved has the group ved_clerks; the pg_hba.conf line and the GRANT in the messages
// both take the name from here.
QString clerksOf(const QString& database) {
    return database + QStringLiteral("_clerks");
}

QString outsiderMessage(const QString& role, const QString& database, const QString& server) {
    return QStringLiteral(
               "Роль «%1» не входит в группу «%2» пользователей программы на сервере базы данных "
               "%3: попросите администратора сервера включить её в группу (GRANT \"%2\" TO \"%1\")")
        .arg(role, clerksOf(database), server);
}

// Call it before PQfinish, while the message and the options can still be read.
ServerError connectFailure(pg_conn* conn) {
    const Words words = wordsOf(PQerrorMessage(conn));
    // A role without CONNECT on the database is one outside the group, as the tables would tell it.
    QString text = words.sqlState == u"42501"
                       ? outsiderMessage(QString::fromUtf8(PQuser(conn)), QString::fromUtf8(PQdb(conn)),
                                         serverName(conn)) +
                             u'.'
                       : QStringLiteral("Не удалось подключиться к серверу базы данных %1: %2.")
                             .arg(serverName(conn), reason(conn, words));
    for (const QString& line : words.lines)
        text += u'\n' + line;
    // A failure on libpq's own side has no SQLSTATE; 08001, the standard code for a client that
    // could not connect, is given then, so the error carries a state in either case.
    return ServerError(text, words.sqlState.isEmpty() ? QStringLiteral("08001") : words.sqlState);
}

} // namespace pg
