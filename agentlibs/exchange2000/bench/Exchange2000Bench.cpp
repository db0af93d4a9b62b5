// Exchange2000Read of 2,000 users (the library loaded as the module loads
// it) beside plain libldap calls doing the same work: connect and bind over
// the socket, the one-level search for the same attributes, the 51
// renderings of each user and the two lists built.

#include <benchmark/benchmark.h>
#include <ldap.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/SharedLibrary.h"
#include "testing/SlapdBench.h"

namespace {

// Sizes the data set and both checks: each side must deliver 2,000 users, which for the library's
// field list means 52 * 2000 = 104,000 entries.
constexpr int kUsers = 2000;
constexpr const char* kContainer = "CN=Bench,dc=example,dc=com";

using Read
    = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, char**, char**, char**);
using Free = void (*)(char*);

// The 51 fields and the attribute each reads (null: none; the first five
// come from the entry's name).
struct Field {
    const char* name;
    const char* attribute;
};
// The rows keep the order in which the library lists its fields. BM_PlainLibldap takes its
// attribute list from here too, so userAccountControl, read by two fields, is asked for twice.
constexpr Field kFields[] = {
    { "IADs::ADsPath", nullptr },
    { "IADs::Class", nullptr },
    { "IADs::GUID", "objectGUID" },
    { "IADs::Parent", nullptr },
    { "IADs::Name", nullptr },
    { "IADsUser::AccountDisabled", "userAccountControl" },
    { "IADsUser::IsAccountLocked", "lockoutTime" },
    { "IADsUser::PasswordRequired", "userAccountControl" },
    { "IADsUser::RequireUniquePassword", nullptr },
    { "IADsUser::BadLoginAddress", nullptr },
    { "IADsUser::Description", "description" },
    { "IADsUser::Department", "department" },
    { "IADsUser::Division", "division" },
    { "IADsUser::EmailAddress", "mail" },
    { "IADsUser::EmployeeID", "employeeID" },
    { "IADsUser::FirstName", "givenName" },
    { "IADsUser::FullName", "displayName" },
    { "IADsUser::HomeDirectory", "homeDirectory" },
    { "IADsUser::HomePage", "wWWHomePage" },
    { "IADsUser::LastName", "sn" },
    { "IADsUser::LoginScript", "scriptPath" },
    { "IADsUser::Manager", "manager" },
    { "IADsUser::NamePrefix", nullptr },
    { "IADsUser::NameSuffix", "generationQualifier" },
    { "IADsUser::OtherName", "middleName" },
    { "IADsUser::Profile", "profilePath" },
    { "IADsUser::Title", "title" },
    { "IADsUser::BadLoginCount", "badPwdCount" },
    { "IADsUser::GraceLoginsAllowed", nullptr },
    { "IADsUser::GraceLoginsRemaining", nullptr },
    { "IADsUser::MaxLogins", nullptr },
    { "IADsUser::MaxStorage", "maxStorage" },
    { "IADsUser::PasswordMinimumLength", nullptr },
    { "IADsUser::AccountExpirationDate", "accountExpires" },
    { "IADsUser::LastFailedLogin", "badPasswordTime" },
    { "IADsUser::LastLogin", "lastLogon" },
    { "IADsUser::LastLogoff", "lastLogoff" },
    { "IADsUser::PasswordExpirationDate", nullptr },
    { "IADsUser::PasswordLastChanged", "pwdLastSet" },
    { "IADsUser::FaxNumber", "facsimileTelephoneNumber" },
    { "IADsUser::Languages", nullptr },
    { "IADsUser::LoginHours", "logonHours" },
    { "IADsUser::LoginWorkstations", "userWorkstations" },
    { "IADsUser::OfficeLocations", "physicalDeliveryOfficeName" },
    { "IADsUser::Picture", "thumbnailPhoto" },
    { "IADsUser::PostalAddresses", "postalAddress" },
    { "IADsUser::PostalCodes", "postalCode" },
    { "IADsUser::TelephoneHome", "homePhone" },
    { "IADsUser::TelephoneMobile", "mobile" },
    { "IADsUser::TelephoneNumber", "telephoneNumber" },
    { "IADsUser::TelephonePager", "pager" },
};

// Builds the LDIF that slapd is loaded with. The container's record comes first because an entry
// can only be added under a parent that exists, and the blank line after each record is what ends
// it. Each user has two telephone numbers, so the joining of values is part of the measured work.
std::string benchUsers()
{
    std::string ldif = std::string("dn: ") + kContainer + "\nobjectClass: container\ncn: Bench\n\n";
    for (int i = 0; i < kUsers; ++i) {
        const std::string name = "User " + std::to_string(i);
        ldif += "dn: CN=" + name + "," + kContainer + "\nobjectClass: user\ncn: " + name
            + "\nsn: Bench\ngivenName: Some\ndisplayName: " + name + "\ntitle: Clerk\ndescription: A bench user\n"
            + "mail: user" + std::to_string(i) + "@example.com\ntelephoneNumber: 1\ntelephoneNumber: 2\n"
            + "userAccountControl: 512\ndepartment: Bench\n\n";
    }
    return ldif;
}

// Counts the 0x01 bytes, since one ends each entry: "a\x01\x01" holds two entries, the second
// empty. A null list counts as 0, so a read that returns nothing ends in the error branch of the
// benchmark.
std::size_t entriesOf(const char* list)
{
    std::size_t entries = 0;
    for (const char* at = list; at != nullptr && *at != '\0'; ++at)
        entries += *at == '\x01' ? 1 : 0;
    return entries;
}

void BM_Exchange2000Read(benchmark::State& state)
{
    // Loaded once, ahead of the timed loop, so the cost of loading the library is not in the
    // result.
    const tw::testsupport::SharedLibrary library(QUENRA_EXCHANGE2000_LIBRARY);
    const auto read = library.entry<Read>("Exchange2000Read");
    const auto release = library.entry<Free>("Exchange2000FreeString");
    if (read == nullptr || release == nullptr)
        return state.SkipWithError(("the library cannot be loaded: " + library.error()).c_str());
    const std::string path = std::string("LDAP://") + kContainer;
    for (auto _ : state) {
        char* fields = nullptr;
        char* values = nullptr;
        char* status = nullptr;
        // The empty account lets every user through, and the "1" in fourth place keeps pairs with
        // an empty value. Without it the number of entries would depend on which attributes the
        // users have.
        read(path.c_str(), "", "0", "1", "0", "0", &fields, &values, &status);
        const std::size_t found = entriesOf(fields);
        // The three lists belong to the caller and go back through the library's own release
        // function. This happens before the count is checked, so the error return leaves nothing
        // behind.
        release(fields);
        release(values);
        release(status);
        // Each user gives 51 pairs and one empty separator entry, hence 52.
        if (found != 52 * kUsers)
            return state.SkipWithError("the library read too little");
    }
}

// The first value, or every value joined by ",".
std::string rendered(LDAP* ld, LDAPMessage* entry, const char* attribute)
{
    std::string text;
    berval** values = ldap_get_values_len(ld, entry, attribute);
    // libldap ends the array with a null pointer and returns no array at all for an attribute the
    // entry lacks, which gives an empty text. The length comes from bv_len because a value may
    // hold NUL bytes.
    for (berval** value = values; value != nullptr && *value != nullptr; ++value)
        text += (value == values ? "" : ",") + std::string((*value)->bv_val, (*value)->bv_len);
    ldap_value_free_len(values);
    return text;
}

// Ends the entry as the library's lists do. An empty entry adds the 0x01 alone, which is how the
// separator after each user is made.
void append(std::string& list, const std::string& entry)
{
    list += entry;
    list += '\x01';
}

void BM_PlainLibldap(benchmark::State& state)
{
    // libldap takes the names as char* without const, so the cast below is only for the signature.
    // The array is built once and serves every iteration.
    std::vector<char*> attributes;
    for (const Field& field : kFields)
        if (field.attribute != nullptr)
            attributes.push_back(const_cast<char*>(field.attribute));
    // The null pointer is the array's end mark; without it libldap would read past the last name.
    attributes.push_back(nullptr);
    for (auto _ : state) {
        // A new connection for each iteration, so that connecting and binding are inside the
        // measured time here as well.
        LDAP* ld = tw::testsupport::BindOverSocket();
        LDAPMessage* result = nullptr;
        // One level below the container finds the users but not the container itself. The 0 after
        // the attributes asks for values as well as names, and the 0 before the result sets no
        // size limit on the client's side.
        ldap_search_ext_s(ld, kContainer, LDAP_SCOPE_ONELEVEL, "(objectClass=user)", attributes.data(), 0, nullptr,
            nullptr, nullptr, 0, &result);
        std::string fields;
        std::string values;
        std::size_t users = 0;
        for (LDAPMessage* entry = ldap_first_entry(ld, result); entry != nullptr; entry = ldap_next_entry(ld, entry)) {
            char* dn = ldap_get_dn(ld, entry);
            for (const Field& field : kFields) {
                append(fields, field.name);
                // A field without an attribute is given the DN, so each of the 51 fields still
                // costs an append to both lists.
                append(values, field.attribute != nullptr ? rendered(ld, entry, field.attribute) : std::string(dn));
            }
            ldap_memfree(dn);
            // The empty pair closes the user, which brings both lists to 52 entries a user like
            // those of the library.
            append(fields, {});
            append(values, {});
            ++users;
        }
        // Result and connection are released before the count is checked, so the early return does
        // not leak them.
        ldap_msgfree(result);
        ldap_unbind_ext_s(ld, nullptr, nullptr);
        if (users != kUsers)
            return state.SkipWithError("libldap found too little");
        // Keeps the compiler from dropping the building of a list that nothing reads afterwards.
        benchmark::DoNotOptimize(values.data());
    }
}

} // namespace

// Real time is used because much of the work is waiting for slapd, another process, whose time the
// CPU clock of this one does not count. It also adds "/real_time" to the benchmark's name.
BENCHMARK(BM_Exchange2000Read)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLibldap)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    // The names must match the registered ones including the "/real_time" suffix, so removing
    // UseRealTime above means changing them here too.
    static constexpr BenchRatio kRatios[] = {
        { "BM_Exchange2000Read/real_time", "BM_PlainLibldap/real_time", 2.0,
            "upper bound: the baseline renders no booleans, numbers or dates and checks no container" },
    };
    return tw::testsupport::RunBenchmarksOnSlapd(argc, argv, benchUsers(), kRatios);
}
