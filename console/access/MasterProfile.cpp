/*
 * Loads, saves and applies the profile that limits the privileges of others. Load and Save each
 * work through a temporary profile list of the master kind, while ApplyTo touches only the profile
 * it is given.
 */
#include "console/access/MasterProfile.h"

#include "console/access/AccessProfiles.h"

#include "console/core/LogFunctions.h"

namespace tw::access {

CMasterProfile::CMasterProfile(bool enabled, const CAccessProfile& profile)
    : m_enabled(enabled)
    , m_profile(profile)
{
    // ApplyTo tests the profile's own flag and Save writes that profile, so the flag must agree
    // with m_enabled.
    m_profile.SetEnabled(enabled);
}

bool CMasterProfile::Load(definitions::CDefinitionServices& services)
{
    CAccessProfiles file(services, definitions::kMasterProfiles);
    QString error;
    if (!file.Load(nullptr, error))
        return false;
    if (file.GetCount() == 0)
        return true;
    m_profile = file.GetAt(0);
    m_enabled = m_profile.IsEnabled();
    LogMessage(m_enabled ? QStringLiteral("Loaded master profile (enabled)")
                         : QStringLiteral("Loaded master profile (disabled)"),
        kLogGeneral, kStatusInformation);
    return true;
}

bool CMasterProfile::Save(definitions::CDefinitionServices& services, QString& error) const
{
    // The list starts empty and is not loaded, which leaves the master as the single entry saved.
    CAccessProfiles file(services, definitions::kMasterProfiles);
    file.Add(m_profile);
    return file.Save(error);
}

void CMasterProfile::ApplyTo(CAccessProfile& profile) const
{
    if (!m_profile.IsEnabled())
        return;
    // A profile with 3 and 5 under a master with 5 and 9 keeps only 5.
    for (int number = 0; number < CAccessProfile::kPrivilegeCount; ++number)
        if (profile.HasPrivilege(number) && !m_profile.HasPrivilege(number))
            profile.SetPrivilege(number, false);
}

} // namespace tw::access
