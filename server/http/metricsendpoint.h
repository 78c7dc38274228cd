#pragma once
// The metrics address (--metrics-listen): answers GET /metrics with the server's counters
// in Prometheus' text format and 404 to anything else. Its connections are the front's
// (httpconnection.h), over TLS when the server has it; they are neither logged nor counted.

#include "httpconnection.h"
#include "metrics.h"

#include <functional>

namespace appserver::http {

class MetricsEndpoint final : public ConnectionHost {
public:
    // openConnections: the front's client connections open now (called on the I/O thread).
    MetricsEndpoint(const Metrics &metrics, std::function<int()> openConnections);

    const HttpLimits &limits() const override { return m_limits; }
    void handle(const HttpRequest &request, std::function<void(HttpReply)> done) override;
    HttpReply refusal(Refusal refusal, const QByteArray &acceptLanguage) const override;
    bool reserveBodyMemory(qint64 bytes) override { return bytes <= m_limits.maxBodyBytes; }
    void releaseBodyMemory(qint64) override {}
    void answered(const ApiAnswer &, const QString &, const QString &, qint64) override {}
    void handshakeFailed(const QString &, const QString &) override {}
    void closed(const void *, const QString &) override {}

private:
    const Metrics &m_metrics;
    std::function<int()> m_openConnections;
    HttpLimits m_limits;
};

} // namespace appserver::http
