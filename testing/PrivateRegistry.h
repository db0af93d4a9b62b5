#pragma once
// A private registry for a test program: TARNWELL_REGISTRY_MACHINE and
// TARNWELL_REGISTRY_USER point at folders in a temporary folder, for this
// process and the programs it starts. The variables get back their old
// values and the folder is removed when the object goes away. Build it on
// the main thread before threads start (see EnvironmentOverride).

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <string>

namespace tw::testsupport {

class PrivateRegistry {
public:
    PrivateRegistry();

    std::string machineRoot() const { return m_root.file("machine"); }
    std::string userRoot() const { return m_root.file("user"); }

private:
    TempFolder m_root { "tw-registry" };
    EnvironmentOverride m_environment;
};

} // namespace tw::testsupport
