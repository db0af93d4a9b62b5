#pragma once
// The terminal-server functions of the module, over the computer's login
// sessions (platform/sessions): the sessions listed with their terminal as
// station, their user, remote host and state; log-off ends a session;
// a message goes to the session's terminal. Sessions cannot be
// disconnected here (ERROR_NOT_SUPPORTED), and the built-in "wtsapi32.dll"
// has no user-configuration entry points, so those functions take the
// paths of a library without them. Use under the module lock.

#include <string>

#include "agentmodule/src/core/Values.h"
#include "platform/sessions/SessionManager.h"

namespace tw::quenra::sessions {

// False, with the error text of the first missing entry point.
bool WTSCheckSupport(std::string& error);
// False with `buffer` and `error` emptied: the entry point is missing.
bool WTSQueryUserConfig(std::string& buffer, std::string& error);
// False with `error` emptied: the entry point is missing.
bool WTSSetUserConfig(std::string& error);

// The state word of a session state.
std::string StateWord(tw::sessions::SessionState state);
// The client address text of a remote host: an IPv4 address as itself,
// "Unknown" for a local session or a host name, empty for IPv6.
std::string ClientAddressText(const std::string& remoteHost);

// 1 when listed; the records under the session ids.
int GetAllTerminalServerSessions(
    tw::sessions::SessionManager& manager, const std::string& computerName, Records& data, std::string& error);
int WTSDisconnectSession(const std::string& session, std::string& error);
int WTSLogoffSession(tw::sessions::SessionManager& manager, const std::string& session, std::string& error);
// Writes the title and the message, each on a line, to the session's
// terminal; their control characters are shown as text ("^[" for ESC), never
// sent as such, and a line feed starts a new line.
int WTSSendMessage(tw::sessions::SessionManager& manager, const std::string& session, const std::string& title,
    const std::string& message, std::string& error);

} // namespace tw::quenra::sessions
