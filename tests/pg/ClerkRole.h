#pragma once
// A login role of a clerk on the tests' server, for the tests that work as a clerk of the office does.

#include "PgConnection.h"

#include <QCoreApplication>

// A login role of a clerk made on the tests' server for one case, in the program's group of clerks or not,
// and dropped after it.
struct ClerkRole {
    ClerkRole(pg::Connection& admin, bool inGroup)
        : admin(admin)
        , name(QStringLiteral("clerk_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made)) {
        admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(name));
        if (inGroup) admin.exec(QStringLiteral("GRANT \"%1\" TO %2").arg(clerksGroup(admin), name));
    }
    ~ClerkRole() { admin.exec(QStringLiteral("DROP ROLE %1").arg(name)); }
    // The group the tables of a database are granted to: the database's name with "_clerks".
    static QString clerksGroup(pg::Connection& admin) {
        return admin.exec(QStringLiteral("SELECT current_database()")).text(0, 0) + QStringLiteral("_clerks");
    }
    pg::Connection& admin;
    QString name;
    static inline int made = 0;
};
