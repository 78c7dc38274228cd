#pragma once
// What each request of the HTTP protocol does with the database. Runs on the worker
// threads, each on its own thread's connection; never on the thread that accepts
// connections. Every answer is complete (status and CBOR body); nothing is thrown.

#include "accessrights.h"
#include "threadconnections.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

namespace appserver::http {

class Metrics;

struct ApiAnswer {
    int status = 200;
    QByteArray body;
    QString user;              // the logged-in user, for the request log; empty when none
    bool failedLogin = false;  // answered late, to slow down password guessing
    QString cause;             // for the request log only: why it was refused or failed
    qint64 retryAfterSeconds = 0;  // sent as Retry-After when set
};

class ApiService {
public:
    ApiService(ThreadConnections &connections, qint64 sessionLifetimeSeconds);

    // POST /api/v1/login, from the client's address (failed logins are counted by it).
    ApiAnswer login(const QByteArray &body, const QString &client) const;
    // POST /api/v1/logout with the bearer token: 204, the token is dead.
    ApiAnswer logout(const QString &token) const;
    // POST /api/v1/password with the bearer token and {"old", "new"}: 204, the user's
    // other sessions end; 403 for a wrong old password; 400 for a password refused.
    ApiAnswer changePassword(const QString &token, const QByteArray &body) const;
    // POST /api/v1/call/<method> with the bearer token (already known to be present).
    // The method runs through the same automation object as in-process, with the
    // session's user as the author of what it writes.
    ApiAnswer call(const QString &method, const QString &token, const QByteArray &body) const;
    // GET /api/v1/health
    ApiAnswer health() const;

    // Where each method that ran is counted (GET /metrics); none by default.
    void setMetrics(Metrics *metrics) { m_metrics = metrics; }

private:
    // Runs the method with the caller's rights; throws AccessDenied when they do not allow it.
    QVariant invokeInTurn(const QSqlDatabase &db, const QString &method, const AccessRights &rights,
                          QVariantList &args) const;

    ThreadConnections &m_connections;
    Metrics *m_metrics = nullptr;
    // On SQLite the writing calls of this server wait here for one another, so that a
    // long registration makes the next one queue instead of running out the busy
    // timeout on the database's write lock. PostgreSQL's advisory lock queues them.
    mutable QMutex m_sqliteWriters;
    qint64 m_sessionLifetimeSeconds;
};

ApiAnswer answerWith(int status, const QByteArray &body, const QString &user = QString());
ApiAnswer errorAnswer(int status, const QString &message);

} // namespace appserver::http
