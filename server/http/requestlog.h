#pragma once
// The request log on stderr: one line per answer, as text or, for log shippers, as one
// JSON object per line (--log-format json). Never a body, a password or a token.
//
//   text: <time> <client> <user or -> <verb> <path> <status> <n> ms[ causa: <cause>]
//   json: {"time", "client", "user" (null when none), "request", "status", "ms"[, "cause"]}
// The cause is that of an answer 5xx, for the operator only.

#include "apiservice.h"

#include <QString>

namespace appserver::http {

enum class LogFormat { Text, Json };

void writeRequestLine(LogFormat format, const ApiAnswer &answer, const QString &client, const QString &request,
                      qint64 milliseconds);

// A TLS handshake that failed: the client and the reason.
void writeTlsRefusedLine(LogFormat format, const QString &client, const QString &reason);

} // namespace appserver::http
