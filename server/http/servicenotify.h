#pragma once
// Tells the service manager (systemd, Type=notify) when the server is ready and when it
// stops. Without a service manager (NOTIFY_SOCKET unset) both do nothing.

namespace appserver::http {

void notifyServiceReady();
void notifyServiceStopping();

} // namespace appserver::http
