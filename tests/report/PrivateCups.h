#pragma once
// A CUPS scheduler of the test's own: its own configuration folder (file devices allowed), its own socket,
// reached through CUPS_SERVER, so a test prints to real CUPS queues and drivers without touching the
// machine's scheduler. Started by start(), stopped when the object goes.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts the scheduler and points this process's CUPS clients (Qt among them) at it. Must run before
    // the first printer is made. Empty on success, else why not.
    QString start();
    // A queue printing into a file of its own on a driver (a model as lpinfo -m names it); the first
    // queue added becomes the default destination. Empty on success, else why not.
    QString addQueue(const QString& name, const QString& model);
    // The same, on the model's driver with an unprintable border of `borderMm` on every side of an A4
    // sheet (its PPD's imageable area changed), as printers with wider margins have.
    QString addQueue(const QString& name, const QString& model, double borderMm);
    QString outputOf(const QString& queue) const;
    // Waits until the scheduler has finished every job; false after the timeout.
    bool waitIdle(int timeoutMs = 60000) const;
    // Drops what the queue printed so far.
    void clearOutput(const QString& queue) const;

private:
    QString add(const QString& name, const QStringList& driver);
    QString run(const QString& program, const QStringList& args, bool* ok = nullptr) const;

    QTemporaryDir dir_;
    QProcess cupsd_;
    QString socket_;
    bool haveDefault_ = false;
};
