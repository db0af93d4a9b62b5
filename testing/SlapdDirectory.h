#pragma once
// A private slapd (SlapdServer) as the computer's directory of the test
// program: while the object lives, LDAPURI names its socket (or the URI a
// parent test hands down in TW_TEST_LDAPURI) and LDAPTLS_CACERT its
// certificate, for the program's children. libldap reads those variables
// only once per process, so the object also sets libldap's own defaults (the
// URI and the trusted certificate) to the same values and puts back the
// earlier ones when it goes: a suite that makes one in SetUpTestSuite and
// drops it in TearDownTestSuite reaches its own slapd on every repeat. Under
// LDAPNOINIT libldap reads no configuration, and the object sets no default.

#include <optional>
#include <string>

#include "testing/EnvironmentOverride.h"
#include "testing/SlapdServer.h"

namespace tw::testsupport {

class SlapdDirectory {
public:
    // `extraLdif` as SlapdServer::start takes it.
    explicit SlapdDirectory(const std::string& extraLdif = {});
    ~SlapdDirectory();
    SlapdDirectory(const SlapdDirectory&) = delete;
    SlapdDirectory& operator=(const SlapdDirectory&) = delete;

    // Why slapd could not start; empty when it runs.
    const std::string& error() const { return m_error; }
    SlapdServer& server() { return m_server; }

private:
    // libldap's defaults as they were before this directory set its own.
    struct Defaults {
        std::optional<std::string> uri;
        std::optional<std::string> caFile;
    };

    SlapdServer m_server;
    EnvironmentOverride m_environment;
    std::optional<Defaults> m_earlierDefaults;
    std::string m_error;
};

} // namespace tw::testsupport
