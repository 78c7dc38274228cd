#pragma once
// The server's counters, in Prometheus' text format for GET /metrics on the metrics
// address (--metrics-listen). Updated from any thread.
//
//   pkg_appserver_http_requests_total{method,status}   answers written, by HTTP verb and status
//   pkg_appserver_http_request_duration_seconds         histogram of the time from a request's
//                                                       first byte to its answer
//   pkg_appserver_registrations_total                   registrations written (CadAutoAtende)
//   pkg_appserver_pairs_written_total                   supplier-branch pairs those wrote
//   pkg_appserver_undos_total                           registration runs taken back (DesfazCadAuto)
//   pkg_appserver_failed_logins_total                   logins refused for user or password
//   pkg_appserver_database_errors_total                 answers 503 because the database failed
//   pkg_appserver_open_connections                      client connections open now
//   pkg_appserver_queued_calls                          requests waiting for a worker now

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <array>
#include <atomic>
#include <map>
#include <utility>

namespace appserver::http {

struct ApiAnswer;

class Metrics {
public:
    // An answer written: the request's verb ("-" when it was not read), its answer, and
    // how long it took.
    void answered(const QString &verb, const ApiAnswer &answer, qint64 milliseconds);
    // A method that ran, with the result envelope it returned.
    void called(const QString &method, const QVariant &result);
    // A request handed to the worker pools, and taken by a worker.
    void queued() { ++m_queued; }
    void dequeued() { --m_queued; }

    // Every metric in Prometheus' text format (version 0.0.4).
    QByteArray render(int openConnections) const;

    static constexpr const char *MediaType = "text/plain; version=0.0.4; charset=utf-8";

private:
    static constexpr std::array<double, 12> kBuckets{0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 30};

    mutable QMutex m_mutex;
    std::map<std::pair<QString, int>, quint64> m_requests;
    std::array<quint64, kBuckets.size()> m_durationBuckets{};   // each counts the answers up to its bound
    double m_durationSum = 0;
    quint64 m_durationCount = 0;
    quint64 m_registrations = 0;
    quint64 m_pairs = 0;
    quint64 m_undos = 0;
    quint64 m_failedLogins = 0;
    quint64 m_databaseErrors = 0;
    std::atomic<int> m_queued{0};
};

} // namespace appserver::http
