/*
 * Holds one window's figures and passes each change on to the owning record. Values are stored and
 * the owner touched without a comparison, so setting an equal value also moves "last changed";
 * times come from the owner's clock.
 */
#include "console/shell/SessionWindowStatus.h"

#include "console/shell/SessionStatus.h"

namespace tw::shell {

CSessionWindowStatus::CSessionWindowStatus(CSessionStatus& owner)
    : m_owner(owner)
    , m_refreshTime(owner.Now())
{
}

void CSessionWindowStatus::SetTitle(const QString& title)
{
    m_title = title;
    m_owner.Touch();
}

void CSessionWindowStatus::SetAgentsAsked(std::int32_t count)
{
    m_agentsAsked = count;
    m_owner.Touch();
}

void CSessionWindowStatus::SetAgentsResponded(std::int32_t count)
{
    m_agentsResponded = count;
    m_owner.Touch();
}

void CSessionWindowStatus::SetRefreshTime()
{
    m_refreshTime = m_owner.Now();
}

void CSessionWindowStatus::SetRefreshTime(const QDateTime& time)
{
    m_refreshTime = time;
    m_owner.Touch();
}

} // namespace tw::shell
