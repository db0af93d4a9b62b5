#include "testing/SlapdDirectory.h"

namespace tw::testsupport {

SlapdDirectory::SlapdDirectory(const std::string& extraLdif)
{
    if (!m_server.start(m_error, extraLdif))
        return;
    const auto handedDown = environmentValue("TW_TEST_LDAPURI");
    m_environment.set("LDAPURI", handedDown ? *handedDown : m_server.ldapiUri());
    m_environment.set("LDAPTLS_CACERT", m_server.caFile());
}

} // namespace tw::testsupport
