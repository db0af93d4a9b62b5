/*
 * Starts a slapd that lives until the benchmarks have returned, and opens connections that find it
 * through LDAPURI.
 */
#include "testing/SlapdBench.h"

#include "testing/EnvironmentOverride.h"
#include "testing/SlapdServer.h"

#include <cstdio>

namespace tw::testsupport {
namespace slapd_bench {

// The interactive bind wants a callback, but EXTERNAL takes the identity from the socket, so there
// is nothing to fill in.
int noInteraction(LDAP*, unsigned, void*, void*)
{
    return LDAP_SUCCESS;
}

} // namespace slapd_bench

int RunBenchmarksOnSlapd(int argc, char** argv, const std::string& ldif, std::span<const BenchRatio> ratios)
{
    SlapdServer slapd;
    std::string error;
    if (!slapd.start(error, ldif)) {
        std::fprintf(stderr, "slapd cannot start: %s\n", error.c_str());
        return 1;
    }
    EnvironmentOverride environment;
    // libldap reads its environment once, so this has to precede its first call.
    environment.set("LDAPURI", slapd.ldapiUri());
    return RunBenchmarksWithRatios(argc, argv, ratios);
}

LDAP* BindOverSocket()
{
    LDAP* ld = nullptr;
    // A null URI makes libldap use its default, here taken from LDAPURI.
    ldap_initialize(&ld, nullptr);
    const int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    ldap_sasl_interactive_bind_s(
        ld, nullptr, "EXTERNAL", nullptr, nullptr, LDAP_SASL_QUIET, slapd_bench::noInteraction, nullptr);
    return ld;
}

} // namespace tw::testsupport
