#pragma once
// How a PostgreSQL error tells that the connection itself is gone (the server restarted,
// the network dropped the session), for the server's and the host's connections alike.

#include <QString>

namespace contracts {

// Whether the SQLSTATE of a failure (QSqlError::nativeErrorCode) says the connection is
// lost: none at all (libpq lost the server before it could answer), the connection
// class 08, or the server shutting down (57P01 to 57P03).
bool isConnectionLossCode(const QString &sqlState);

} // namespace contracts
