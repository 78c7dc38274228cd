/*
 * Serves the metrics listener as a ConnectionHost. Every GET /metrics is answered at once from
 * Metrics::render, using the front's open-connection count. The logging, memory and close hooks do
 * nothing. Every reply is plain text tagged with language "en", with an empty user and no cause.
 */
#include "metricsendpoint.h"

namespace appserver::http {

namespace {

HttpReply text(int status, const QByteArray &body, const QByteArray &mediaType = "text/plain; charset=utf-8")
{
    return HttpReply{ApiAnswer{status, body, QString(), false, QString()}, QByteArrayLiteral("en"), mediaType};
}

} // namespace

MetricsEndpoint::MetricsEndpoint(const Metrics &metrics, std::function<int()> openConnections)
    : m_metrics(metrics), m_openConnections(std::move(openConnections))
{
    // With a limit of 0, reserveBodyMemory agrees only to 0 bytes.
    m_limits.maxBodyBytes = 0;   // a scrape has no body
}

void MetricsEndpoint::handle(const HttpRequest &request, std::function<void(HttpReply)> done)
{
    // The path is checked before the verb, so POST /other gets 404, not 405.
    if (request.path != QLatin1String("/metrics"))
        done(text(404, "not found: the metrics are at /metrics\n"));
    else if (request.verb != "GET")
        done(text(405, "GET only\n"));
    else
        done(text(200, m_metrics.render(m_openConnections()), Metrics::MediaType));
}

HttpReply MetricsEndpoint::refusal(Refusal, const QByteArray &) const
{
    // Every refusal gets the same 400 text, whatever its kind or the language the client asked
    // for.
    return text(400, "bad request\n");
}

} // namespace appserver::http
