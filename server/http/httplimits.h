#pragma once
// What one client may cost the server, each limit a command-line option (serveroptions.cpp)
// with the default below. Past a limit the client gets the answer docs/server.md names
// ("Limits"), with a {"message"} body where an answer is possible, and the connection
// is closed; the server and every other client carry on.

#include <QtGlobal>

namespace appserver::http {

struct HttpLimits {
    qint64 maxBodyBytes = 4 * 1024 * 1024;          // a larger body: 413 before it is read
    qint64 bodyMemoryBytes = 128 * 1024 * 1024;     // all bodies being received at once: 503 past it
    int maxHeaderBytes = 64 * 1024;                 // request line and header fields: 431
    int maxHeaderLines = 100;                       // header fields: 431
    int maxTargetBytes = 8 * 1024;                  // the request target: 414
    int headerSeconds = 30;                         // headers complete within: 408
    int bodyStallSeconds = 30;                      // no byte of the body for: 408
    int idleSeconds = 60;                           // a kept-alive connection without a request
    int maxConnections = 1024;                      // open at once; more are closed at once
    int maxConnectionsPerClient = 64;               // from one client address
};

} // namespace appserver::http
