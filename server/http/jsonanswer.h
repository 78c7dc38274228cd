#pragma once
// An answer in JSON for the clients that ask for it (an operator's curl, a load
// balancer's health check): GET /api/v1/health with "Accept: application/json".

#include "httpconnection.h"

#include <QByteArray>

namespace appserver::http {

// True when the Accept header names application/json before the protocol's CBOR (or
// without it).
bool prefersJson(const QByteArray &accept);

// The reply with its CBOR body written as JSON.
HttpReply asJson(HttpReply reply);

} // namespace appserver::http
