#include "testing/SlapdDirectory.h"

#include <ldap.h>

#include "platform/directory/DirectoryConnection.h"

namespace tw::testsupport {
namespace slapd_directory {

// Sets libldap's process-wide URI and CA certificate (nullptr: the built-in
// defaults) and builds its TLS context again from them; false when libldap
// refuses one of them.
bool setProcessOptions(const char* uri, const char* caFile)
{
    const int client = 0;
    return ldap_set_option(nullptr, LDAP_OPT_URI, uri) == LDAP_OPT_SUCCESS
        && ldap_set_option(nullptr, LDAP_OPT_X_TLS_CACERTFILE, caFile) == LDAP_OPT_SUCCESS
        && ldap_set_option(nullptr, LDAP_OPT_X_TLS_NEWCTX, &client) == LDAP_OPT_SUCCESS;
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
    // A program told to read no libldap configuration (LDAPNOINIT) keeps the
    // built-in default. Otherwise the first read of the options makes libldap
    // read the environment, when it has not done so yet in this process.
    if (environmentValue("LDAPNOINIT") || directory::ComputerDirectoryUri() == uri)
        return;
    if (!setProcessOptions(uri.c_str(), m_server.caFile().c_str()))
        m_error = "libldap does not take " + uri + " and " + m_server.caFile() + " as its directory";
}

SlapdDirectory::~SlapdDirectory()
{
    if (m_error.empty() && !environmentValue("LDAPNOINIT"))
        slapd_directory::setProcessOptions(nullptr, nullptr);
}

} // namespace tw::testsupport
