/*
 * Implements the HTTP front as the host of every API connection. Acceptors bound on one Asio I/O
 * context hand each new socket to admit(), which enforces the connection limits. Each complete
 * request is routed either to an immediate error answer or to a job on one of two Qt thread pools,
 * and the worker's answer is posted back to the I/O thread. The connection table, per-client
 * counts, body memory and drain state are touched only on that thread, so they take no locks. Call
 * listen() and listenMetrics() before start(); drain() calls its callback once the last admitted
 * connection reports closed.
 */
#include "httpfront.h"

#include "apiservice.h"
#include "callerlanguage.h"
#include "httpconnection.h"
#include "jsonanswer.h"
#include "metrics.h"
#include "metricsendpoint.h"
#include "requestlog.h"
#include "servererror.h"
#include "threadconnections.h"
#include "tlscontext.h"

#include <QThreadPool>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>
#include <thread>
#include <unordered_map>
#include <variant>

namespace appserver::http {

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

// The call prefix is the API prefix plus "call/"; whatever follows it in the path is the method
// name.
const QString kApiPrefix = QStringLiteral("/api/v1/");
const QString kCallPrefix = QStringLiteral("/api/v1/call/");

// The token of an "Authorization: Bearer <token>" header; empty when there is none.
QString bearerToken(const QByteArray &authorization)
{
    // The scheme is matched case-insensitively: "  Bearer abc " trims to "Bearer abc", whose
    // lowercased first seven bytes equal "bearer ", giving "abc"; "Basic xyz" gives an empty
    // string, which callers treat as no token.
    static const QByteArray scheme = QByteArrayLiteral("bearer ");
    const QByteArray value = authorization.trimmed();
    if (value.size() > scheme.size() && value.left(scheme.size()).toLower() == scheme)
        return QString::fromLatin1(value.mid(scheme.size()).trimmed());
    return QString();
}

ApiAnswer notFound()
{
    return errorAnswer(404, ServerTexts::tr("Recurso não encontrado no servidor de aplicação."));
}

ApiAnswer authenticationRequired()
{
    return errorAnswer(401, ServerTexts::tr("Autenticação necessária: entre no servidor de aplicação e envie o "
                                            "token da sessão."));
}

// The argument names the only verb the route accepts, such as "POST", and is inserted into the 405
// message.
ApiAnswer wrongVerb(const QString &expected)
{
    return errorAnswer(405, ServerTexts::tr("Este recurso aceita somente %1.").arg(expected));
}

// The request's HTTP verb for the metrics: one of the usual ones, else "other", so that
// a client cannot make up labels.
QString verbLabel(const QString &request)
{
    static const QStringList known{QStringLiteral("GET"), QStringLiteral("POST"), QStringLiteral("HEAD"),
                                   QStringLiteral("PUT"), QStringLiteral("DELETE"), QStringLiteral("OPTIONS"),
                                   QStringLiteral("PATCH")};
    // The request text starts with the verb, so "POST /api/v1/login" gives "POST"; checking it
    // against a fixed list keeps the metric label set to these seven values plus "other".
    const QString verb = request.section(QLatin1Char(' '), 0, 0);
    return known.contains(verb) ? verb : QStringLiteral("other");
}

asio::ip::address toAsio(const QHostAddress &address)
{
    error_code ec;
    // The address goes through its text form; if Asio cannot parse it, the result is a
    // default-constructed address, which is the IPv4 unspecified address.
    const asio::ip::address converted = asio::ip::make_address(address.toString().toStdString(), ec);
    return ec ? asio::ip::address() : converted;
}

} // namespace

// The host of every connection accepted on the API acceptors; scrape connections report to
// m_metricsEndpoint instead and never enter the tables here.
class HttpFront::Impl final : public ConnectionHost {
public:
    Impl(const DatabaseConfig &database, const FrontSettings &settings)
        : m_settings(settings), m_connections(database), m_service(m_connections, settings.sessionLifetimeSeconds)
    {
        // qMax keeps at least one thread even when the setting is zero or negative.
        m_calls.setMaxThreadCount(qMax(1, settings.workers));
        m_calls.setExpiryTimeout(-1);   // a worker keeps its thread, and so its connection
        m_passwords.setMaxThreadCount(qMax(1, settings.passwordWorkers));
        m_passwords.setExpiryTimeout(-1);
        m_service.setMetrics(&m_metrics);
    }

    ~Impl() override
    {
        // The workers first: each posts its answer to the I/O context, which must be there.
        m_calls.waitForDone();
        m_passwords.waitForDone();
        // stop() makes run() return even though m_keepRunning still holds the context, so the join
        // below can finish.
        m_io.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    quint16 listen(const QHostAddress &address, quint16 port, const TlsFiles *tls)
    {
        // There is one TLS context for the whole front: admit() and acceptScrapes() pass m_tls to
        // every connection, whichever acceptor took it.
        if (tls)
            m_tls = makeServerTlsContext(tls->certificate, tls->key);
        m_acceptors.push_back(bind(address, port));
        // With port 0 the system picks a free port; this reports the one actually bound.
        return m_acceptors.back()->local_endpoint().port();
    }

    // The metrics address, over TLS when the API has it (listen() first).
    quint16 listenMetrics(const QHostAddress &address, quint16 port)
    {
        m_metricsAcceptor = bind(address, port);
        return m_metricsAcceptor->local_endpoint().port();
    }

    // Each step runs only if the previous one succeeded, so ec holds the first failure, which is
    // then mapped to one of three messages. The acceptor lives on m_io, so its accepts complete on
    // the I/O thread.
    std::unique_ptr<tcp::acceptor> bind(const QHostAddress &address, quint16 port)
    {
        const asio::ip::address bound = toAsio(address);
        auto acceptor = std::make_unique<tcp::acceptor>(m_io);
        const tcp::endpoint endpoint(bound, port);
        error_code ec;
        acceptor->open(endpoint.protocol(), ec);
        if (!ec)
            acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec)
            acceptor->bind(endpoint, ec);
        if (!ec)
            acceptor->listen(asio::socket_base::max_listen_connections, ec);
        if (ec == asio::error::address_in_use)
            throw ServerError(QStringLiteral("A porta %1 já está em uso em %2: outro programa (ou outro pkg-appserver) "
                                             "escuta nela.").arg(port).arg(address.toString()));
        if (ec == boost::system::errc::address_not_available)
            throw ServerError(QStringLiteral("O endereço %1 não existe nesta máquina.").arg(address.toString()));
        if (ec)
            throw ServerError(QStringLiteral("Não foi possível escutar em %1, porta %2: %3.")
                                  .arg(address.toString()).arg(port).arg(QString::fromStdString(ec.message())));
        return acceptor;
    }

    void start()
    {
        // The first accepts are only queued here; none completes until the thread below runs the
        // context.
        for (auto &acceptor : m_acceptors)
            accept(*acceptor);
        if (m_metricsAcceptor)
            acceptScrapes();
        m_thread = std::thread([this] { m_io.run(); });
    }

    void drain(std::function<void()> done)
    {
        asio::post(m_io, [this, done = std::move(done)] {
            // Setting m_draining also makes admit() close any socket whose accept completes after
            // this point.
            m_draining = true;
            m_drained = done;
            error_code ignored;
            // Closing an acceptor completes its pending accept; the handler sees is_open() false
            // and does not re-arm.
            for (auto &acceptor : m_acceptors)
                acceptor->close(ignored);
            if (m_metricsAcceptor)
                m_metricsAcceptor->close(ignored);
            // stop() may close a connection, which removes it from the map.
            std::vector<std::shared_ptr<Connection>> open;
            for (auto &entry : m_open)
                if (auto connection = entry.second.lock())
                    open.push_back(connection);
            for (auto &connection : open)
                connection->stop();
            // When nothing is open, done is called right here, within this posted handler.
            finishDrainIfDone();
        });
    }

    // ConnectionHost
    const HttpLimits &limits() const override { return m_settings.limits; }

    void handle(const HttpRequest &request, std::function<void(HttpReply)> done) override
    {
        // The chosen language is set for the routing below, so errors built at once, such as 401
        // or 404, use it.
        const QString language = CallerLanguage::fromAcceptLanguage(request.acceptLanguage, m_settings.languages);
        const CallerLanguage::Scope scope(language);
        // The wrapper is installed before routing, so every answer on the health path is converted
        // to JSON, including an immediate 405 and the worker's answer.
        if (request.path == kApiPrefix + QStringLiteral("health") && prefersJson(request.accept))
            done = [json = std::move(done)](HttpReply reply) { json(asJson(std::move(reply))); };
        Routed routed = route(request);
        // A request refused without the database is answered synchronously on the I/O thread; no
        // worker is used.
        if (ApiAnswer *answer = std::get_if<ApiAnswer>(&routed)) {
            done(HttpReply{*answer, languageTag(language), QByteArray()});
            return;
        }
        Work &work = std::get<Work>(routed);
        QThreadPool &pool = work.passwords ? m_passwords : m_calls;
        // queued() and dequeued() bracket the time a job waits in the pool's queue.
        m_metrics.queued();
        pool.start([this, language, run = std::move(work.run), done = std::move(done)] {
            m_metrics.dequeued();
            // The language is captured by value and set again around run(), so the texts the
            // service produces on the worker use the caller's language.
            const CallerLanguage::Scope workerScope(language);
            ApiAnswer answer = run();
            // The answer is posted back to m_io, so deliver() and done run on the I/O thread as
            // ConnectionHost requires.
            asio::post(m_io, [this, answer = std::move(answer), language, done] { deliver(answer, language, done); });
        });
    }

    HttpReply refusal(Refusal refusal, const QByteArray &acceptLanguage) const override
    {
        const QString language = CallerLanguage::fromAcceptLanguage(acceptLanguage, m_settings.languages);
        const CallerLanguage::Scope scope(language);
        return HttpReply{refusalAnswer(refusal), languageTag(language), QByteArray()};
    }

    bool reserveBodyMemory(qint64 bytes) override
    {
        // A reservation that would pass the shared limit is refused whole; reaching the limit
        // exactly is allowed. Example: with a 128 MiB limit and 120 MiB taken, 10 MiB more gives
        // 130 > 128, so false.
        if (m_bodyMemory + bytes > m_settings.limits.bodyMemoryBytes)
            return false;
        m_bodyMemory += bytes;
        return true;
    }

    // Callers must release exactly what they reserved; no floor is checked here.
    void releaseBodyMemory(qint64 bytes) override { m_bodyMemory -= bytes; }

    void answered(const ApiAnswer &answer, const QString &client, const QString &request,
                  qint64 milliseconds) override
    {
        writeRequestLine(m_settings.logFormat, answer, client, request, milliseconds);
        m_metrics.answered(verbLabel(request), answer, milliseconds);
    }

    void handshakeFailed(const QString &client, const QString &reason) override
    {
        writeTlsRefusedLine(m_settings.logFormat, client, reason);
    }

    void closed(const void *connection, const QString &client) override
    {
        // Only connections admitted by admit() are in m_open; a second report for the same
        // connection finds nothing and returns, so its client is not decremented twice.
        if (m_open.erase(connection) == 0)
            return;
        // Removing a key that reaches zero keeps the map from holding one entry for every address
        // ever seen.
        if (--m_perClient[client] <= 0)
            m_perClient.erase(client);
        finishDrainIfDone();
    }

private:
    struct Work {
        // Runs on a worker thread; the route copies the token and body into the closure, so it
        // owns its data when it runs.
        std::function<ApiAnswer()> run;
        bool passwords = false;   // a password check: the pool of its own
    };
    // Work for a worker thread, or the answer at once when the request is refused
    // without the database.
    using Routed = std::variant<Work, ApiAnswer>;

    static QByteArray languageTag(const QString &language)
    {
        // An empty language stands for the default Portuguese, sent as "pt-BR".
        return language.isEmpty() ? QByteArrayLiteral("pt-BR") : language.toLatin1();
    }

    ApiAnswer refusalAnswer(Refusal refusal) const
    {
        // The limits are read so that the 414, 431 and 413 messages can state the numbers that
        // were exceeded.
        const HttpLimits &l = m_settings.limits;
        switch (refusal) {
        case Refusal::BadRequest:
            return errorAnswer(400, ServerTexts::tr("A requisição não é HTTP válido; a conexão foi encerrada."));
        case Refusal::TargetTooLong:
            return errorAnswer(414, ServerTexts::tr("O endereço da requisição excede o limite de %1 bytes; a conexão "
                                                    "foi encerrada.").arg(l.maxTargetBytes));
        case Refusal::HeadersTooLarge:
            return errorAnswer(431, ServerTexts::tr("Os cabeçalhos da requisição excedem o limite de %1 bytes ou %2 "
                                                    "linhas; a conexão foi encerrada.")
                                        .arg(l.maxHeaderBytes).arg(l.maxHeaderLines));
        case Refusal::BodyTooLarge:
            return errorAnswer(413, ServerTexts::tr("O corpo da requisição excede o limite de %1 bytes; nada foi alterado.")
                                        .arg(l.maxBodyBytes));
        case Refusal::Timeout:
            return errorAnswer(408, ServerTexts::tr("A requisição não chegou completa a tempo; a conexão foi encerrada "
                                                    "e nada foi alterado."));
        case Refusal::Busy:
            return errorAnswer(503, ServerTexts::tr("O servidor está recebendo dados demais ao mesmo tempo; tente de "
                                                    "novo em instantes. Nada foi alterado."));
        }
        // Only reached for a value outside the enumerators; the answer then carries an empty
        // message.
        return errorAnswer(400, QString());
    }

    // Paths are compared exactly: "/api/v1/health/" gives 404, and "PUT /api/v1/login" gives 405
    // naming POST. The verb is checked before the token, so a wrong verb is answered 405 even
    // without authentication.
    Routed route(const HttpRequest &request) const
    {
        const QString &path = request.path;
        const bool get = request.verb == "GET";
        const bool post = request.verb == "POST";
        if (path == kApiPrefix + QStringLiteral("health")) {
            if (!get)
                return wrongVerb(QStringLiteral("GET"));
            // Even health goes through the calls pool rather than being answered on the I/O
            // thread.
            return Work{[this] { return m_service.health(); }, false};
        }
        if (path == kApiPrefix + QStringLiteral("login")) {
            if (!post)
                return wrongVerb(QStringLiteral("POST"));
            return Work{[this, body = request.body, client = request.client] { return m_service.login(body, client); },
                        true};
        }
        if (path == kApiPrefix + QStringLiteral("logout") || path == kApiPrefix + QStringLiteral("password")) {
            if (!post)
                return wrongVerb(QStringLiteral("POST"));
            const QString token = bearerToken(request.authorization);
            if (token.isEmpty())
                return authenticationRequired();
            // Logout and password share the verb and token checks; the path's ending picks the
            // service method and the pool.
            if (path.endsWith(QLatin1String("logout")))
                return Work{[this, token] { return m_service.logout(token); }, false};
            // The old and the new password are checked against their hashes: a password check.
            return Work{[this, token, body = request.body] { return m_service.changePassword(token, body); }, true};
        }
        // "/api/v1/call/" alone has nothing after the prefix and gives 404; any rest, slashes
        // included, is passed on unchanged as the method.
        if (path.startsWith(kCallPrefix) && path.size() > kCallPrefix.size()) {
            if (!post)
                return wrongVerb(QStringLiteral("POST"));
            return callRoute(request, path.mid(kCallPrefix.size()));
        }
        return notFound();
    }

    Routed callRoute(const HttpRequest &request, const QString &method) const
    {
        const QString token = bearerToken(request.authorization);
        // A missing token is refused with 401 before any worker is taken.
        if (token.isEmpty())
            return authenticationRequired();
        return Work{[this, method, token, body = request.body] { return m_service.call(method, token, body); }, false};
    }

    // The answer of a worker, on the I/O thread; a refused login waits its delay first.
    void deliver(const ApiAnswer &answer, const QString &language, const std::function<void(HttpReply)> &done)
    {
        HttpReply reply{answer, languageTag(language), QByteArray()};
        if (!answer.failedLogin) {
            done(reply);
            return;
        }
        // The timer is owned by the shared pointer captured in its own handler, so it lives until
        // it fires. With the default of 1000 ms, a refused login is answered one second after its
        // worker finishes.
        auto delay = std::make_shared<asio::steady_timer>(m_io, std::chrono::milliseconds(m_settings.failedLoginDelayMs));
        // The error code is ignored: done runs whenever the handler runs.
        delay->async_wait([delay, reply, done](error_code) { done(reply); });
    }

    void accept(tcp::acceptor &acceptor)
    {
        // The acceptor is captured by reference; it stays owned by m_acceptors through a
        // unique_ptr, so its address does not change.
        acceptor.async_accept([this, &acceptor](error_code ec, tcp::socket socket) {
            if (!acceptor.is_open())
                return;
            if (ec) {
                // After a failed accept, the next one is queued 100 ms later instead of at once.
                retryAcceptLater(acceptor);   // e.g. out of file descriptors: not in a busy loop
                return;
            }
            admit(std::move(socket));
            // Each completed accept queues the next, forming one chain per acceptor that ends only
            // when the acceptor is closed.
            accept(acceptor);
        });
    }

    // The metrics address: every connection is served (it is on loopback, or over TLS).
    void acceptScrapes()
    {
        // Scrape connections are not counted in m_open or m_perClient, so the connection limits do
        // not apply to them.
        m_metricsAcceptor->async_accept([this](error_code ec, tcp::socket socket) {
            if (!m_metricsAcceptor->is_open())
                return;
            if (!ec) {
                const QString client = QString::fromStdString(socket.remote_endpoint(ec).address().to_string());
                // A socket whose peer address cannot be read is dropped here, and the chain
                // continues.
                if (!ec)
                    startConnection(std::move(socket), m_tls.get(), m_metricsEndpoint, client);
            }
            acceptScrapes();
        });
    }

    void retryAcceptLater(tcp::acceptor &acceptor)
    {
        auto pause = std::make_shared<asio::steady_timer>(m_io, std::chrono::milliseconds(100));
        pause->async_wait([this, pause, &acceptor](error_code) {
            if (acceptor.is_open())
                accept(acceptor);
        });
    }

    // A new connection within the limits is served; past them it is closed at once.
    void admit(tcp::socket socket)
    {
        error_code ec;
        const tcp::endpoint peer = socket.remote_endpoint(ec);
        // A socket whose peer cannot be read is destroyed on return, closing it.
        if (ec)
            return;
        const QString client = QString::fromStdString(peer.address().to_string());
        const HttpLimits &l = m_settings.limits;
        // operator[] inserts a zero count for a new address; the check below removes it again if
        // the socket is refused. Example: with a per-client limit of 64, a client's 65th
        // connection is closed here.
        if (m_draining || int(m_open.size()) >= l.maxConnections || m_perClient[client] >= l.maxConnectionsPerClient) {
            if (m_perClient[client] == 0)
                m_perClient.erase(client);
            socket.close(ec);
            return;
        }
        // The count is raised before the connection starts, and closed() lowers it again.
        ++m_perClient[client];
        // Starting only begins asynchronous work: the connection cannot have ended yet.
        const std::shared_ptr<Connection> connection = startConnection(std::move(socket), m_tls.get(), *this, client);
        // The key is the connection's id(), which closed() later uses to find and erase it.
        m_open.emplace(connection->id(), connection);
    }

    void finishDrainIfDone()
    {
        if (m_draining && m_open.empty() && m_drained) {
            // The callback is moved out and cleared before being called, so it runs at most once
            // even if it leads back here.
            auto done = std::move(m_drained);
            m_drained = nullptr;
            done();
        }
    }

    // Destroyed from the last up: the I/O thread has ended and the pools are empty by
    // then (see ~Impl); the I/O context goes before the connection table, because the
    // connections its pending operations still hold report their end to the table.
    FrontSettings m_settings;
    ThreadConnections m_connections;
    ApiService m_service;
    Metrics m_metrics;
    // The endpoint receives the number of open API connections through this lambda.
    MetricsEndpoint m_metricsEndpoint{m_metrics, [this] { return int(m_open.size()); }};
    // Only touched on the I/O thread.
    std::unordered_map<const void *, std::weak_ptr<Connection>> m_open;
    std::map<QString, int> m_perClient;
    // The sum of the body memory currently reserved by all connections, compared with
    // bodyMemoryBytes.
    qint64 m_bodyMemory = 0;
    bool m_draining = false;
    std::function<void()> m_drained;
    std::unique_ptr<asio::ssl::context> m_tls;
    // The concurrency hint of 1 matches the single thread that runs the context.
    asio::io_context m_io{1};
    // Keeps the I/O thread running while no operation is pending (a request at a worker
    // during a shutdown is all there may be).
    asio::executor_work_guard<asio::io_context::executor_type> m_keepRunning = asio::make_work_guard(m_io);
    // Each acceptor is held by unique_ptr so that the references captured in its accept handlers
    // stay valid as the vector grows.
    std::vector<std::unique_ptr<tcp::acceptor>> m_acceptors;
    std::unique_ptr<tcp::acceptor> m_metricsAcceptor;
    QThreadPool m_calls;
    QThreadPool m_passwords;
    std::thread m_thread;
};

// Only builds the Impl; nothing is bound or accepted until listenOn() and start() are called.
HttpFront::HttpFront(const DatabaseConfig &database, const FrontSettings &settings)
    : d(std::make_unique<Impl>(database, settings))
{
}

HttpFront::~HttpFront() = default;

quint16 HttpFront::listenOn(const QHostAddress &address, quint16 port, const TlsFiles *tls)
{
    return d->listen(address, port, tls);
}

quint16 HttpFront::listenMetricsOn(const QHostAddress &address, quint16 port)
{
    return d->listenMetrics(address, port);
}

void HttpFront::start()
{
    d->start();
}

void HttpFront::drain(std::function<void()> done)
{
    d->drain(std::move(done));
}

} // namespace appserver::http
