#pragma once
// One client connection of the HTTP front, over TCP or TLS: reads one request at a time
// (the next only after the previous one was answered, so answers come back in the order
// of the requests), enforces the limits of httplimits.h while the request arrives, hands
// the complete request to its host and writes the answer. Everything runs on the front's
// I/O thread; only the host's work runs elsewhere.

#include "apiservice.h"
#include "httplimits.h"

#include <QByteArray>
#include <QString>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <functional>
#include <memory>

namespace appserver::http {

struct HttpRequest {
    QByteArray verb;             // "GET", "POST", …
    QString path;                // decoded, without the query
    QByteArray authorization;
    QByteArray acceptLanguage;
    QByteArray accept;           // the Accept header
    QByteArray body;
    QString client;              // the peer's address
};

// An answer on its way to the client, with the language its message is in ("pt-BR", "en").
struct HttpReply {
    ApiAnswer answer;
    QByteArray language;
    QByteArray mediaType;        // empty: the protocol's (CBOR)
};

// What the connection refuses by itself, before any handler sees the request.
enum class Refusal {
    BadRequest,        // 400: not an HTTP request
    TargetTooLong,     // 414
    HeadersTooLarge,   // 431
    BodyTooLarge,      // 413
    Timeout,           // 408
    Busy,              // 503: the memory for bodies in transit is taken
};

// What a connection needs of the front. Called on the I/O thread only.
class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;
    virtual const HttpLimits &limits() const = 0;
    // Handles a complete request; `done` is called once, on the I/O thread, with the answer.
    virtual void handle(const HttpRequest &request, std::function<void(HttpReply)> done) = 0;
    virtual HttpReply refusal(Refusal refusal, const QByteArray &acceptLanguage) const = 0;
    // Memory for a body about to be received, taken from what all connections share.
    virtual bool reserveBodyMemory(qint64 bytes) = 0;
    virtual void releaseBodyMemory(qint64 bytes) = 0;
    // The request log: one line per answer written or refused.
    virtual void answered(const ApiAnswer &answer, const QString &client, const QString &request,
                          qint64 milliseconds) = 0;
    virtual void handshakeFailed(const QString &client, const QString &reason) = 0;
    virtual void closed(const void *connection, const QString &client) = 0;
};

class Connection {
public:
    virtual ~Connection() = default;
    // For a shutdown: a connection waiting for a request or in the middle of receiving
    // one is closed at once; one whose request is being handled is closed after its answer.
    virtual void stop() = 0;
    virtual const void *id() const = 0;
};

// Starts serving the accepted socket; over TLS when a context is given.
std::shared_ptr<Connection> startConnection(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context *tls,
                                            ConnectionHost &host, const QString &client);

} // namespace appserver::http
