/*
 * Tells whether a failure's SQLSTATE means the connection itself is lost.
 */
#include "connectionloss.h"

namespace contracts {

bool isConnectionLossCode(const QString &sqlState)
{
    return sqlState.isEmpty() || sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P0"));
}

} // namespace contracts
