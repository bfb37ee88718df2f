#pragma once
// The tests' handle on a second running copy: sends a command line, waits for its answer line.

#include <QProcess>
#include <QTest>

class Peer {
public:
    // `environment`: another user's, say (HOME with its password file).
    explicit Peer(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProgram(QStringLiteral(VEDOMIR_DBPEER));
        process_.setProcessEnvironment(environment);
        process_.start();
        process_.waitForStarted();
    }
    ~Peer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    QString ask(const QString& command) {
        process_.write(command.toUtf8() + '\n');
        return answer();
    }
    QString answer() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(20000)) return QStringLiteral("(no answer)");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    qint64 pid() const { return process_.processId(); }
    void send(const QString& command) { process_.write(command.toUtf8() + '\n'); }
    // As a crash or the task manager ends it: SIGKILL, or TerminateProcess on Windows.
    void killHard() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};
