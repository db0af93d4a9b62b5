#include "testing/PrivateRegistry.h"

namespace tw::testsupport {

PrivateRegistry::PrivateRegistry()
{
    m_environment.Set("TARNWELL_REGISTRY_MACHINE", m_root.MakeFolder("machine"));
    m_environment.Set("TARNWELL_REGISTRY_USER", m_root.MakeFolder("user"));
}

} // namespace tw::testsupport
