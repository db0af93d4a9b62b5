/*
 * Holds the system account for the lifetime of the object; the destructor acts only if the
 * constructor switched.
 */
#include "console/connections/SystemUserScope.h"

#include "console/connections/AuthSvrClient.h"
#include "console/connections/SettingsStoreMode.h"

namespace tw::connections {

CSystemUserScope::CSystemUserScope(CAuthSvrClient& client, SettingsStoreMode& store)
    : m_client(client)
    , m_store(store)
    , m_savedUser(client.GetUserName())
{
    if (m_savedUser == QLatin1String(kSystemUser))
        return;
    m_client.RegisterUser(QLatin1String(kSystemUser), CAuthSvrClient::LocalComputerName());
    m_switched = true;
    // Read before SetCentral, because turning central mode on clears the flag and the destructor
    // would otherwise give back false.
    m_savedLocalOnly = m_store.IsLocalOnly();
    m_store.SetCentral(true);
}

CSystemUserScope::~CSystemUserScope()
{
    if (!m_switched)
        return;
    m_client.RegisterUser(m_savedUser, CAuthSvrClient::LocalComputerName());
    m_store.SetLocalOnly(m_savedLocalOnly);
}

} // namespace tw::connections
