#pragma once
// The login sessions of this computer, as the session manager knows them,
// and what can be done to one. LogindSessions is the implementation over
// systemd-logind; tests hand in a double.
//
// Only sessions with a numeric id are listed (logind also keeps sessions
// such as "c1" for services; they are not users' sessions).

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"

namespace tw::sessions {

enum class SessionState {
    Active, // in the foreground of its seat, or a remote session in use
    Online, // logged in, not in the foreground
    Closing, // logged out, processes still running
    Unknown,
};

struct SessionInfo {
    std::uint32_t id = 0;
    std::string user;
    std::string tty; // "pts/0", "tty1"; empty for sessions without a terminal
    std::string remoteHost; // empty for local sessions
    SessionState state = SessionState::Unknown;
};

class SessionManager {
public:
    virtual ~SessionManager() = default;

    // Failures carry Windows error codes.
    virtual Result<std::vector<SessionInfo>> ListSessions() = 0;
    // Ends the session and every process in it; ERROR_INVALID_PARAMETER for
    // an id the manager does not know.
    virtual Status TerminateSession(std::uint32_t id) = 0;
};

// The terminal of `tty` ("pts/0" is /dev/pts/0) receives `text`. A name
// holding ".." or a control character, or not below /dev, and a file there
// that is no terminal, fail with ERROR_INVALID_NAME; a link is not followed,
// and a terminal that would block fails rather than wait.
Status WriteToTerminal(const std::string& tty, std::string_view text);

} // namespace tw::sessions
