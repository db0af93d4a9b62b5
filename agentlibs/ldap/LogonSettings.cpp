/*
 * Holds at most one logon and wipes its password before the memory is given up.
 */
#include "agentlibs/ldap/LogonSettings.h"

#include <string.h>

namespace tw::agentlibs::ldap {

LogonSettings::~LogonSettings()
{
    Reset();
}

void LogonSettings::Set(std::string_view user, std::string_view password)
{
    Reset();
    m_logon.emplace();
    m_logon->user = std::string(user);
    m_logon->password = std::string(password);
}

void LogonSettings::Reset()
{
    // The wipe must come before reset(), which releases the string with its bytes still in it.
    if (m_logon) {
        ::explicit_bzero(m_logon->password.data(), m_logon->password.size());
        m_logon.reset();
    }
}

} // namespace tw::agentlibs::ldap
