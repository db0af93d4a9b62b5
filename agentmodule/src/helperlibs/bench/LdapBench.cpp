// A search of 10,000 directory objects of five attributes through the
// module's call (QUENRA_LDAP loaded for the call, the paged search, the
// entries split into fields and values) beside plain libldap calls doing the
// same work: connect and bind over the socket, read the root entry's naming
// context, the same paged search, the same split.

#include <benchmark/benchmark.h>
#include <ldap.h>

#include <string>
#include <vector>

#include "agentmodule/src/helperlibs/LdapCalls.h"
#include "agentmodule/src/loader/LibraryLoader.h"
#include "testing/EnvironmentOverride.h"
#include "testing/SlapdBench.h"

namespace {

constexpr int kObjects = 10000;
// Has to name the same attributes as the array in BM_PlainLibldap, or the two benchmarks would no
// longer do the same work.
constexpr const char* kAttributes = "cn,sn,description,telephoneNumber,sAMAccountName";
constexpr const char* kFilter = "(sn=Bench)";

// Each object gets its own number in the dn, cn, telephoneNumber and sAMAccountName but the same
// sn, so the filter matches all of them. The blank line ends an LDIF record.
std::string benchObjects()
{
    std::string ldif;
    for (int i = 0; i < kObjects; ++i) {
        const std::string name = "bench" + std::to_string(i);
        ldif += "dn: cn=" + name + ",ou=People,dc=example,dc=com\nobjectClass: user\ncn: " + name
            + "\nsn: Bench\ndescription: An object of the benchmark\ntelephoneNumber: +1 555 " + std::to_string(i)
            + "\nsAMAccountName: " + name + "\n\n";
    }
    return ldif;
}

void BM_ModuleSearch(benchmark::State& state)
{
    const tw::quenra::loader::LibraryLoader loader;
    for (auto _ : state) {
        const auto found = tw::quenra::helperlibs::LdapSearchEntries(
            loader, tw::quenra::helperlibs::LdapSearch::EntriesEx, {}, kFilter, kAttributes);
        // Each object should give five attribute entries and an empty one that closes it: 6 *
        // 10,000 = 60,000. Any other number points to a failed or partial search, whose time would
        // mean nothing.
        if (found.first.size() != 6 * kObjects)
            return state.SkipWithError(("the module found too little: " + found.error).c_str());
        benchmark::DoNotOptimize(found.second.data());
    }
}

// Connecting, binding and unbinding sit inside the timed loop, so every full iteration pays for
// them.
void BM_PlainLibldap(benchmark::State& state)
{
    char* attributes[] = { const_cast<char*>("cn"), const_cast<char*>("sn"), const_cast<char*>("description"),
        const_cast<char*>("telephoneNumber"), const_cast<char*>("sAMAccountName"), nullptr };
    char* contextNames[] = { const_cast<char*>("defaultNamingContext"), nullptr };
    for (auto _ : state) {
        LDAP* ld = tw::testsupport::BindOverSocket();
        LDAPMessage* root = nullptr;
        ldap_search_ext_s(
            ld, "", LDAP_SCOPE_BASE, "(objectClass=*)", contextNames, 0, nullptr, nullptr, nullptr, 0, &root);
        berval** context = ldap_get_values_len(ld, ldap_first_entry(ld, root), "defaultNamingContext");
        // Built from the length, as a berval need not end in a NUL, and copied before the values
        // are freed.
        const std::string base(context[0]->bv_val, context[0]->bv_len);
        ldap_value_free_len(context);
        ldap_msgfree(root);
        std::vector<std::string> fields;
        std::vector<std::string> values;
        // A null cookie asks for the first page; later rounds send back the one the server
        // returned.
        berval* cookie = nullptr;
        do {
            LDAPControl* page = nullptr;
            // With at most 5,000 objects to a page, the 10,000 matches need at least two rounds.
            ldap_create_page_control(ld, 5000, cookie, 0, &page);
            LDAPControl* controls[] = { page, nullptr };
            LDAPMessage* result = nullptr;
            ldap_search_ext_s(ld, base.c_str(), LDAP_SCOPE_SUBTREE, "(&(sn=Bench))", attributes, 0, controls, nullptr,
                nullptr, 1000000, &result);
            ldap_control_free(page);
            for (LDAPMessage* entry = ldap_first_entry(ld, result); entry != nullptr;
                 entry = ldap_next_entry(ld, entry)) {
                for (char* const* name = attributes; *name != nullptr; ++name) {
                    berval** found = ldap_get_values_len(ld, entry, *name);
                    for (berval** value = found; value != nullptr && *value != nullptr; ++value) {
                        // Joined and cut again at the first equals sign to match the module's
                        // split; a value with its own equals sign stays whole.
                        const std::string text
                            = std::string(*name) + "=" + std::string((*value)->bv_val, (*value)->bv_len);
                        const std::size_t equals = text.find('=');
                        fields.push_back(text.substr(0, equals));
                        values.push_back(text.substr(equals + 1));
                    }
                    ldap_value_free_len(found);
                }
                // The empty pair marks the end of an object and is the sixth entry in the count
                // below.
                fields.emplace_back();
                values.emplace_back();
            }
            ber_bvfree(cookie);
            cookie = nullptr;
            LDAPControl** answered = nullptr;
            // The last argument, 0, keeps the result alive, so it is freed separately below.
            ldap_parse_result(ld, result, nullptr, nullptr, nullptr, nullptr, &answered, 0);
            if (LDAPControl* response = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, answered, nullptr)) {
                ber_int_t estimate = 0;
                // Allocated with the ber functions because ber_bvfree releases it, here or in the
                // next round.
                cookie = static_cast<berval*>(ber_memcalloc(1, sizeof(berval)));
                ldap_parse_pageresponse_control(ld, response, &estimate, cookie);
                // An empty cookie means the server has no more pages; setting it to null ends the
                // loop.
                if (cookie->bv_len == 0) {
                    ber_bvfree(cookie);
                    cookie = nullptr;
                }
            }
            ldap_controls_free(answered);
            ldap_msgfree(result);
        } while (cookie != nullptr);
        ldap_unbind_ext_s(ld, nullptr, nullptr);
        if (fields.size() != 6 * kObjects)
            return state.SkipWithError("libldap found too little");
        benchmark::DoNotOptimize(values.data());
    }
}

} // namespace

// Wall time counts the wait for the server, which this process's CPU time would miss. It also adds
// "/real_time" to the benchmark names, which the ratio table in main relies on.
BENCHMARK(BM_ModuleSearch)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLibldap)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before the benchmarks run and kept in scope until they finish.
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_AGENTLIB_PATH", TW_AGENTLIB_PATH);
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_ModuleSearch/real_time", "BM_PlainLibldap/real_time", 1.5,
            "the module's call also loads the library and reads the subschema" },
    };
    return tw::testsupport::RunBenchmarksOnSlapd(argc, argv, benchObjects(), kRatios);
}
