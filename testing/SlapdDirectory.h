#pragma once
// A private slapd (SlapdServer) as the computer's directory of the test
// program: while the object lives, LDAPURI names its socket (or the URI a
// parent test hands down in TW_TEST_LDAPURI) and LDAPTLS_CACERT its
// certificate. libldap reads its configuration once per process, so a test
// program makes one before its first directory call, typically in a suite's
// SetUpTestSuite, and keeps it for the suite.

#include <string>

#include "testing/EnvironmentOverride.h"
#include "testing/SlapdServer.h"

namespace tw::testsupport {

class SlapdDirectory {
public:
    // `extraLdif` as SlapdServer::start takes it.
    explicit SlapdDirectory(const std::string& extraLdif = {});

    // Why slapd could not start; empty when it runs.
    const std::string& error() const { return m_error; }
    SlapdServer& server() { return m_server; }

private:
    SlapdServer m_server;
    EnvironmentOverride m_environment;
    std::string m_error;
};

} // namespace tw::testsupport
