/*
 * Switches the client's registration and the session account together through Become, which serves
 * both directions: SwitchTo with the new user, Restore with the saved one.
 */
#include "console/connections/AuthUserScope.h"

#include "console/connections/AuthSvrClient.h"
#include "console/connections/SessionAccountSwitch.h"

namespace tw::connections {

CAuthUserScope::CAuthUserScope(CAuthSvrClient& client, SessionAccountSwitch& account)
    : m_client(client)
    , m_account(account)
{
}

CAuthUserScope::~CAuthUserScope()
{
    Restore();
}

bool CAuthUserScope::SwitchTo(const QString& user)
{
    if (m_switched)
        return false;
    m_savedUser = m_client.GetUserName();
    if (user == m_savedUser)
        return false;
    // Set before Become, so that a failed reload is still undone by Restore or the destructor.
    m_switched = true;
    return Become(user);
}

void CAuthUserScope::Restore()
{
    if (!m_switched)
        return;
    Become(m_savedUser);
    m_switched = false;
}

bool CAuthUserScope::Become(const QString& user)
{
    m_client.RegisterUser(user, CAuthSvrClient::LocalComputerName());
    // The name comes first, because LoadAccount reloads the account of the name set.
    m_account.SetUserName(user);
    return m_account.LoadAccount();
}

} // namespace tw::connections
