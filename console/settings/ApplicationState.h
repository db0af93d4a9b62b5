#pragma once
// ApplicationState: what the settings store asks of the application: the
// central-storage flag and the registry key of the console's local values.
//
// The flag is off from the start until the set-up that follows a successful
// logon turns it on. The registry key is "Dervo\Tarnwell\Users 001\Initial
// Logon" until the logon is confirmed, then "Dervo\Tarnwell\Users 001\" and
// the user name in lower case. UI thread only.

#include "platform/registry/Registry.h"

#include <QString>

#include <string>

namespace tw::settings {

class ApplicationState {
public:
    // The local values live in the per-user registry root.
    ApplicationState();

    bool IsCentralStorage() const { return m_centralStorage; }
    void SetCentralStorage(bool central) { m_centralStorage = central; }

    // The user whose local key is used; empty means "Initial Logon".
    void SetRegistryUser(const QString& user) { m_registryUser = user; }
    QString RegistryKey() const;
    // "Software\<registry key>\QUENRA\Settings": the key of the local values.
    std::string SettingsKeyPath() const;
    const registry::Registry& UserRegistry() const { return m_userRegistry; }

private:
    registry::Registry m_userRegistry;
    bool m_centralStorage = false;
    QString m_registryUser;
};

} // namespace tw::settings
