#pragma once
// The keep-alive of the main frame's timer 1000: each tick reads and then
// writes the per-user server setting "Keepalive KOR user <user> on
// <computer>", the value "New = <dd-Mon-yyyy hh:mm:ss>" in local time with
// English month names, and, when the console runs a session ("-cfg=",
// "-session=" or "-sh"), stores the session status report on the server.
//
// While a user or library scope has another name registered on the
// connection than the logged-on user's, a tick is deferred: nothing is
// sent, so that no request lands in another owner's area while a load
// pumps messages. UI thread only; the client and the clock must outlive it.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tw {
class Clock;
}
namespace tw::connections {
class CAuthSvrClient;
}

namespace tw::shell {

class KeepAlive {
public:
    enum class Outcome { Sent, Deferred };
    // The logged-on user's name, asked at every tick.
    using SessionUser = std::function<QString()>;
    // The session status lines; nothing when they cannot be built.
    using StatusLines = std::function<std::optional<QStringList>()>;

    KeepAlive(connections::CAuthSvrClient& client, const Clock& clock, SessionUser user);

    // Set when the console runs a session: each tick then stores the report.
    void SetStatusLines(StatusLines lines) { m_statusLines = std::move(lines); }

    Outcome Tick();

    static QString Key(const QString& user, const QString& computer);

private:
    connections::CAuthSvrClient& m_client;
    const Clock& m_clock;
    SessionUser m_user;
    StatusLines m_statusLines;
};

} // namespace tw::shell
