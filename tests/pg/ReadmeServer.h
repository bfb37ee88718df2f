#pragma once
// The server of the README's set-up, made for one test program by tests/pg/readme-server (the README's own
// commands, placeholders filled) on a free TCP port of this computer, and removed after it: the database
// "vedomir" owned by "vedomir_admin", with its tables made by the administrator's create, the clerks
// "ivanova" and "petrova" in the group "vedomir_clerks", TLS with the server's own certificate, and the
// home folder of each of them (server.conf in ~/Tavrix/base, ~/.pgpass) under the server's folder.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class ReadmeServer {
public:
    // `tool` is the vedomir-base program the README's commands run.
    explicit ReadmeServer(const QString& tool) {
        // Short: the server's socket path is limited to about 100 bytes.
        dir_ = QStringLiteral("/tmp/vedomir-readme-%1").arg(QCoreApplication::applicationPid());
        port_ = freePort();
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral(VEDOMIR_README_SERVER),
                     {QStringLiteral("start"), dir_, QString::number(port_), QFileInfo(tool).path()});
        started_ = script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit &&
                   script.exitCode() == 0;
        output_ = QString::fromUtf8(script.readAll());
    }
    ~ReadmeServer() {
        QProcess::execute(QStringLiteral(VEDOMIR_README_SERVER), {QStringLiteral("stop"), dir_});
    }
    ReadmeServer(const ReadmeServer&) = delete;
    ReadmeServer& operator=(const ReadmeServer&) = delete;

    bool started() const { return started_; }
    const QString& output() const { return output_; }
    const QString& dir() const { return dir_; }
    int port() const { return port_; }
    QString home(const QString& user) const { return dir_ + QStringLiteral("/home/") + user; }
    // The README's cron line run as its user would run it; its output, or empty when it failed.
    QString backup() const {
        bool done = false;
        const QString out = run(QStringLiteral("backup"), done);
        return done ? out : QString();
    }
    // The README's restore of the newest backup, run as the administrator; what failed, or empty.
    QString restore() const {
        bool done = false;
        const QString out = run(QStringLiteral("restore"), done);
        return done ? QString() : QStringLiteral("failed: ") + out;
    }

private:
    QString run(const QString& action, bool& done) const {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral(VEDOMIR_README_SERVER), {action, dir_});
        done = script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit &&
               script.exitCode() == 0;
        return QString::fromUtf8(script.readAll());
    }
    static int freePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), size);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
        ::close(s);
        return ntohs(a.sin_port);
    }

    QString dir_;
    int port_ = 0;
    bool started_ = false;
    QString output_;
};
