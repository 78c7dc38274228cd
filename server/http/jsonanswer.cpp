/*
 * Converts the front's CBOR answers to JSON for clients whose Accept header prefers JSON over the
 * protocol's media type.
 */
#include "jsonanswer.h"

#include "httpbody.h"

#include <QCborValue>
#include <QJsonDocument>
#include <QJsonObject>

namespace appserver::http {

bool prefersJson(const QByteArray &accept)
{
    // Parameters such as q are dropped and ranges are read in the order written, so whichever of
    // the two types appears first wins, whatever its weight; if neither appears, the answer stays
    // CBOR.
    for (const QByteArray &range : accept.split(',')) {
        const QByteArray type = range.split(';').constFirst().trimmed().toLower();
        if (type == "application/json")
            return true;
        if (type == contracts::http::MediaType)
            return false;
    }
    return false;
}

HttpReply asJson(HttpReply reply)
{
    // A body that is not a CBOR map becomes an empty JSON object, because toObject() gives {} for
    // any other value.
    const QJsonValue value = QCborValue::fromCbor(reply.answer.body).toJsonValue();
    reply.answer.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact) + '\n';
    reply.mediaType = QByteArrayLiteral("application/json");
    return reply;
}

} // namespace appserver::http
