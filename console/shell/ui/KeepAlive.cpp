#include "console/shell/ui/KeepAlive.h"

#include "console/base/Clock.h"
#include "console/connections/AuthSvrClient.h"
#include "console/core/EnglishDates.h"

namespace tw::shell {

KeepAlive::KeepAlive(connections::CAuthSvrClient& client, const Clock& clock, SessionUser user)
    : m_client(client)
    , m_clock(clock)
    , m_user(std::move(user))
{
}

QString KeepAlive::Key(const QString& user, const QString& computer)
{
    return QStringLiteral("Keepalive KOR user %1 on %2").arg(user, computer);
}

KeepAlive::Outcome KeepAlive::Tick()
{
    const QString user = m_user();
    if (m_client.GetUserName() != user)
        return Outcome::Deferred;
    const QString key = Key(user, connections::CAuthSvrClient::LocalComputerName());
    // The value read is not used: the read itself is part of the exchange
    // the server sees as the console's sign of life.
    (void)m_client.RegGetString(key, QString());
    m_client.RegSetString(key, QStringLiteral("New = ") + FormatLogTimestamp(m_clock.now()));
    if (m_statusReport)
        m_statusReport();
    return Outcome::Sent;
}

} // namespace tw::shell
