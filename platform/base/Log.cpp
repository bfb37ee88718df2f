#include "Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSysInfo>
#include <cstdio>

namespace applog {
namespace {

QMutex mutex;
QString place;
bool echo = true;

QString user() {
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty()) name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
    return name.isEmpty() ? QStringLiteral("?") : name;
}

QString withoutPasswords(QString text) {
    static const QRegularExpression keyword(
        QStringLiteral("\\b((?:ssl)?password)\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uri(QStringLiteral("(\\w+://[^:/@\\s]*):[^@\\s]*@"));
    return text.replace(keyword, QStringLiteral("\\1=…")).replace(uri, QStringLiteral("\\1:…@"));
}

} // namespace

void setPlace(const QString& where) {
    QMutexLocker lock(&mutex);
    place = where;
}

void setEcho(bool on) {
    QMutexLocker lock(&mutex);
    echo = on;
}

QString path() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/vedomir/vedomir.log");
}

void write(const QString& text) {
    QMutexLocker lock(&mutex);
    // One line an event: a message of several lines keeps them apart with " | ".
    const QString body = withoutPasswords(text).replace(u'\n', QLatin1String(" | "));
    const QString line = QStringLiteral("%1 %2@%3 [%4] %5\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), user(),
                                  QSysInfo::machineHostName(),
                                  place.isEmpty() ? QStringLiteral("-") : withoutPasswords(place), body);
    const QByteArray bytes = line.toUtf8();
    if (echo) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }
    const QString file = path();
    if (!QDir().mkpath(QFileInfo(file).path())) return;
    if (QFileInfo(file).size() + bytes.size() > logLimit) {
        QFile::remove(file + QStringLiteral(".1"));
        QFile::rename(file, file + QStringLiteral(".1"));
    }
    QFile out(file);
    // A log that cannot be written must not stop the work it tells of.
    if (out.open(QIODevice::WriteOnly | QIODevice::Append)) out.write(bytes);
}

} // namespace applog
