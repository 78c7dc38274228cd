/*
 * Sends READY=1 and STOPPING=1 to the service manager through sd_notify.
 */
#include "servicenotify.h"

#include <systemd/sd-daemon.h>

namespace appserver::http {

void notifyServiceReady()
{
    sd_notify(0, "READY=1");
}

void notifyServiceStopping()
{
    sd_notify(0, "STOPPING=1");
}

} // namespace appserver::http
