#include "PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

namespace {

bool write(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateCups::PrivateCups()
    : dir_(QDir::temp().filePath(QStringLiteral("vedomir-cups-XXXXXX"))) {}

PrivateCups::~PrivateCups() {
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
}

QString PrivateCups::run(const QString& program, const QStringList& args, bool* ok) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket_);
    p.setProcessEnvironment(env);
    p.start(program, args);
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = done;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

QString PrivateCups::start() {
    if (!dir_.isValid()) return QStringLiteral("no temporary folder");
    const QString root = dir_.path();
    // The scheduler runs its filters as another user: they must reach the folders and the output files.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    for (const char* sub : {"spool", "cache", "state", "log", "out"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
    socket_ = root + QStringLiteral("/socket");
    const QString conf =
        QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                       "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                       "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                       "  </Limit>\n</Policy>\n")
            .arg(socket_);
    const QString files =
        QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                       "StateDir %1/state\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
                       "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
            .arg(root);
    if (!write(root + QStringLiteral("/cupsd.conf"), conf) ||
        !write(root + QStringLiteral("/cups-files.conf"), files))
        return QStringLiteral("cannot write the scheduler's configuration");
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    if (!QFile::exists(cupsd)) return QStringLiteral("cupsd is missing (Debian package cups-daemon)");
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start(cupsd, {QStringLiteral("-F"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                         QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!cupsd_.waitForStarted(10000)) return QStringLiteral("cupsd did not start");
    for (int i = 0; i < 100; ++i) {
        bool ok = false;
        run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &ok);
        if (ok && QFile::exists(socket_)) {
            qputenv("CUPS_SERVER", socket_.toLocal8Bit());
            return {};
        }
        if (cupsd_.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd ended: ") + QString::fromUtf8(cupsd_.readAll());
        QThread::msleep(100);
    }
    return QStringLiteral("cupsd does not answer on its socket");
}

QString PrivateCups::outputOf(const QString& queue) const {
    return dir_.filePath(QStringLiteral("out/") + queue);
}

void PrivateCups::clearOutput(const QString& queue) const {
    QFile::remove(outputOf(queue));
}

QString PrivateCups::addQueue(const QString& name, const QString& model) {
    return add(name, {QStringLiteral("-m"), model});
}

QString PrivateCups::addQueue(const QString& name, const QString& model, double borderMm) {
    // The driver's PPD as the scheduler would make it, with the A4 sheet's imageable area moved in.
    QProcess driverd;
    driverd.start(QStringLiteral("/usr/lib/cups/daemon/cups-driverd"), {QStringLiteral("cat"), model});
    if (!driverd.waitForFinished(60000) || driverd.exitCode() != 0)
        return QStringLiteral("cups-driverd cat %1: %2")
            .arg(model, QString::fromUtf8(driverd.readAllStandardError()));
    QString ppd = QString::fromUtf8(driverd.readAllStandardOutput());
    const double b = borderMm / 25.4 * 72;
    const QString area =
        QStringLiteral("*ImageableArea A4/A4: \"%1 %2 %3 %4\"").arg(b).arg(b).arg(595 - b).arg(842 - b);
    static const QRegularExpression a4(QStringLiteral("^\\*ImageableArea A4/A4: .*$"),
                                       QRegularExpression::MultilineOption);
    if (!ppd.contains(a4)) return QStringLiteral("%1 has no A4 sheet").arg(model);
    ppd.replace(a4, area);
    const QString path = dir_.filePath(name + QStringLiteral(".ppd"));
    if (!write(path, ppd)) return QStringLiteral("cannot write %1").arg(path);
    return add(name, {QStringLiteral("-P"), path});
}

QString PrivateCups::add(const QString& name, const QStringList& driver) {
    bool ok = false;
    const QString said = run(QStringLiteral("lpadmin"),
                             QStringList{QStringLiteral("-p"), name, QStringLiteral("-E"),
                                         QStringLiteral("-v"), QStringLiteral("file://") + outputOf(name)} +
                                 driver,
                             &ok);
    if (!ok) return QStringLiteral("lpadmin %1: %2").arg(name, said);
    if (!haveDefault_) {
        run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}, &ok);
        if (!ok) return QStringLiteral("cannot make %1 the default destination").arg(name);
        haveDefault_ = true;
    }
    return {};
}

bool PrivateCups::waitIdle(int timeoutMs) const {
    for (int waited = 0; waited < timeoutMs; waited += 200) {
        bool ok = false;
        const QString jobs = run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &ok);
        if (ok && jobs.trimmed().isEmpty()) return true;
        QThread::msleep(200);
    }
    return false;
}
