#pragma once
// The HTTP front of the application server, on Boost.Beast over Boost.Asio: one I/O
// thread accepts the connections, reads the requests within the limits of httplimits.h
// (httpconnection.h) and refuses what it can without the database; the rest goes to a
// bounded pool of worker threads (password checks to a small pool of their own, so that
// a flood of logins never queues the calls behind it), and each answer is written on the
// I/O thread when its worker is done. Logs one line per request to stderr: time, user,
// request, status, duration. Never logs a body, a password or a token.
//
//   POST /api/v1/login          {"user", "password"}  -> 200 {"token", "expires"} | 401
//   POST /api/v1/call/<method>  Bearer token, {"args"} -> 200 {"result", "args"} | 400 401 404
//   GET  /api/v1/health                                -> 200 {"status", "database", "schema"} | 503
//   limits -> 408 413 414 431 503; every error answer is {"message": text}.
// Messages are in the request's Accept-Language when the server has that language (see
// callerlanguage.h), else in Portuguese; Content-Language names the one used.

#include "databaseconfig.h"
#include "httplimits.h"
#include "requestlog.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace appserver::http {

struct FrontSettings {
    int workers = 4;                             // database calls running at once
    int passwordWorkers = 2;                     // password checks running at once
    qint64 sessionLifetimeSeconds = 8 * 3600;
    int failedLoginDelayMs = 1000;               // a refused login is answered this late
    QStringList languages;                       // besides Portuguese, for Accept-Language
    HttpLimits limits;
    LogFormat logFormat = LogFormat::Text;
};

struct TlsFiles {
    QString certificate;
    QString key;
};

class HttpFront {
public:
    HttpFront(const DatabaseConfig &database, const FrontSettings &settings);
    ~HttpFront();
    HttpFront(const HttpFront &) = delete;
    HttpFront &operator=(const HttpFront &) = delete;

    // Listens on the address, over TLS when given the files; the port listened on.
    // Throws ServerError saying why it cannot (port in use, no such address, a
    // certificate and key that do not match). Call before start().
    quint16 listenOn(const QHostAddress &address, quint16 port, const TlsFiles *tls);

    // Serves GET /metrics (metrics.h) on a second address, over TLS when listenOn had the
    // files. The port listened on; throws ServerError as listenOn does. Call after
    // listenOn and before start().
    quint16 listenMetricsOn(const QHostAddress &address, quint16 port);

    // Starts the I/O thread.
    void start();

    // Stops accepting connections, closes the ones that wait for a request or are in
    // the middle of sending one, answers the requests already taken, and then calls
    // done (on the I/O thread).
    void drain(std::function<void()> done);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace appserver::http
