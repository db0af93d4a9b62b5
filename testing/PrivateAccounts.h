#pragma once
// A hermetic accounts root for a test: a temporary folder with etc/passwd,
// shadow, group, gshadow, login.defs and the pwquality, pwhistory and
// faillock settings, which TARNWELL_ACCOUNTS_ROOT names for this process
// and the programs it starts. The root holds "root" (uid 0), the groups
// root (0), sudo (27) and users (100), and nothing of the machine's own
// accounts. The variable gets back its old value and the folder is removed
// when the object goes away. Build it on the main thread before threads
// start (see EnvironmentOverride).

#include <string>

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

namespace tw::testsupport {

class PrivateAccounts {
public:
    PrivateAccounts();
    const TempFolder& folder() const { return m_root; }
    std::string root() const { return m_root.path().string(); }

private:
    TempFolder m_root { "tw-accounts" };
    EnvironmentOverride m_environment;
};

} // namespace tw::testsupport
