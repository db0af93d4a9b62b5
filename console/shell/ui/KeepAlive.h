#pragma once
// The keep-alive of the main frame's timer 1000: each tick reads and then
// writes the per-user server setting "Keepalive KOR user <user> on
// <computer>", the value "New = <dd-Mon-yyyy hh:mm:ss>" in local time with
// English month names, and then runs the status report (which stores the
// session status record when the console runs a session).
//
// While a user or library scope has another name registered on the
// connection than the logged-on user's, a tick is deferred: nothing is
// sent, so that no request lands in another owner's area while a load
// pumps messages. UI thread only; the client and the clock must outlive it.

#include <QString>

#include <functional>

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
    using StatusReport = std::function<void()>;

    KeepAlive(connections::CAuthSvrClient& client, const Clock& clock, SessionUser user);

    // Run by every tick that is sent, after the setting is written.
    void SetStatusReport(StatusReport report) { m_statusReport = std::move(report); }

    Outcome Tick();

    static QString Key(const QString& user, const QString& computer);

private:
    connections::CAuthSvrClient& m_client;
    const Clock& m_clock;
    SessionUser m_user;
    StatusReport m_statusReport;
};

} // namespace tw::shell
