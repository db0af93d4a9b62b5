#include "testing/SlapdDirectory.h"

#include <ldap.h>

namespace tw::testsupport {

namespace slapd_directory {

// A text option of libldap's defaults; nothing when it is not set.
std::optional<std::string> defaultText(int option)
{
    char* value = nullptr;
    if (ldap_get_option(nullptr, option, &value) != LDAP_OPT_SUCCESS || value == nullptr)
        return std::nullopt;
    std::string text(value);
    ldap_memfree(value);
    return text;
}

// Sets libldap's default URI and trusted certificate (none: unset) and makes
// a fresh default TLS context, so that the next StartTLS trusts that file.
void setDefaults(const std::optional<std::string>& uri, const std::optional<std::string>& caFile)
{
    ldap_set_option(nullptr, LDAP_OPT_URI, uri ? uri->c_str() : nullptr);
    ldap_set_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, caFile ? caFile->c_str() : nullptr);
    const int client = 0;
    ldap_set_option(nullptr, LDAP_OPT_X_TLS_NEWCTX, &client);
}

} // namespace slapd_directory

SlapdDirectory::SlapdDirectory(const std::string& extraLdif)
{
    using namespace slapd_directory;
    if (!m_server.start(m_error, extraLdif))
        return;
    const auto handedDown = environmentValue("TW_TEST_LDAPURI");
    const std::string uri = handedDown ? *handedDown : m_server.ldapiUri();
    m_environment.set("LDAPURI", uri);
    m_environment.set("LDAPTLS_CACERT", m_server.caFile());
    if (environmentValue("LDAPNOINIT"))
        return;
    m_earlierDefaults = Defaults { defaultText(LDAP_OPT_URI), defaultText(LDAP_OPT_X_TLS_CACERTFILE) };
    setDefaults(uri, m_server.caFile());
}

SlapdDirectory::~SlapdDirectory()
{
    if (m_earlierDefaults)
        slapd_directory::setDefaults(m_earlierDefaults->uri, m_earlierDefaults->caFile);
}

} // namespace tw::testsupport
