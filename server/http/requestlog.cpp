/*
 * Formats one stderr line per answer, or per failed TLS handshake, as text or as compact JSON. The
 * format follows --log-format. Timestamps are UTC in ISO 8601 with milliseconds, and stderr is
 * flushed after each line.
 */
#include "requestlog.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace appserver::http {

namespace {

void writeLine(const QByteArray &line)
{
    // Flushing after each line means the line reaches a pipe or file at once, rather than when a
    // buffer fills.
    std::fputs((line + '\n').constData(), stderr);
    std::fflush(stderr);
}

QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QByteArray json(const QJsonObject &object)
{
    // Compact output keeps each object on a single line, which the one-object-per-line format
    // depends on.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

void writeRequestLine(LogFormat format, const ApiAnswer &answer, const QString &client, const QString &request,
                      qint64 milliseconds)
{
    // Why a request was refused (4xx) or failed (5xx), when the server knows more than it told.
    const bool withCause = answer.status >= 400 && !answer.cause.isEmpty();
    if (format == LogFormat::Json) {
        QJsonObject line{{QStringLiteral("time"), now()},
                         {QStringLiteral("client"), client},
                         {QStringLiteral("user"), answer.user.isEmpty() ? QJsonValue() : QJsonValue(answer.user)},
                         {QStringLiteral("request"), request},
                         {QStringLiteral("status"), answer.status},
                         {QStringLiteral("ms"), milliseconds}};
        if (withCause)
            line.insert(QStringLiteral("cause"), answer.cause);
        writeLine(json(line));
        return;
    }
    QString line = QStringLiteral("%1 %2 %3 %4 %5 %6 ms")
                       .arg(now(), client, answer.user.isEmpty() ? QStringLiteral("-") : answer.user, request)
                       .arg(answer.status)
                       .arg(milliseconds);
    if (withCause)
        line += QStringLiteral(" causa: ") + QString(answer.cause).replace(QLatin1Char('\n'), QLatin1Char(' '));
    writeLine(line.toLocal8Bit());
}

void writeTlsRefusedLine(LogFormat format, const QString &client, const QString &reason)
{
    if (format == LogFormat::Json)
        writeLine(json({{QStringLiteral("time"), now()},
                        {QStringLiteral("client"), client},
                        {QStringLiteral("event"), QStringLiteral("tls-refused")},
                        {QStringLiteral("reason"), reason}}));
    else
        writeLine(QStringLiteral("%1 - TLS recusado de %2: %3").arg(now(), client, reason).toLocal8Bit());
}

} // namespace appserver::http
