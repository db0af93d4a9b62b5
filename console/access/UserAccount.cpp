/*
 * Applies the password and lockout rules of one account to its own fields. A new password updates
 * history, digest, time and failure count together, while the checks compare stored times with the
 * caller's time and change nothing.
 */
#include "console/access/UserAccount.h"

#include <QStringList>

namespace tw::access {

void CUserAccount::InitNew()
{
    ResetToDefaults();
    m_userName = QStringLiteral("<New Account>");
}

void CUserAccount::AddToHistory(const QString& digest)
{
    // The new digest goes first and its older copy is skipped: adding b to "a,b,c" gives "b,a,c".
    QStringList history { digest };
    if (!m_passwordHistory.isEmpty()) {
        for (const QString& entry : m_passwordHistory.split(QLatin1Char(',')))
            if (!history.contains(entry))
                history.append(entry);
    }
    m_passwordHistory = history.join(QLatin1Char(','));
}

void CUserAccount::TakePassword(const QString& digest, std::int64_t now)
{
    AddToHistory(digest);
    m_passwordDigest = digest;
    m_passwordTime = std::uint32_t(now);
    m_failedLogons = 0;
}

bool CUserAccount::IsInHistory(const QString& digest) const
{
    // Splitting an empty text would give one empty entry, which an empty digest would match.
    if (m_passwordHistory.isEmpty())
        return false;
    const QStringList history = m_passwordHistory.split(QLatin1Char(','));
    const qsizetype counted = std::min<qsizetype>(history.size(), m_historyLength);
    for (qsizetype i = 0; i < counted; ++i)
        if (history.at(i) == digest)
            return true;
    return false;
}

void CUserAccount::ClearFailedLogons()
{
    m_failedLogons = 0;
    m_lockoutTime = 0;
}

void CUserAccount::CountFailedLogon(std::int64_t now)
{
    // With a lockout-after of 5, the fifth failure stamps the time and a sixth stamps it again, so
    // the lockout runs from the latest failure.
    ++m_failedLogons;
    if (m_failedLogons >= m_lockoutAfter)
        m_lockoutTime = static_cast<std::uint32_t>(now);
}

bool CUserAccount::IsLockedOut(std::int64_t now) const
{
    if (m_lockoutTime == 0)
        return false;
    // 64-bit sums: a long duration must not wrap into the past.
    return std::int64_t(m_lockoutTime) + std::int64_t(m_lockoutDuration) * 60 >= now;
}

bool CUserAccount::IsPasswordExpired(std::int64_t now) const
{
    if (m_mustChangePassword)
        return true;
    if (m_passwordNeverExpires || m_passwordTime == 0)
        return false;
    // The comparison is strict: with a maximum age of 30 days the password still holds exactly
    // 2592000 seconds after it was set and expires one second later.
    return std::int64_t(m_passwordTime) + std::int64_t(m_maximumAge) * 86400 < now;
}

} // namespace tw::access
