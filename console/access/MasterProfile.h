#pragma once
// CMasterProfile: the one access profile that caps every user's privileges
// while it is enabled, kept as the only entry of "Master Profiles.txt"
// (kind 31, the access-profile file format) in the system-wide area. An
// installation without the file behaves as if it were disabled. A user's
// privileges are the intersection of the own profile and an enabled master;
// the master never adds one.

#include "console/access/AccessProfile.h"

namespace tw::definitions {
class CDefinitionServices;
}

namespace tw::access {

class CMasterProfile {
public:
    // Empty and disabled.
    CMasterProfile() = default;
    // A copy of `profile` with its enabled flag set to `enabled`.
    CMasterProfile(bool enabled, const CAccessProfile& profile);

    // Takes the first profile of the file and its enabled flag, and logs
    // "Loaded master profile (enabled)" or "(disabled)"; without a readable
    // file or a profile in it the master stays as it was, silently. False
    // only when the file is there but cannot be read.
    bool Load(definitions::CDefinitionServices& services);
    // Writes the master as the only entry of the file; false with the error.
    bool Save(definitions::CDefinitionServices& services, QString& error) const;
    // When enabled: `profile` keeps each of its 101 privileges only where the
    // master grants it too; nothing else of it changes.
    void ApplyTo(CAccessProfile& profile) const;

    const CAccessProfile& GetProfile() const { return m_profile; }
    bool IsEnabled() const { return m_enabled; }

private:
    bool m_enabled = false;
    CAccessProfile m_profile;
};

} // namespace tw::access
