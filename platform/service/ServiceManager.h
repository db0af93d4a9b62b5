#pragma once
// Talks to the service manager that started this process, when there is one.

#include <string_view>

namespace tw::service {

// True when systemd started this process as a service: $INVOCATION_ID is set
// and the parent process is the service manager (pid 1).
bool startedByServiceManager();

// Sends a state line to systemd ("READY=1", "STOPPING=1", "STATUS=Running")
// through $NOTIFY_SOCKET. False when there is no such socket or the send fails;
// that is normal outside a service. Thread-safe.
bool notifyServiceManager(std::string_view state);

} // namespace tw::service
