#pragma once
// The sessions of systemd-logind, over the system bus (sd-bus): ListSessions
// and the sessions' TTY, RemoteHost and State properties; TerminateSession.
// Each call opens its own bus connection, so an object may be used from any
// thread. Without a system bus or logind, calls fail with
// ERROR_SERVICE_NOT_ACTIVE and the bus's own text.

#include "platform/sessions/SessionManager.h"

namespace tw::sessions {

class LogindSessions final : public SessionManager {
public:
    Result<std::vector<SessionInfo>> ListSessions() override;
    Status TerminateSession(std::uint32_t id) override;
};

} // namespace tw::sessions
