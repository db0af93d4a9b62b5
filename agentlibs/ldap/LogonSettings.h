#pragma once
// The logon that LDAPSearchContainer binds with, the library's one state:
// none (the process's own credentials) until a logon is set. The password
// is wiped when it is replaced, reset or destroyed. Not thread-safe.

#include <optional>

#include "platform/directory/DirectoryConnection.h"

namespace tw::agentlibs::ldap {

class LogonSettings {
public:
    LogonSettings() = default;
    ~LogonSettings();
    LogonSettings(const LogonSettings&) = delete;
    LogonSettings& operator=(const LogonSettings&) = delete;

    void Set(std::string_view user, std::string_view password);
    void Reset();
    // The logon to bind with; null for the process's own credentials.
    const directory::Logon* Logon() const { return m_logon ? &*m_logon : nullptr; }

private:
    std::optional<directory::Logon> m_logon;
};

} // namespace tw::agentlibs::ldap
