/*
 * Derives the registry path of the local settings from the user name at each call, so a name set
 * later takes effect at the next one.
 */
#include "console/settings/ApplicationState.h"

namespace tw::settings {

ApplicationState::ApplicationState()
    : m_userRegistry(registry::Registry::currentUser())
{
}

QString ApplicationState::RegistryKey() const
{
    const QString base = QStringLiteral("Dervo\\Tarnwell\\Users 001");
    if (m_registryUser.isEmpty())
        return base + QStringLiteral("\\Initial Logon");
    // Lower case gives "Anna" and "ANNA" one key.
    return base + QLatin1Char('\\') + m_registryUser.toLower();
}

std::string ApplicationState::SettingsKeyPath() const
{
    return (QStringLiteral("Software\\") + RegistryKey() + QStringLiteral("\\QUENRA\\Settings")).toStdString();
}

} // namespace tw::settings
