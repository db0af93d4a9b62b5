/*
 * Answers terminal-server calls from a SessionManager: listing, log-off and messages work on real
 * sessions, while disconnecting and user configuration give fixed failures. Session numbers arrive
 * as text and become 32-bit ids before any lookup. A failed Status is turned into an error text
 * that begins with the call's name, and the int functions return 1 or 0. Sending a message lists
 * the sessions first, because the terminal's name comes from that listing.
 */
#include "agentmodule/src/sessions/TerminalSessions.h"

#include <arpa/inet.h>

#include <string_view>

#include "agentmodule/src/core/ErrorText.h"
#include "common/text/DecimalText.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::sessions {
namespace {

using tw::sessions::SessionInfo;
using tw::sessions::SessionState;

// Clamped to 32 bits: cut to its low bits, a number past them would name
// another session.
std::uint32_t sessionId(const std::string& text)
{
    // 4294967300 is 2^32 + 4, so its low 32 bits alone would read as session 4. Text without a
    // number, such as "x", gives 0, which can be a real session's id.
    return static_cast<std::uint32_t>(text::DecimalNumber(text));
}

std::string errorText(const Status& status, std::string_view context)
{
    // A code of zero or below has no Windows error number; cast as it is, -1 would turn into
    // 4294967295.
    const auto code = status.code() > 0 ? static_cast<std::uint32_t>(status.code()) : tw::winerror::ERROR_GEN_FAILURE;
    return FormatErrorText(code, context).text;
}

// The session of `id`; the status of the listing or ERROR_INVALID_PARAMETER.
Result<SessionInfo> findSession(tw::sessions::SessionManager& manager, std::uint32_t id)
{
    auto sessions = manager.ListSessions();
    // A failed listing keeps its own code, so it stays distinct from an id that is not in the
    // list.
    if (!sessions)
        return sessions.status();
    for (const SessionInfo& session : *sessions) {
        if (session.id == id)
            return session;
    }
    return Status::error("no such session", int(tw::winerror::ERROR_INVALID_PARAMETER));
}

// The terminal would obey control characters (an escape sequence may set
// the window's title or the clipboard, or have the terminal type an answer
// back), so each is shown instead: "^X" for the ASCII ones ("^?" for DEL),
// "M-^X" for the one-character forms U+0080 to U+009F. A tab stays, and a
// line feed also returns the carriage; a CR before it (a message written
// the Windows way) is part of that line end.
std::string terminalText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only a CR directly before a LF is dropped; any other falls through to the caret form, so
        // "a\r\nb\rc" becomes "a\r\nb^Mc".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n') {
            shown += "\r\n";
        } else if (c == '\t') {
            shown += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            shown += '^';
            // Flipping bit 0x40 gives the caret letter: ESC 0x1B becomes 0x5B "[", and DEL 0x7F
            // becomes 0x3F "?".
            shown += char(c ^ 0x40);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
            && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            shown += "M-^";
            // In UTF-8 these characters are 0xC2 and a second byte, which ++i consumes here so
            // that the loop does not copy it again. For C2 9B, 0x9B - 0x80 is 0x1B, shown as
            // "M-^[".
            shown += char((static_cast<unsigned char>(text[++i]) - 0x80) ^ 0x40);
        } else {
            shown += char(c);
        }
    }
    return shown;
}

} // namespace

bool WTSCheckSupport(std::string& error)
{
    error = FormatErrorText(tw::winerror::ERROR_PROC_NOT_FOUND, "Loading WTSQueryUserConfig").text;
    return false;
}

bool WTSQueryUserConfig(std::string& buffer, std::string& error)
{
    buffer.clear();
    error.clear();
    return false;
}

bool WTSSetUserConfig(std::string& error)
{
    error.clear();
    return false;
}

std::string StateWord(SessionState state)
{
    // Unknown, like a value outside the enumerators, leaves the switch and gives an empty word.
    switch (state) {
    case SessionState::Active:
        return "Active";
    case SessionState::Online:
        return "Connected";
    case SessionState::Closing:
        return "Disconnected";
    case SessionState::Unknown:
        break;
    }
    return {};
}

std::string ClientAddressText(const std::string& remoteHost)
{
    in_addr ipv4 {};
    // inet_pton() returns 1 only for a complete dotted address, so a host name falls through to
    // the next test.
    if (::inet_pton(AF_INET, remoteHost.c_str(), &ipv4) == 1) {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &ipv4, text, sizeof text);
        return text;
    }
    in6_addr ipv6 {};
    if (::inet_pton(AF_INET6, remoteHost.c_str(), &ipv6) == 1)
        return {};
    return "Unknown";
}

int GetAllTerminalServerSessions(
    tw::sessions::SessionManager& manager, const std::string& computerName, Records& data, std::string& error)
{
    // Emptied before the listing, so that a failure leaves no records of an earlier call.
    data.clear();
    error.clear();
    auto sessions = manager.ListSessions();
    if (!sessions) {
        error = errorText(sessions.status(), "WTSEnumerateSessionsA");
        return 0;
    }
    for (const SessionInfo& session : *sessions) {
        // Each record has the same twelve fields; those without a counterpart here stay as empty
        // strings, so a reader still finds the key.
        data.push_back({ std::to_string(session.id),
            {
                { "Station", session.tty },
                { "State", StateWord(session.state) },
                { "WTSApplicationName", std::string() },
                { "WTSClientDirectory", std::string() },
                { "WTSClientName", session.remoteHost },
                { "WTSDomainName", computerName },
                { "WTSInitialProgram", std::string() },
                { "WTSOEMId", std::string() },
                { "WTSUserName", session.user },
                { "WTSWinStationName", session.tty },
                { "WTSWorkingDirectory", std::string() },
                { "WTSClientAddress", ClientAddressText(session.remoteHost) },
            } });
    }
    return 1;
}

int WTSDisconnectSession(const std::string&, std::string& error)
{
    error = FormatErrorText(tw::winerror::ERROR_NOT_SUPPORTED, "WTSDisconnectSession").text;
    return 0;
}

int WTSLogoffSession(tw::sessions::SessionManager& manager, const std::string& session, std::string& error)
{
    error.clear();
    // No lookup comes first: the manager decides whether the id exists, and its status supplies
    // the error text.
    if (Status status = manager.TerminateSession(sessionId(session)); !status) {
        error = errorText(status, "WTSLogoffSession");
        return 0;
    }
    return 1;
}

int WTSSendMessage(tw::sessions::SessionManager& manager, const std::string& session, const std::string& title,
    const std::string& message, std::string& error)
{
    error.clear();
    auto found = findSession(manager, sessionId(session));
    // `status` carries the first failure down to the end. `found` is dereferenced only while it is
    // ok, which implies that the lookup succeeded.
    Status status = found ? Status::ok() : found.status();
    if (status && found->tty.empty())
        status = Status::error("the session has no terminal", int(tw::winerror::ERROR_NOT_SUPPORTED));
    // The leading line end moves the text off whatever line the terminal's cursor is on.
    if (status)
        status = tw::sessions::WriteToTerminal(
            found->tty, "\r\n" + terminalText(title) + "\r\n" + terminalText(message) + "\r\n");
    if (!status) {
        error = errorText(status, "WTSSendMessage");
        return 0;
    }
    return 1;
}

} // namespace tw::quenra::sessions
