/*
 * Runs one HTTP/1.1 connection over plain TCP or TLS with Boost.Beast asynchronous operations.
 * ConnectionImpl moves through phases: the handshake (TLS only), an idle wait, the header, the
 * body, work while ConnectionHost handles the request, and writing the reply. After the write it
 * reads the next request on a kept-alive connection, lingers after a refusal, or closes. One
 * steady_timer guards whichever wait is pending, and each arming bumps a generation so stale
 * expiries do nothing. Each completion handler holds a shared_ptr, which keeps the connection
 * alive while an operation is pending. The host is told of body memory reservations, answers and
 * the close.
 */
#include "httpconnection.h"

#include "httpbody.h"

#include <QElapsedTimer>
#include <QUrl>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/http.hpp>
#include <array>
#include <optional>
#include <type_traits>

namespace appserver::http {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

constexpr int kWriteSeconds = 60;          // an answer the client does not take in
constexpr int kStoppingWriteSeconds = 5;   // the same while the server shuts down
constexpr int kLingerSeconds = 5;          // reading what a refused client still sends
// Each read takes at most this many bytes, and the same size is added to the header limit for the
// read buffer's capacity.
constexpr std::size_t kChunkBytes = 16 * 1024;

// Written with sizeof - 1, so the terminating NUL is not sent.
const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

// Copies the first field of that name; a missing field gives an empty QByteArray.
QByteArray fieldValue(const bhttp::request_parser<bhttp::buffer_body>::value_type &request, beast::string_view name)
{
    const auto found = request.find(name);
    return found == request.end() ? QByteArray() : QByteArray(found->value().data(), int(found->value().size()));
}

// Any stream other than a raw TCP socket counts as TLS; startConnection creates only these two
// kinds.
template <class Stream>
constexpr bool kIsTls = !std::is_same_v<Stream, tcp::socket>;

template <class Stream>
class ConnectionImpl final : public Connection, public std::enable_shared_from_this<ConnectionImpl<Stream>> {
public:
    // The buffer's maximum is the header limit plus one chunk. Going past it ends the header read
    // with buffer_overflow, which readFailed refuses.
    template <class... StreamArgs>
    ConnectionImpl(ConnectionHost &host, const QString &client, StreamArgs &&...streamArgs)
        : m_stream(std::forward<StreamArgs>(streamArgs)...),
          m_timer(lowest().get_executor()),
          m_buffer(std::size_t(host.limits().maxHeaderBytes) + kChunkBytes),
          m_host(host),
          m_client(client)
    {
    }

    // close() does nothing when already closed, so the host hears of a connection's end once.
    ~ConnectionImpl() override { close(); }

    // Must run after make_shared, since the handlers take shared_from_this(). The TLS handshake
    // gets the header time limit.
    void start()
    {
        if constexpr (kIsTls<Stream>) {
            m_phase = Phase::Handshake;
            arm(m_host.limits().headerSeconds);
            m_stream.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](error_code ec) {
                self->disarm();
                if (ec) {
                    // A failed handshake is only reported and closed; no HTTP answer can be sent.
                    self->m_host.handshakeFailed(self->m_client, QString::fromStdString(ec.message()));
                    self->close();
                    return;
                }
                self->waitForRequest();
            });
        } else {
            waitForRequest();
        }
    }

    // While working or writing, m_stopping makes send drop keep-alive; any other phase, including
    // a half-read request, closes at once.
    void stop() override
    {
        m_stopping = true;
        switch (m_phase) {
        case Phase::Working:
        case Phase::Writing:
            break;   // closed once the answer is written
        default:
            close();
        }
    }

    const void *id() const override { return this; }

private:
    enum class Phase { Handshake, Idle, Header, Body, Working, Writing, Closing, Closed };
    using Parser = bhttp::request_parser<bhttp::buffer_body>;

    tcp::socket &lowest() { return beast::get_lowest_layer(m_stream); }

    // The deadline of what the connection waits for now. A wait that was overtaken (its
    // generation is past) does nothing.
    void arm(int seconds)
    {
        // A later arm() or disarm() raises the generation, so the earlier wait's handler finds a
        // mismatch and does nothing.
        const int generation = ++m_timerGeneration;
        m_timer.expires_after(std::chrono::seconds(seconds));
        // A weak pointer is held, so a pending timer never keeps a connection alive.
        m_timer.async_wait([weak = this->weak_from_this(), generation](error_code ec) {
            const auto self = weak.lock();
            if (!ec && self && self->m_timerGeneration == generation)
                self->timedOut();
        });
    }

    void disarm()
    {
        ++m_timerGeneration;
        m_timer.cancel();
    }

    void timedOut()
    {
        switch (m_phase) {
        case Phase::Header:
        case Phase::Body:
            // The pending read ends with an error; readFailed answers 408.
            m_timedOut = true;
            lowest().cancel();
            break;
        default:
            // The idle wait, the handshake, writing and lingering close without an answer.
            close();
        }
    }

    void waitForRequest()
    {
        if (m_stopping) {
            close();
            return;
        }
        // A Beast parser serves one message, so each request gets a new one with the host's
        // limits.
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(m_host.limits().maxHeaderBytes));
        m_parser->body_limit(std::uint64_t(m_host.limits().maxBodyBytes));
        m_body.clear();
        m_label.clear();
        m_acceptLanguage.clear();
        m_accept.clear();
        m_timedOut = false;
        // Bytes already in the buffer mean a pipelined request, which gets a fresh header
        // deadline.
        if (m_buffer.size() > 0) {   // the next request arrived with the previous one
            readHeader(true);
            return;
        }
        // A new connection has the header time for its whole first request; a kept-alive
        // one may stay idle longer before its next request starts.
        m_phase = Phase::Idle;
        // A first request is armed once here for the whole header, since its readHeader does not
        // re-arm. A kept-alive connection waits up to idleSeconds for a first byte, then
        // readHeader(true) starts the header time.
        arm(m_requests == 0 ? m_host.limits().headerSeconds : m_host.limits().idleSeconds);
        m_stream.async_read_some(m_buffer.prepare(kChunkBytes),
                                 [self = this->shared_from_this()](error_code ec, std::size_t bytes) {
                                     self->m_buffer.commit(bytes);
                                     // A phase change means a timeout or a stop acted during the
                                     // wait, so the connection closes.
                                     if (ec || self->m_phase != Phase::Idle) {
                                         self->close();
                                         return;
                                     }
                                     self->readHeader(self->m_requests > 0);
                                 });
    }

    void readHeader(bool startClock)
    {
        m_phase = Phase::Header;
        m_clock.start();
        if (startClock)
            arm(m_host.limits().headerSeconds);
        bhttp::async_read_header(m_stream, m_buffer, *m_parser,
                                 [self = this->shared_from_this()](error_code ec, std::size_t) {
                                     if (ec)
                                         self->readFailed(ec);
                                     else
                                         self->headerArrived();
                                 });
    }

    // Whether the request line is complete in what arrived so far: the parser took it
    // already, or it is whole in the buffer.
    bool requestLineArrived() const
    {
        // This tells a request line that overflowed the limit, refused as too long a target, from
        // headers that did.
        const auto data = static_cast<const char *>(m_buffer.data().data());
        return !m_parser->get().target().empty() || std::string_view(data, m_buffer.size()).find("\r\n") != std::string_view::npos;
    }

    void readFailed(error_code ec)
    {
        // The timer is stopped first so that it cannot fire while the refusal is being written.
        disarm();
        if (m_phase == Phase::Closed)
            return;
        if (m_timedOut) {
            refuse(Refusal::Timeout);
        } else if (ec == bhttp::error::header_limit || ec == bhttp::error::buffer_overflow) {
            refuse(requestLineArrived() ? Refusal::HeadersTooLarge : Refusal::TargetTooLong);
        } else if (ec == bhttp::error::body_limit) {
            refuse(Refusal::BodyTooLarge);
        } else if (ec.category() == bhttp::make_error_code(bhttp::error::header_limit).category()  // any other parse error
                   && ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message) {
            refuse(Refusal::BadRequest);
        } else {
            close();   // the client went away
        }
    }

    void headerArrived()
    {
        const Parser::value_type &request = m_parser->get();
        const HttpLimits &limits = m_host.limits();
        // These headers are read before any check below, so refusals come in the client's
        // language.
        m_acceptLanguage = fieldValue(request, "Accept-Language");
        m_accept = fieldValue(request, "Accept");
        const beast::string_view target = request.target();
        if (int(target.size()) > limits.maxTargetBytes) {
            refuse(Refusal::TargetTooLong);
            return;
        }
        // Read once: for the request log now, for the handler once the body is in.
        m_verb = QByteArray(request.method_string().data(), int(request.method_string().size()));
        // Only the path is kept from the target; the query is dropped.
        m_path = QUrl::fromEncoded(QByteArray(target.data(), int(target.size()))).path();
        m_label = QString::fromLatin1(m_verb) + QLatin1Char(' ') + m_path;
        if (std::distance(request.begin(), request.end()) > limits.maxHeaderLines) {
            refuse(Refusal::HeadersTooLarge);
            return;
        }
        // A request without a body is handled at once.
        if (m_parser->is_done()) {
            disarm();
            dispatch();
            return;
        }
        // Without Content-Length, such as a chunked body, the full body limit is reserved;
        // Content-Length 300 reserves 300.
        const qint64 expected = m_parser->content_length() ? qint64(*m_parser->content_length()) : limits.maxBodyBytes;
        // Memory is reserved before any body is read, so a busy server refuses before the client
        // sends it.
        if (!m_host.reserveBodyMemory(expected)) {
            disarm();
            refuse(Refusal::Busy);
            return;
        }
        m_reserved = expected;
        m_body.reserve(int(expected));
        // 100 Continue goes out only after every header check has passed, so a refused client need
        // not send its body.
        if (beast::iequals(fieldValue(request, "Expect").toStdString(), "100-continue")) {
            asio::async_write(m_stream, asio::buffer(kContinue, sizeof kContinue - 1),
                              [self = this->shared_from_this()](error_code ec, std::size_t) {
                                  if (ec)
                                      self->close();
                                  else
                                      self->readBody();
                              });
            return;
        }
        readBody();
    }

    void readBody()
    {
        m_phase = Phase::Body;
        // Re-armed on each chunk, so the limit bounds the gaps between reads rather than the whole
        // upload.
        arm(m_host.limits().bodyStallSeconds);   // a stall, not the whole body
        if (!m_chunk)
            m_chunk = std::make_unique<std::array<char, kChunkBytes>>();
        auto &body = m_parser->get().body();
        body.data = m_chunk->data();
        body.size = m_chunk->size();
        bhttp::async_read_some(m_stream, m_buffer, *m_parser,
                               [self = this->shared_from_this()](error_code ec, std::size_t) {
                                   // The parser fills m_chunk and lowers body().size, so the bytes
                                   // written are the chunk size minus what remains.
                                   const std::size_t filled = kChunkBytes - self->m_parser->get().body().size;
                                   self->m_body.append(self->m_chunk->data(), int(filled));
                                   // need_buffer only means the chunk is full; the next readBody
                                   // gives the parser a fresh one.
                                   if (ec == bhttp::error::need_buffer)
                                       ec = {};
                                   if (ec) {
                                       self->readFailed(ec);
                                   } else if (self->m_parser->is_done()) {
                                       self->disarm();
                                       self->dispatch();
                                   } else {
                                       self->readBody();
                                   }
                               });
    }

    void dispatch()
    {
        m_phase = Phase::Working;
        // The chunk is freed while the host works, since the body is already whole in m_body.
        m_chunk.reset();
        const Parser::value_type &request = m_parser->get();
        HttpRequest handled;
        handled.verb = m_verb;
        handled.path = m_path;
        handled.authorization = fieldValue(request, "Authorization");
        handled.acceptLanguage = m_acceptLanguage;
        handled.accept = m_accept;
        handled.body = m_body;
        handled.client = m_client;
        // The reply callback holds the connection alive until the host answers, and the answer may
        // keep the connection open.
        m_host.handle(handled, [self = this->shared_from_this()](HttpReply reply) { self->send(std::move(reply), false); });
    }

    void refuse(Refusal refusal)
    {
        // A refusal always closes the connection after its answer.
        send(m_host.refusal(refusal, m_acceptLanguage), true);
    }

    void send(HttpReply reply, bool closeAfter)
    {
        if (m_phase == Phase::Closed)
            return;
        // The body and its reservation are released as soon as the answer exists, before it is
        // written.
        m_body.clear();
        releaseBody();
        // Keep-alive needs a parsed header whose client asked for it, with no refusal and no stop
        // pending.
        const bool keepAlive = !closeAfter && !m_stopping && m_parser && m_parser->is_header_done()
                               && m_parser->get().keep_alive();
        m_response = {};
        // The request's HTTP version is echoed back; 1.1 is used when no header was parsed.
        m_response.version(m_parser && m_parser->is_header_done() ? m_parser->get().version() : 11);
        m_response.result(unsigned(reply.answer.status));
        if (!reply.answer.body.isEmpty())
            m_response.set(bhttp::field::content_type,
                           reply.mediaType.isEmpty() ? contracts::http::MediaType : reply.mediaType.constData());
        m_response.set(bhttp::field::content_language, reply.language.toStdString());
        m_response.set(bhttp::field::vary, "Accept-Language");
        // An explicit wait, such as a locked login's, wins; otherwise every 503 asks for 5
        // seconds.
        if (reply.answer.retryAfterSeconds > 0)
            m_response.set(bhttp::field::retry_after, std::to_string(reply.answer.retryAfterSeconds));
        else if (reply.answer.status == 503)
            m_response.set(bhttp::field::retry_after, "5");
        m_response.body().assign(reply.answer.body.constData(), std::size_t(reply.answer.body.size()));
        m_response.keep_alive(keepAlive);
        m_response.prepare_payload();
        m_phase = Phase::Writing;
        arm(m_stopping ? kStoppingWriteSeconds : kWriteSeconds);
        // The answer is logged before it is written, labelled "?" when no request line was read.
        m_host.answered(reply.answer, m_client, m_label.isEmpty() ? QStringLiteral("?") : m_label,
                        m_clock.isValid() ? m_clock.elapsed() : 0);
        bhttp::async_write(m_stream, m_response,
                           [self = this->shared_from_this(), keepAlive, closeAfter](error_code ec, std::size_t) {
                               self->disarm();
                               // Every write counts, so a later request on the connection waits
                               // with the idle limit.
                               ++self->m_requests;
                               if (ec)
                                   self->close();
                               else if (closeAfter)
                                   self->lingerAndClose();
                               else if (!keepAlive)
                                   self->close();
                               else
                                   self->waitForRequest();
                           });
    }

    // After a refusal the client may still be sending: what it sends is read and dropped
    // for a moment, so that the closing does not reset the connection before the client
    // has read the answer.
    void lingerAndClose()
    {
        m_phase = Phase::Closing;
        error_code ignored;
        // Shutting down the sending side tells the client the answer is complete, while the socket
        // stays open for reading.
        lowest().shutdown(tcp::socket::shutdown_send, ignored);
        arm(m_stopping ? 1 : kLingerSeconds);
        drain();
    }

    void drain()
    {
        if (!m_chunk)
            m_chunk = std::make_unique<std::array<char, kChunkBytes>>();
        lowest().async_read_some(asio::buffer(*m_chunk), [self = this->shared_from_this()](error_code ec, std::size_t) {
            // Reading stops at an error, at the linger deadline (which closes the socket), or on
            // any phase change.
            if (ec || self->m_phase != Phase::Closing)
                self->close();
            else
                self->drain();
        });
    }

    void releaseBody()
    {
        // m_reserved is zeroed, so send and close never release the same bytes twice.
        if (m_reserved > 0)
            m_host.releaseBodyMemory(m_reserved);
        m_reserved = 0;
    }

    void close()
    {
        if (m_phase == Phase::Closed)
            return;
        m_phase = Phase::Closed;
        // Raising the generation makes any pending wait do nothing even if it already completed.
        ++m_timerGeneration;
        m_timer.cancel();
        error_code ignored;
        lowest().close(ignored);
        releaseBody();
        // The pointer given to the host is the same value that id() returns.
        m_host.closed(this, m_client);
    }

    Stream m_stream;
    asio::steady_timer m_timer;
    int m_timerGeneration = 0;
    beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    std::unique_ptr<std::array<char, kChunkBytes>> m_chunk;   // only while a body arrives
    QByteArray m_body;
    // Bytes reserved with the host for the body being read; 0 when none.
    qint64 m_reserved = 0;
    bhttp::response<bhttp::string_body> m_response;
    ConnectionHost &m_host;
    QString m_client;
    QByteArray m_verb;
    QString m_path;
    QString m_label;   // verb and path for the log; empty before the request line is read
    QByteArray m_acceptLanguage;
    QByteArray m_accept;
    QElapsedTimer m_clock;
    Phase m_phase = Phase::Idle;
    bool m_timedOut = false;
    bool m_stopping = false;
    int m_requests = 0;
};

} // namespace

// TCP_NODELAY sends small answers without delay, and a failure to set it is ignored. A null
// context gives a plain connection. Pending handlers keep the connection alive even if the caller
// drops the returned pointer.
std::shared_ptr<Connection> startConnection(tcp::socket socket, asio::ssl::context *tls, ConnectionHost &host,
                                            const QString &client)
{
    error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    if (tls) {
        auto connection =
            std::make_shared<ConnectionImpl<asio::ssl::stream<tcp::socket>>>(host, client, std::move(socket), *tls);
        connection->start();
        return connection;
    }
    auto connection = std::make_shared<ConnectionImpl<tcp::socket>>(host, client, std::move(socket));
    connection->start();
    return connection;
}

} // namespace appserver::http
