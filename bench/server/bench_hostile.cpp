// pkg-appserver under a hostile mix on loopback, and its small calls next to PostgreSQL's
// own pgbench on the same cluster:
// - a soak with the server's default limits: 100 connections sending the largest allowed
//   body slowly, 400 that send their headers a line at a time (slowloris), 1,000 that
//   connect and send nothing, and 200 wrong logins at once, spread over client addresses
//   127.0.x.y; meanwhile a health check every 100 ms on a connection of its own (as a load
//   balancer keeps one). Counters: the server's peak memory (VmHWM) and health's median
//   and worst latency, each with its ratio to its goal (300 MB, 20 ms median);
// - getParamGeral from 8 clients at once, next to `pgbench -S` with 8 clients on the same
//   cluster; the ratio calls / selects.

#include "benchsupport.h"
#include "serveddatabase.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace served;

constexpr int kSoakSeconds = 15;
constexpr int kProbeEveryMs = 100;
constexpr int kPerAddress = 60;   // below the server's default of 64 per client address
constexpr qint64 kLargestBody = 4 * 1024 * 1024;
constexpr int kBodyChunk = 64 * 1024;

QByteArray loginRequest(const QByteArray &body)
{
    return "POST /api/v1/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/cbor\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Opens a connection from 127.0.a.b, a new address every kPerAddress connections.
QTcpSocket *connectFrom(int index, quint16 port, QObject *parent)
{
    auto *socket = new QTcpSocket(parent);
    const int address = index / kPerAddress;
    socket->bind(QHostAddress(QStringLiteral("127.0.%1.%2").arg(1 + address / 250).arg(1 + address % 250)));
    socket->connectToHost(QHostAddress::LocalHost, port);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    return socket;
}

// Health checks on one kept-alive connection, each timed from its request to its answer.
class HealthProbe : public QObject {
public:
    explicit HealthProbe(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(10000);
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(&m_timer, &QTimer::timeout, this, [this] { probe(); });
        m_timer.start(kProbeEveryMs);
    }
    std::vector<double> latenciesMs;
    int failures = 0;

private:
    void probe()
    {
        if (m_waiting) {   // the previous one is still out: counted when it comes
            return;
        }
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            ++failures;
            return;
        }
        m_waiting = true;
        m_clock.start();
        m_socket.write("GET /api/v1/health HTTP/1.1\r\nHost: x\r\n\r\n");
    }
    void read()
    {
        m_buffer += m_socket.readAll();
        const int end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        static const QRegularExpression length(QStringLiteral("Content-Length: (\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const int bodySize = length.match(QString::fromLatin1(m_buffer.left(end))).captured(1).toInt();
        if (m_buffer.size() < end + 4 + bodySize)
            return;
        if (!m_buffer.startsWith("HTTP/1.1 200"))
            ++failures;
        m_buffer.remove(0, end + 4 + bodySize);
        latenciesMs.push_back(m_clock.nsecsElapsed() / 1e6);
        m_waiting = false;
    }

    QTcpSocket m_socket;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QByteArray m_buffer;
    bool m_waiting = false;
};

// The attackers; everything they do is driven by timers on the benchmark's event loop.
class HostileMix : public QObject {
public:
    explicit HostileMix(quint16 port) : m_port(port)
    {
        // The costliest first: past the server's 1,024 connections the last ones (idle)
        // are closed at once.
        for (int i = 0; i < 100; ++i)
            slowBody(connectFrom(m_next++, port, this));
        const QByteArray wrong = QCborMap{{QStringLiteral("user"), kUser},
                                          {QStringLiteral("password"), QStringLiteral("errada")}}
                                     .toCborValue()
                                     .toCbor();
        for (int i = 0; i < 200; ++i) {
            QTcpSocket *socket = connectFrom(m_next++, port, this);
            connect(socket, &QTcpSocket::connected, socket, [socket, wrong] { socket->write(loginRequest(wrong)); });
        }
        for (int i = 0; i < 400; ++i)
            slowloris(connectFrom(m_next++, port, this));
        for (int i = 0; i < 1000; ++i)
            connectFrom(m_next++, port, this);   // idle
    }

private:
    // A header line every two seconds, never the end of the headers.
    void slowloris(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::connected, socket, [socket] {
            socket->write("POST /api/v1/login HTTP/1.1\r\nHost: x\r\n");
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write("X-Devagar: 1\r\n"); });
            timer->start(2000);
        });
    }
    // The largest body allowed, 64 KiB every 200 ms.
    void slowBody(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::connected, socket, [socket] {
            socket->write("POST /api/v1/call/getParamGeral HTTP/1.1\r\nHost: x\r\nContent-Type: application/cbor\r\n"
                          "Content-Length: " + QByteArray::number(kLargestBody) + "\r\n\r\n");
            auto *timer = new QTimer(socket);
            auto sent = std::make_shared<qint64>(0);
            connect(timer, &QTimer::timeout, socket, [socket, timer, sent] {
                if (*sent >= kLargestBody) {
                    timer->stop();
                    return;
                }
                socket->write(QByteArray(kBodyChunk, '\0'));
                *sent += kBodyChunk;
            });
            timer->start(200);
        });
    }

    quint16 m_port;
    int m_next = 0;
};

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(fraction * double(values.size()))));
}

void BM_Http_HostileMixSoak(benchmark::State &state)
{
    ServedDatabase served;
    if (!started(state, served, QStringLiteral("sqlite")))
        return;
    const quint16 port = quint16(served.baseUrl().port());
    for (auto _ : state) {
        HealthProbe probe(port);
        auto mix = std::make_unique<HostileMix>(port);
        QEventLoop loop;
        QTimer::singleShot(kSoakSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        mix.reset();
        const double median = percentile(probe.latenciesMs, 0.5);
        state.counters["peak_MB"] = served.peakMemoryMb();
        state.counters["peak_ratio_to_300MB"] = served.peakMemoryMb() / 300.0;
        state.counters["health_checks"] = double(probe.latenciesMs.size());
        state.counters["health_failures"] = probe.failures;
        state.counters["health_median_ms"] = median;
        state.counters["health_median_ratio_to_20ms"] = median / 20.0;
        state.counters["health_p99_ms"] = percentile(probe.latenciesMs, 0.99);
        state.counters["health_worst_ms"] = percentile(probe.latenciesMs, 1.0);
    }
}

// pgbench's selects per second with 8 clients on the cluster; 0 when it fails.
double pgbenchSelectsPerSecond(PostgresCluster &postgres, QString *error)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), postgres.password());
    const QString program = PostgresCluster::binDirectory() + QStringLiteral("/pgbench");
    const QStringList connection{QStringLiteral("-h"), postgres.socketDirectory(), QStringLiteral("-p"),
                                 QString::number(postgres.port()), QStringLiteral("-U"), postgres.superuser()};
    if (!postgres.createDatabase(QStringLiteral("pgbench"), error))
        return 0;
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program, connection + QStringList{QStringLiteral("-i"), QStringLiteral("-q"), QStringLiteral("pgbench")});
    run.waitForFinished(120000);
    run.start(program, connection + QStringList{QStringLiteral("-S"), QStringLiteral("-c"), QStringLiteral("8"),
                                                QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("-T"),
                                                QStringLiteral("5"), QStringLiteral("pgbench")});
    run.waitForFinished(120000);
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    static const QRegularExpression tps(QStringLiteral("tps = ([0-9.]+) \\(without initial connection time\\)"));
    const QRegularExpressionMatch match = tps.match(out);
    if (!match.hasMatch())
        *error = QStringLiteral("pgbench: ") + out + QString::fromLocal8Bit(run.readAllStandardError());
    return match.captured(1).toDouble();
}

void BM_Http_SmallCallsNextToPgbench(benchmark::State &state)
{
    ServedDatabase served;
    if (!started(state, served, QStringLiteral("postgresql")))
        return;
    QString error;
    const double selects = pgbenchSelectsPerSecond(cluster(&error), &error);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    std::vector<std::unique_ptr<ApiClient>> clients;
    for (int i = 0; i < 8; ++i)
        clients.push_back(std::make_unique<ApiClient>(served.baseUrl()));
    double calls = 0;
    int failures = 0;
    const QString token = served.token();
    for (auto _ : state)
        calls += callsPerSecond(clients, 500, [&token](ApiClient &client) {
            return client.startCall(QStringLiteral("getParamGeral"), {}, token);
        }, &failures);
    if (failures > 0)
        state.SkipWithError("respostas diferentes de 200");
    calls /= double(state.iterations());
    state.counters["calls_per_s"] = calls;
    state.counters["pgbench_selects_per_s"] = selects;
    state.counters["ratio"] = selects > 0 ? calls / selects : 0;
}

} // namespace

BENCHMARK(BM_Http_HostileMixSoak)->Args({20, 10})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Http_SmallCallsNextToPgbench)->Args({40, 30})->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchsupport::runBenchmarks(argc, argv);
}
