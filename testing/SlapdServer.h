#pragma once
// A private slapd for tests, in a temporary folder of its own: the suffix
// dc=example,dc=com in an mdb database, the core, cosine, inetorgperson and
// nis schemas and a small test schema (private OIDs under 2.25.1000) with the
// directory names the library speaks of (the classes user and group,
// sAMAccountName, objectSid, objectGUID, the large-integer times,
// isCriticalSystemObject, thumbnailPhoto, objectCategory as a string, the
// user attributes the Exchange library maps, the class container) and a
// rootDSE file that names defaultNamingContext and
// configurationNamingContext.
//
// slapd listens on 127.0.0.1 at a free port (StartTLS with a certificate
// made by openssl, unless started without TLS) and on an ldapi socket in the
// folder; given an LDAP-over-TLS port, also on ldaps://127.0.0.1 at that
// port (a fixed one: for a test in a network namespace of its own).
// SASL EXTERNAL over the socket binds the test's own uid as the
// administrator cn=admin,dc=example,dc=com; anonymous clients read
// everything but passwords, and each user may change its own password.
// The seed is slapadd-ed before slapd starts; slapd runs in the foreground
// and stops with the object (by its pid), so nothing outlives a test.

#include <cstdint>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

namespace tw::testsupport {

class SlapdServer {
public:
    static constexpr const char* kSuffix = "dc=example,dc=com";
    static constexpr const char* kAdministrator = "cn=admin,dc=example,dc=com";

    // The seed: the suffix, ou=People and ou=Groups; alice (cn=alice,
    // ou=People, sn Smith, sAMAccountName alice, a SID, a GUID,
    // accountExpires 0x7FFFFFFFFFFFFFFF, lastLogon 0, isCriticalSystemObject
    // TRUE, two thumbnailPhoto values), bob (password "old-secret"), the
    // group Staff with alice as its member and the group Empty without one.
    static std::string SeedLdif();
    // What the Exchange library reads, for start's `extraLdif`: the users
    // container CN=Users with "Test User 7" (names, title, a two-line
    // description, two telephone numbers, logonHours FF 00, enabled) and
    // "Other Person" (disabled), and an Exchange configuration below
    // CN=Configuration: organisation Org, whose administrative group Group1
    // reaches MDB1 and MDB2 through Servers, Server1, InformationStore and
    // SG1, and whose Group2 holds MDB3 in a folder without servers.
    static std::string ExchangeLdif();

    explicit SlapdServer(bool tls = true, std::uint16_t ldapsPort = 0);
    ~SlapdServer();
    SlapdServer(const SlapdServer&) = delete;
    SlapdServer& operator=(const SlapdServer&) = delete;

    // Loads SeedLdif() and `extraLdif`, starts slapd and waits until it
    // listens itself, on a fresh port when another program took the one
    // picked; false with slapd's own words in `error`.
    bool start(std::string& error, const std::string& extraLdif = {});
    void stop();

    // "ldap://127.0.0.1:<port>"
    std::string ldapUri() const { return "ldap://127.0.0.1:" + std::to_string(m_port); }
    // "ldapi://" and the socket's path, escaped for a URI.
    std::string ldapiUri() const;
    std::string hostPort() const { return "127.0.0.1:" + std::to_string(m_port); }
    // The certificate a client trusts for StartTLS (empty without TLS).
    std::string caFile() const;
    std::uint16_t port() const { return m_port; }
    // slapd's process, for a test that holds it still (-1 when not running).
    pid_t pid() const { return m_process.pid(); }
    const TempFolder& folder() const { return m_folder; }

    // Runs ldapsearch as the administrator over the socket and returns its
    // LDIF output (-LLL, wrapping off); empty on failure.
    std::string search(const std::string& base, const std::string& scope, const std::string& filter,
        const std::string& attributes = {}) const;

private:
    bool tlsFiles(std::string& error) const;

    TempFolder m_folder;
    bool m_tls;
    std::uint16_t m_ldapsPort;
    std::uint16_t m_port = 0;
    ChildProcess m_process;
};

} // namespace tw::testsupport
