#include "ServerConf.h"

#include "DbError.h"
#include "PasswordFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <libpq-fe.h>

#include <memory>

namespace pg {
namespace {

QString findIn(const QString& folder) {
    // Folders copied from other systems may spell the name in capitals: file names go without case here.
    const QStringList found =
        QDir(folder).entryList({QString::fromLatin1(serverConfName)}, QDir::Files | QDir::Hidden);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

// libpq's words on a string it could not parse quote that string or a piece of it, which may be a
// password: every quoted part is left out.
QString withoutQuotedParts(QString why) {
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|«[^»]*»|„[^“”]*[“”]|“[^”]*”"));
    return why.replace(quoted, QStringLiteral("«…»"));
}

// The password file libpq reads for this user, with the mode it must have where libpq asks one.
QString passwordFile() {
    const QString mode = passwordfile::mode();
    return passwordfile::shown() + (mode.isEmpty() ? QString() : QStringLiteral(" (права %1)").arg(mode));
}

} // namespace

QString checkedConnectionString(const QString& text, const QString& filePath) {
    const QString where = QDir::toNativeSeparators(filePath);
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(u'#')) lines << t;
    }
    if (lines.isEmpty())
        throw DbError(QStringLiteral("Файл «%1» пуст: в нём должна быть строка подключения к серверу "
                                     "базы данных.")
                          .arg(where));
    if (lines.size() > 1)
        throw DbError(QStringLiteral("В файле «%1» должна быть одна строка подключения к серверу базы "
                                     "данных, а их %2.")
                          .arg(where)
                          .arg(lines.size()));
    const QByteArray info = lines.first().toUtf8();
    char* message = nullptr;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(
        PQconninfoParse(info.constData(), &message), PQconninfoFree);
    if (!options) {
        const QString why =
            message ? withoutQuotedParts(QString::fromUtf8(message).trimmed()) : QStringLiteral("нет памяти");
        PQfreemem(message);
        throw DbError(QStringLiteral("Строка подключения в файле «%1» не разобрана: %2").arg(where, why));
    }
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        // The password of a client certificate's key is a password too.
        if ((qstrcmp(o->keyword, "password") == 0 || qstrcmp(o->keyword, "sslpassword") == 0) && o->val) {
            throw DbError(QStringLiteral("В файле «%1» записан пароль. Пароль в папке базы данных не хранят: "
                                         "уберите его из файла и запишите в файл паролей %2 или настройте "
                                         "вход на сервере.")
                              .arg(where, passwordFile()));
        }
    }
    return lines.first();
}

std::optional<QString> readServerConf(const QString& folder) {
    const QString path = findIn(folder);
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Файл «%1» не читается: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
    return checkedConnectionString(QString::fromUtf8(file.readAll()), path);
}

} // namespace pg
