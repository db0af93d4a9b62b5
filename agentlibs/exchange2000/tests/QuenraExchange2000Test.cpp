// QUENRA_Exchange2000 loaded as the module loads it, against a private slapd
// whose socket is the computer's directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Sanitizers.h"
#include "testing/ChildProcess.h"
#include "testing/EnvironmentOverride.h"
#include "testing/LimitedChild.h"
#include "testing/SharedLibrary.h"
#include "testing/SlapdDirectory.h"

namespace quenra_exchange2000_test {

using Free = void (*)(char*);
using Tree = int (*)(char*, char**, char**, char**);
using Read
    = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, char**, char**, char**);

using Action = int (*)(const char*, const char*, const char*, const char*, const char*, const char*, char**);

constexpr const char* kTestUser = "LDAP://cn=Test User 7,cn=Users,dc=example,dc=com";
constexpr const char* kUsers = "LDAP://cn=Users,dc=example,dc=com";

constexpr const char* kGroup1Path = "LDAP://cn=SG1,cn=InformationStore,cn=Server1,cn=Servers,cn=Group1,"
                                    "cn=Administrative Groups,cn=Org,cn=Configuration,dc=example,dc=com";

// The entries of a returned list (each ended by 0x01, the list by NUL).
std::vector<std::string> entriesOf(const char* list)
{
    std::vector<std::string> entries;
    if (list == nullptr)
        return { "(none)" };
    std::string entry;
    for (const char* at = list; *at != '\0'; ++at) {
        if (*at == '\x01') {
            entries.push_back(entry);
            entry.clear();
        } else {
            entry += *at;
        }
    }
    return entries;
}

// Gives the tests one shared directory and short ways to call the exports. The directory lives as
// long as the suite, so what one test writes the next one reads: a test that changes a property
// others check has to put it back.
class QuenraExchange2000Test : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_directory = std::make_unique<tw::testsupport::SlapdDirectory>(tw::testsupport::SlapdServer::ExchangeLdif());
    }
    static void TearDownTestSuite() { s_directory.reset(); }
    void SetUp() override
    {
        // Checked before the library, so a computer without a working slapd skips the tests
        // instead of failing them.
        if (!s_directory->error().empty())
            GTEST_SKIP() << "slapd cannot start: " << s_directory->error();
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
    }

    // Looks the export up by name and casts it to the given type. The type must match the export's
    // real signature, since nothing checks it.
    template <typename Function> Function entry(const char* name) const
    {
        const auto function = m_library.entry<Function>(name);
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    // The entries of `list`, which is then released.
    std::vector<std::string> take(char* list) const
    {
        // The entries are copied first because the list is gone after the release. It must go back
        // through the library's own function, as the library allocated it.
        std::vector<std::string> entries = entriesOf(list);
        entry<Free>("Exchange2000FreeString")(list);
        return entries;
    }

    // What one read returned. `fields` and `values` run in parallel: the value at an index belongs
    // to the field at that index, and an empty field ends a user's pairs.
    struct Listing {
        int result = -1;
        std::vector<std::string> fields;
        std::vector<std::string> values;
        std::vector<std::string> status;

        // The value of `field` in the `user`-th user's pairs (from 0).
        std::string value(std::size_t user, const std::string& field) const
        {
            // Steps past one empty field for each user before the wanted one. With 52 entries a
            // user, user 1 is reached when fields[51] is found empty: `seen` becomes 1, `at` moves
            // on to 52 and the loop stops. The search then ends at that user's own separator, so a
            // field the user lacks gives "(none)" and not the next user's value.
            std::size_t at = 0;
            for (std::size_t seen = 0; at < fields.size() && seen < user; ++at)
                if (fields[at].empty())
                    ++seen;
            for (; at < fields.size() && !fields[at].empty(); ++at)
                if (fields[at] == field)
                    return values[at];
            return "(none)";
        }
    };

    // The switches are passed as the texts "0" and "1", in the order the export takes them.
    Listing read(const char* path, const char* account, const char* match, const char* includeIfEmpty,
        const char* mailboxOnly, const char* paranoid) const
    {
        char* fields = nullptr;
        char* values = nullptr;
        char* status = nullptr;
        Listing listing;
        listing.result = entry<Read>("Exchange2000Read")(
            path, account, match, includeIfEmpty, mailboxOnly, paranoid, &fields, &values, &status);
        // Taken after failing reads too, because the status lines are what explains the failure.
        listing.fields = take(fields);
        listing.values = take(values);
        listing.status = take(status);
        return listing;
    }

    struct Outcome {
        int result = -1;
        std::vector<std::string> status;
        std::string output; // what went to standard output
    };

    // An action; `fields` and `values` joined by 0x01 as the module passes them.
    Outcome act(const char* path, const char* option, const std::vector<std::string>& fields,
        const std::vector<std::string>& values, const char* paranoid = "0") const
    {
        // Puts 0x01 between the pieces and not after the last, so { "a", "b" } becomes "a\x01b".
        // No pieces at all give the empty string.
        const auto joined = [](const std::vector<std::string>& pieces) {
            std::string list;
            for (std::size_t i = 0; i < pieces.size(); ++i)
                list += (i > 0 ? "\x01" : "") + pieces[i];
            return list;
        };
        char* status = nullptr;
        Outcome outcome;
        // The capture has to start before the call, because the action also prints lines to
        // standard output as it runs.
        testing::internal::CaptureStdout();
        // The joined strings are temporaries that live until the end of this statement, so their
        // pointers hold for the whole call but not beyond it.
        outcome.result = entry<Action>("Exchange2000Action")(
            path, option, "", paranoid, joined(fields).c_str(), joined(values).c_str(), &status);
        outcome.output = testing::internal::GetCapturedStdout();
        outcome.status = take(status);
        return outcome;
    }

    // A property of Test User 7 as a read lists it.
    std::string valueOf(const char* field) const
    {
        // Match "1" compares the whole relative name, so the user at index 0 is Test User 7 or
        // there is none. Empty pairs are included, so a property without a value gives "" and
        // "(none)" means that the read did not list it.
        return read(kUsers, "cn=Test User 7", "1", "1", "0", "0").value(0, field);
    }

    // A member, so every test loads the library anew; SetUp checks that this worked.
    tw::testsupport::SharedLibrary m_library { QUENRA_EXCHANGE2000_LIBRARY };

    static std::unique_ptr<tw::testsupport::SlapdDirectory> s_directory;
};

std::unique_ptr<tw::testsupport::SlapdDirectory> QuenraExchange2000Test::s_directory;

TEST_F(QuenraExchange2000Test, TreeListsEveryMailboxStoreWithItsPath)
{
    // The root path goes into a buffer of the caller, unlike the three lists, which the library
    // allocates. The starting text shows that the call really writes it.
    char root[1024] = "unchanged";
    char* fields = nullptr;
    char* urls = nullptr;
    char* status = nullptr;
    EXPECT_EQ(entry<Tree>("Exchange2000Tree")(root, &fields, &urls, &status), 1);
    EXPECT_STREQ(root, "LDAP://CN=Configuration,dc=example,dc=com");
    // Each path has eight parts joined by "::". MDB3 hangs directly below its group, so the four
    // parts for the servers branch are empty, which leaves five separators in a row before its
    // name.
    EXPECT_EQ(take(fields),
        (std::vector<std::string> {
            "Org::Administrative Groups::Group1::Servers::Server1::InformationStore::SG1::MDB1",
            "Org::Administrative Groups::Group1::Servers::Server1::InformationStore::SG1::MDB2",
            "Org::Administrative Groups::Group2::::::::::MDB3",
        }));
    EXPECT_EQ(take(urls),
        (std::vector<std::string> {
            std::string("LDAP://cn=MDB1,") + (kGroup1Path + 7),
            std::string("LDAP://cn=MDB2,") + (kGroup1Path + 7),
            "LDAP://cn=MDB3,cn=Databases,cn=Group2,cn=Administrative Groups,cn=Org,cn=Configuration,dc=example,dc=com",
        }));
    const std::vector<std::string> lines = take(status);
    // Asserted, not just expected, because the lines below are indexed up to 6.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Initializing COM: Success");
    EXPECT_EQ(lines[1], "Binding to domain LDAP://rootDSE: Success");
    EXPECT_EQ(lines[2], "Retrieving configuration naming context: Success");
    EXPECT_EQ(lines[3], "Path is now: LDAP://CN=Configuration,dc=example,dc=com");
    EXPECT_EQ(lines[4], "Level [0] Binding to LDAP://CN=Configuration,dc=example,dc=com: Success");
    EXPECT_EQ(
        lines[5], "Level [0] Setting the search preference (objectCategory=msExchOrganizationContainer): Success");
    EXPECT_EQ(lines[6], "Level [0] Executing the search: Success");
    // Group1 reached its stores through the servers: no direct store search.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Level [7] Executing the search: Success"), 2);
}

TEST_F(QuenraExchange2000Test, ReadListsEveryUserWithItsPairsAndASeparator)
{
    const Listing listing = read(kUsers, "", "0", "1", "0", "0");
    EXPECT_EQ(listing.result, 1);
    EXPECT_EQ(listing.status,
        (std::vector<std::string> { "Initializing COM: Success", std::string("Binding to ") + kUsers + ": Success",
            "Creating user filter: Success", "Applying user filter: Success", "Building user enumerator: Success",
            "Finished" }));
    // Two users with 51 pairs and one separator each make 104 entries. The test stops here on
    // another count, since the checks below use fixed indexes.
    ASSERT_EQ(listing.fields.size(), 2u * 52u);
    ASSERT_EQ(listing.values.size(), listing.fields.size());
    EXPECT_EQ(listing.fields[0], "IADs::ADsPath");
    EXPECT_EQ(listing.fields[50], "IADsUser::TelephonePager");
    // Index 51 is the separator of the first user: an empty field with an empty value.
    EXPECT_EQ(listing.fields[51], "");
    EXPECT_EQ(listing.values[51], "");
    EXPECT_EQ(listing.values[0], "LDAP://cn=Test User 7,cn=Users,dc=example,dc=com");
    EXPECT_EQ(listing.value(0, "IADs::Class"), "user");
    EXPECT_EQ(listing.value(0, "IADs::GUID"), "ff19966f868b11d0b42d00c04fc964ff");
    EXPECT_EQ(listing.value(0, "IADs::Parent"), kUsers);
    EXPECT_EQ(listing.value(0, "IADs::Name"), "cn=Test User 7");
    EXPECT_EQ(listing.value(0, "IADsUser::FirstName"), "Test");
    EXPECT_EQ(listing.value(0, "IADsUser::FullName"), "Test User 7");
    EXPECT_EQ(listing.value(0, "IADsUser::Title"), "Clerk");
    EXPECT_EQ(listing.value(0, "IADsUser::Description"), "First line Second line");
    EXPECT_EQ(listing.value(0, "IADsUser::TelephoneNumber"), "1,2");
    EXPECT_EQ(listing.value(0, "IADsUser::LoginHours"), "FF,00");
    EXPECT_EQ(listing.value(0, "IADsUser::AccountDisabled"), "0");
    EXPECT_EQ(listing.value(0, "IADsUser::IsAccountLocked"), "0");
    // A property that has no attribute is listed with an empty value; the read as a whole still
    // succeeds.
    EXPECT_EQ(listing.value(0, "IADsUser::RequireUniquePassword"), "");
    EXPECT_EQ(listing.value(1, "IADs::Name"), "cn=Other Person");
    EXPECT_EQ(listing.value(1, "IADsUser::AccountDisabled"), "1");
    // This user has no title, yet the pair is there, because empty pairs were asked for.
    EXPECT_EQ(listing.value(1, "IADsUser::Title"), "");
}

TEST_F(QuenraExchange2000Test, ReadFiltersByRelativeName)
{
    struct Case {
        const char* account;
        const char* match;
        std::vector<std::string> names;
    };
    // With match "0" the account may be any part of the relative name, and with "1" it must be the
    // whole of it, "cn=" included: "test" then finds nobody and "cn=test user 7" finds one. Case
    // is ignored both ways, and an empty account filters nothing, even with "1".
    const Case cases[] = {
        { "test", "0", { "cn=Test User 7" } },
        { "test", "1", {} },
        { "cn=test user 7", "1", { "cn=Test User 7" } },
        { "PERSON", "0", { "cn=Other Person" } },
        { "", "1", { "cn=Test User 7", "cn=Other Person" } },
    };
    for (const Case& c : cases) {
        const Listing listing = read(kUsers, c.account, c.match, "1", "0", "0");
        EXPECT_EQ(listing.result, 1);
        std::vector<std::string> names;
        // Each user has one IADs::Name pair, so this gives one name for each user listed.
        for (std::size_t i = 0; i < listing.fields.size(); ++i)
            if (listing.fields[i] == "IADs::Name")
                names.push_back(listing.values[i]);
        EXPECT_EQ(names, c.names) << c.account << " " << c.match;
    }
}

// A relative name beyond ASCII is the name as the directory holds it, and an
// account filter finds it by those characters.
TEST_F(QuenraExchange2000Test, ANameBeyondAsciiIsReadAsWritten)
{
    const tw::testsupport::SlapdServer& server = s_directory->server();
    // Writes the LDIF to a file and lets ldapmodify apply it over the server's local socket, as
    // the user running the test. The result is the tool's exit code, 0 when the change was made.
    const auto change = [&](const std::string& ldif) {
        server.folder().write("name.ldif", ldif);
        tw::testsupport::ChildSpec ldapmodify;
        ldapmodify.arguments = { "/usr/bin/ldapmodify", "-Q", "-Y", "EXTERNAL", "-H", server.ldapiUri(), "-f",
            server.folder().file("name.ldif") };
        return tw::testsupport::runToEnd(ldapmodify);
    };
    // The bytes C3 BC are the UTF-8 form of a u with two dots. The same DN line opens both the add
    // and the delete record.
    const std::string dn = "dn: CN=J\xC3\xBCrgen M\xC3\xBCller,CN=Users,dc=example,dc=com\n";
    ASSERT_EQ(change(dn + "changetype: add\nobjectClass: user\ncn: J\xC3\xBCrgen M\xC3\xBCller\n"), 0);
    const Listing listing = read(kUsers, "j\xC3\xBCrgen", "0", "1", "0", "0");
    EXPECT_EQ(listing.result, 1);
    // The entry was added with "CN=" and is read back with "cn=", so the expected text uses the
    // small letters.
    EXPECT_EQ(listing.value(0, "IADs::Name"), "cn=J\xC3\xBCrgen M\xC3\xBCller");
    // Taken out again, because other tests on this directory expect exactly two users.
    EXPECT_EQ(change(dn + "changetype: delete\n"), 0);
}

TEST_F(QuenraExchange2000Test, ReadWithoutEmptyPairsKeepsTheSeparators)
{
    const Listing listing = read(kUsers, "", "0", "0", "0", "0");
    EXPECT_EQ(listing.result, 1);
    ASSERT_EQ(listing.values.size(), listing.fields.size());
    // Fewer than the 104 entries of a full read, since pairs with an empty value are left out.
    EXPECT_LT(listing.fields.size(), 2u * 52u);
    // One separator for each of the two users remains, which is what Listing::value counts to find
    // where a user begins.
    EXPECT_EQ(std::count(listing.fields.begin(), listing.fields.end(), ""), 2);
    // A field and its value may only be empty together. An empty value beside a named field would
    // be a pair that should have been left out.
    for (std::size_t i = 0; i < listing.fields.size(); ++i)
        EXPECT_EQ(listing.fields[i].empty(), listing.values[i].empty()) << listing.fields[i];
}

TEST_F(QuenraExchange2000Test, MailboxOnlyListsNobodyAndParanoidSaysWhy)
{
    // The account matches Test User 7 and not the other person, which is why both a "Yes" and a
    // "No" line are expected below.
    const Listing listing = read(kUsers, "test", "0", "1", "1", "1");
    EXPECT_EQ(listing.result, 1);
    EXPECT_TRUE(listing.fields.empty());
    EXPECT_TRUE(listing.values.empty());
    // Looks for a line anywhere in the status, so these checks do not depend on the order of the
    // lines; only the last one is checked by its place.
    const auto has = [&listing](const std::string& line) {
        return std::find(listing.status.begin(), listing.status.end(), line) != listing.status.end();
    };
    EXPECT_TRUE(has("Initializing MFC: Success"));
    EXPECT_TRUE(has("Getting user pointer 1: Success"));
    EXPECT_TRUE(has("IADs relative name: cn=Test User 7"));
    EXPECT_TRUE(has("Applying filter ..: test"));
    EXPECT_TRUE(has("Matched ..........: Yes"));
    EXPECT_TRUE(has("Matched ..........: No"));
    EXPECT_TRUE(has("Getting mailbox storage pointer 1: Interface not supported."));
    EXPECT_TRUE(has("Getting mailbox recipient pointer 1: Interface not supported."));
    // The user passed the account filter and is dropped only here: with no mailbox interface there
    // is no store URL, and mailboxOnly leaves such users out.
    EXPECT_TRUE(has("URL of the store for cn=Test User 7 is empty, ignoring"));
    EXPECT_EQ(listing.status.back(), "Finished");
}

TEST_F(QuenraExchange2000Test, ReadOfAMissingContainerFailsAtTheBinding)
{
    // A well-formed path to an entry that does not exist, a text that is no path, and an empty
    // path: all three must stop at the same step.
    for (const char* path : { "LDAP://cn=Nobody,dc=example,dc=com", "not a path", "" }) {
        const Listing listing = read(path, "", "0", "1", "0", "0");
        EXPECT_EQ(listing.result, 0);
        EXPECT_TRUE(listing.fields.empty());
        // Only the COM line and the binding line: a failed binding ends the read before any filter
        // is made, and "Finished" is not written.
        ASSERT_EQ(listing.status.size(), 2u);
        // rfind with position 0 tests for a prefix. The words after it differ with the kind of
        // failure, so the next check only rules out success.
        EXPECT_EQ(listing.status[1].rfind(std::string("Binding to ") + path + ": ", 0), 0u) << listing.status[1];
        EXPECT_EQ(listing.status[1].find(": Success"), std::string::npos);
    }
}

TEST_F(QuenraExchange2000Test, ModifyUserWritesInOneSaveAndReportsEachProperty)
{
    Outcome outcome = act(kTestUser, "ModifyUser", { "IADsUser::Title" }, { "Boss" });
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.status,
        (std::vector<std::string> { "Setting IADsUser::Title to Boss, status = Success", "Saving changes: Success" }));
    // The line for each property is also printed, but the line about saving goes into the status
    // alone.
    EXPECT_EQ(outcome.output, "Setting IADsUser::Title to Boss, status = Success\n");
    EXPECT_EQ(valueOf("IADsUser::Title"), "Boss");

    // A name given twice takes the value at its first place; case is ignored.
    outcome = act(kTestUser, "modifyuser", { "iadsuser::title", "IADsUser::Title", "IADsUser::FirstName" },
        { "First", "Second", " " });
    EXPECT_EQ(outcome.result, 1);
    // The lines do not follow the order of the arguments: FirstName was given last and is reported
    // first. Its single blank was taken as an empty value, and Title appears once although it was
    // given twice.
    EXPECT_EQ(outcome.status,
        (std::vector<std::string> { "Setting IADsUser::FirstName to , status = Success",
            "Setting IADsUser::Title to First, status = Success", "Saving changes: Success" }));
    EXPECT_EQ(valueOf("IADsUser::Title"), "First");
    EXPECT_EQ(valueOf("IADsUser::FirstName"), "");

    // "yes" has no digits: false.
    outcome = act(kTestUser, "ModifyUser", { "IADsUser::AccountDisabled" }, { "yes" });
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(valueOf("IADsUser::AccountDisabled"), "0");
    // A number other than 0 counts as true, a negative one included.
    outcome = act(kTestUser, "ModifyUser", { "IADsUser::AccountDisabled" }, { "-1" });
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(valueOf("IADsUser::AccountDisabled"), "1");

    // Puts the entry back as the suite loaded it, because later tests expect the title "Clerk".
    act(kTestUser, "ModifyUser", { "IADsUser::Title", "IADsUser::FirstName", "IADsUser::AccountDisabled" },
        { "Clerk", "Test", "0" });
    EXPECT_EQ(valueOf("IADsUser::Title"), "Clerk");
    EXPECT_EQ(valueOf("IADsUser::AccountDisabled"), "0");
}

TEST_F(QuenraExchange2000Test, ADateBefore1970ReadsAsTheSecondItFallsIn)
{
    // Dates are rendered in local time, so the zone is fixed to UTC to make the expected text the
    // same on every computer. tzset makes the C library take up the changed variable.
    tw::testsupport::EnvironmentOverride zone;
    zone.set("TZ", "UTC");
    ::tzset();
    const tw::testsupport::SlapdServer& server = s_directory->server();
    // Applies one modify record to Test User 7; `change` holds only the lines after "changetype:
    // modify".
    const auto modify = [&](const std::string& change) {
        server.folder().write(
            "date.ldif", "dn: CN=Test User 7,CN=Users,dc=example,dc=com\nchangetype: modify\n" + change);
        tw::testsupport::ChildSpec ldapmodify;
        ldapmodify.arguments = { "/usr/bin/ldapmodify", "-Q", "-Y", "EXTERNAL", "-H", server.ldapiUri(), "-f",
            server.folder().file("date.ldif") };
        return tw::testsupport::runToEnd(ldapmodify);
    };
    // Half a second before 1970, in 100-nanosecond intervals from 1601.
    ASSERT_EQ(modify("replace: lastLogon\nlastLogon: 116444735995000000\n"), 0);
    // 1970 begins at 116444736000000000, and the stored value is 5,000,000 intervals less, so -0.5
    // seconds. Rounded down that is second -1, 23:59:59; dropping the fraction would give 0 and
    // the first second of 1970.
    EXPECT_EQ(valueOf("IADsUser::LastLogin"), "Wed Dec 31 23:59:59 1969");
    // Removed again so that later tests do not meet this date.
    EXPECT_EQ(modify("delete: lastLogon\n"), 0);
}

TEST_F(QuenraExchange2000Test, ModifyUserFailuresShowInTheirLines)
{
    // A property without an attribute fails its write; the others are saved.
    Outcome outcome = act(kTestUser, "ModifyUser", { "IADsUser::NamePrefix", "IADs::Name" }, { "Dr", "ignored" });
    // One failed property makes the result 0 even though the save itself succeeds. IADs::Name is
    // passed too but leaves no line in the status.
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.status,
        (std::vector<std::string> {
            "Setting IADsUser::NamePrefix to Dr, status = Not implemented.", "Saving changes: Success" }));

    // An account can be unlocked, not locked.
    outcome = act(kTestUser, "ModifyUser", { "IADsUser::IsAccountLocked" }, { "1" });
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.status.front(),
        "Setting IADsUser::IsAccountLocked to 1, status = One or more input parameters are invalid.");
    // Clearing the lock is accepted, and "12x" is read up to its first character that is no digit,
    // which gives 12.
    outcome = act(kTestUser, "ModifyUser", { "IADsUser::IsAccountLocked", "IADsUser::MaxStorage" }, { "0", "12x" });
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(valueOf("IADsUser::IsAccountLocked"), "0");
    EXPECT_EQ(valueOf("IADsUser::MaxStorage"), "12");

    // A value the schema refuses (homeDirectory is IA5) fails the save, and
    // nothing is written.
    outcome = act(kTestUser, "ModifyUser", { "IADsUser::HomeDirectory", "IADsUser::Title" }, { "\xC3\xA9", "Changed" });
    EXPECT_EQ(outcome.result, 0);
    // Two lines for the properties and one for the save. The schema is only checked when the entry
    // is saved, so the refusal shows in the third line.
    ASSERT_EQ(outcome.status.size(), 3u);
    EXPECT_EQ(outcome.status[2].rfind("Saving changes: ", 0), 0u);
    EXPECT_NE(outcome.status[2], "Saving changes: Success");
    // The title was part of the same save, so the refused home directory kept it from being
    // written as well.
    EXPECT_EQ(valueOf("IADsUser::Title"), "Clerk");
}

TEST_F(QuenraExchange2000Test, ActionsWithoutTheirInterfaceOrArgumentsFail)
{
    struct Case {
        const char* path;
        const char* option;
        std::vector<std::string> fields;
        std::vector<std::string> values;
        std::vector<std::string> status;
    };
    // The option is matched without regard to case, and an unknown one fails without a status
    // line. The Staff entry can be bound but is no user, so it fails for its interface, while
    // "nowhere" already fails as a path.
    const Case cases[] = {
        { kTestUser, "createmailbox", {}, {}, { "Getting mailbox storage pointer: Interface not supported." } },
        { kTestUser, "DeleteMailbox", {}, {}, { "Getting mailbox storage pointer: Interface not supported." } },
        { kTestUser, "MailEnable", {}, {}, { "Getting mailbox recipient pointer: Interface not supported." } },
        { kTestUser, "Unknown", {}, {}, {} },
        { kTestUser, "ModifyUser", { "IADsUser::Title", "IADsUser::FirstName" }, { "Boss" },
            { "Number of fields and values not the same." } },
        { "LDAP://CN=Staff,ou=Groups,dc=example,dc=com", "ModifyUser", {}, {},
            { "Binding to ...................: LDAP://CN=Staff,ou=Groups,dc=example,dc=com",
                "        status ...............: Interface not supported." } },
        { "nowhere", "ModifyUser", {}, {},
            { "Binding to ...................: nowhere",
                "        status ...............: An invalid ADSI pathname was passed. Verify that the object exists "
                "on the directory server and check for typos in the path." } },
    };
    for (const Case& c : cases) {
        const Outcome outcome = act(c.path, c.option, c.fields, c.values);
        EXPECT_EQ(outcome.result, 0) << c.option;
        EXPECT_EQ(outcome.status, c.status) << c.option;
    }
    // The case with two fields and one value named "Boss" for the title: the counts are compared
    // before anything is written.
    EXPECT_EQ(valueOf("IADsUser::Title"), "Clerk");
}

TEST_F(QuenraExchange2000Test, ParanoidActionsShowTheSetUp)
{
    const Outcome outcome = act(kTestUser, "CreateMailbox", {}, {}, "1");
    EXPECT_EQ(outcome.result, 0);
    // With paranoid "1" the steps before the action are listed too, and so is the missing
    // recipient interface, where the same action without it reports the storage interface alone.
    EXPECT_EQ(outcome.status,
        (std::vector<std::string> { "Initializing MFC .............: Success",
            "Initializing COM .............: Success", std::string("Binding to ...................: ") + kTestUser,
            "        status ...............: Success", "Getting mailbox storage pointer: Interface not supported.",
            "Getting mailbox recipient pointer: Interface not supported." }));
}

// An action's field list of more pieces than memory can hold fails the
// action with that reason, where the allocation failure was thrown out of
// the export and ended the calling process.
TEST_F(QuenraExchange2000Test, AFieldListMemoryCannotHoldFailsTheAction)
{
    if (tw::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where an allocation fails";
    // 4 << 20 is 4,194,304 separators. With a std::string of 32 bytes, as in 64-bit libstdc++,
    // that many pieces need 128 MiB for the empty strings alone, well over the limit of 48 MiB set
    // below, although the list itself fits.
    const std::string fields(4 << 20, '\x01');
    const std::optional<bool> failed = tw::testsupport::RunsWithAddressSpaceLimit(48 << 20, [&] {
        char* status = nullptr;
        const int result
            = entry<Action>("Exchange2000Action")(kTestUser, "ModifyUser", "", "0", fields.c_str(), "", &status);
        // Besides the result, the reason must still reach the caller as a normal list that can be
        // released.
        return result == 0 && take(status) == std::vector<std::string> { "Out of memory" };
    });
    // Compared with an optional that holds true, so a run that gives no answer fails the test just
    // like a false one.
    EXPECT_EQ(failed, std::optional<bool>(true));
}

} // namespace quenra_exchange2000_test
