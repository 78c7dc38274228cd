/*
 * Accumulates request, duration, registration and error counters and writes them in Prometheus'
 * text exposition format. answered and called may run on any thread and update the counters under
 * one mutex. render takes the same mutex, so one scrape sees one consistent set. The queued gauge
 * is an atomic that queued() and dequeued() change without taking that mutex.
 */
#include "metrics.h"

#include "apiservice.h"
#include "serverresult.h"

namespace appserver::http {

namespace {

void header(QByteArray &out, const char *name, const char *type, const char *help)
{
    // Each metric family's HELP and TYPE lines are written before its samples.
    out += QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
}

void sample(QByteArray &out, const QByteArray &name, double value)
{
    // The 'g' format with 15 significant digits keeps whole counts exact. For example, 1234567
    // prints as "1234567", not "1.23457e+06".
    out += name + ' ' + QByteArray::number(value, 'g', 15) + '\n';
}

// A label's value with Prometheus' escapes.
QByteArray labelValue(const QString &value)
{
    QByteArray text = value.toUtf8();
    // Backslashes are escaped first; otherwise the backslashes added in front of quotes would be
    // doubled again.
    text.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
    return text;
}

} // namespace

void Metrics::answered(const QString &verb, const ApiAnswer &answer, qint64 milliseconds)
{
    const double seconds = double(milliseconds) / 1000.0;
    const QMutexLocker lock(&m_mutex);
    // The key is the pair (verb, status), so each pair becomes its own sample line. std::map keeps
    // those lines sorted when render writes them.
    ++m_requests[{verb, answer.status}];
    // The buckets are cumulative. An answer of 30 ms (0.03 s) counts under 0.05, 0.1 and every
    // larger bound, but not under 0.005, 0.01 or 0.025. An answer over 30 s is in no bucket, only
    // in the count that render writes as +Inf.
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i])
            ++m_durationBuckets[i];
    m_durationSum += seconds;
    ++m_durationCount;
    if (answer.failedLogin)
        ++m_failedLogins;
    // The only answers that carry a cause are those of a database that failed (apiservice.cpp).
    if (answer.status == 503 && !answer.cause.isEmpty())
        ++m_databaseErrors;
}

void Metrics::called(const QString &method, const QVariant &result)
{
    qint64 value = 0;
    try {
        // For CadAutoAtende, the envelope's value is what gets added to the pairs counter below.
        value = contracts::resultValue(result).toLongLong();
    } catch (const contracts::ResultError &) {
        return;   // refused or failed: nothing was written
    }
    const QMutexLocker lock(&m_mutex);
    if (method == QLatin1String("CadAutoAtende")) {
        ++m_registrations;
        // A negative value is clamped to 0 before the unsigned add, so it cannot wrap the counter.
        m_pairs += quint64(qMax<qint64>(0, value));
    } else if (method == QLatin1String("DesfazCadAuto")) {
        ++m_undos;
    }
}

QByteArray Metrics::render(int openConnections) const
{
    QByteArray out;
    const QMutexLocker lock(&m_mutex);
    header(out, "pkg_appserver_http_requests_total", "counter", "Answers written, by HTTP method and status.");
    for (const auto &[key, count] : m_requests)
        sample(out, "pkg_appserver_http_requests_total{method=\"" + labelValue(key.first) + "\",status=\""
                        + QByteArray::number(key.second) + "\"}", double(count));
    const char *duration = "pkg_appserver_http_request_duration_seconds";
    header(out, duration, "histogram", "Time from a request's arrival to its answer.");
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        sample(out, QByteArray(duration) + "_bucket{le=\"" + QByteArray::number(kBuckets[i], 'g', 6) + "\"}",
               double(m_durationBuckets[i]));
    // The +Inf bucket equals the total count, because every answer falls under it.
    sample(out, QByteArray(duration) + "_bucket{le=\"+Inf\"}", double(m_durationCount));
    sample(out, QByteArray(duration) + "_sum", m_durationSum);
    sample(out, QByteArray(duration) + "_count", double(m_durationCount));
    // All five counters are read while the lock is held, so they are taken at the same moment as
    // the samples above.
    const std::pair<const char *, std::pair<const char *, quint64>> counters[] = {
        {"pkg_appserver_registrations_total", {"Registrations written (CadAutoAtende).", m_registrations}},
        {"pkg_appserver_pairs_written_total", {"Supplier-branch pairs written by registrations.", m_pairs}},
        {"pkg_appserver_undos_total", {"Registration runs taken back (DesfazCadAuto).", m_undos}},
        {"pkg_appserver_failed_logins_total", {"Logins refused for a wrong user or password.", m_failedLogins}},
        {"pkg_appserver_database_errors_total", {"Answers 503 because the database failed.", m_databaseErrors}},
    };
    for (const auto &[name, counter] : counters) {
        header(out, name, "counter", counter.first);
        sample(out, name, double(counter.second));
    }
    header(out, "pkg_appserver_open_connections", "gauge", "Client connections open now.");
    // The open-connection count comes from the caller, not from this object.
    sample(out, "pkg_appserver_open_connections", openConnections);
    header(out, "pkg_appserver_queued_calls", "gauge", "Requests waiting for a worker now.");
    sample(out, "pkg_appserver_queued_calls", m_queued.load());
    return out;
}

} // namespace appserver::http
