/*
 * Creates the machine and user folders and sets each variable to what makeFolder returned.
 */
#include "testing/PrivateRegistry.h"

namespace tw::testsupport {

PrivateRegistry::PrivateRegistry()
{
    m_environment.set("TARNWELL_REGISTRY_MACHINE", m_root.makeFolder("machine"));
    m_environment.set("TARNWELL_REGISTRY_USER", m_root.makeFolder("user"));
}

} // namespace tw::testsupport
