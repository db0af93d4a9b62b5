#pragma once
// A private slapd (SlapdServer) as the computer's directory of the test
// program: while the object lives, LDAPURI names its socket (or the URI a
// parent test hands down in TW_TEST_LDAPURI) and LDAPTLS_CACERT its
// certificate, and libldap's process-wide options name the same.
//
// libldap reads its environment once per process, at its first call. When
// that happened before the object (an earlier object in a test repeated in
// one process), the object sets libldap's URI and CA certificate directly
// and makes it build a new TLS context; its destructor puts both back to
// libldap's built-in default (no computer's directory), so each object
// brings up and takes down the whole directory of its tests. Under
// LDAPNOINIT libldap's options are left alone. One object at
// a time: make it before the suite's first directory call, typically in
// SetUpTestSuite, and keep it for the suite.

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
    SlapdServer m_server;
    EnvironmentOverride m_environment;
    std::string m_error;
};

} // namespace tw::testsupport
