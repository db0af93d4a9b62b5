// The key-maintenance options of the server's command line, run as the real
// program with answers piped to its standard input.

#include "authserver/tests/ServerFixture.h"
#include "testing/FipsOnlyDefaults.h"
#include "testing/TempFolder.h"

#include <filesystem>

namespace tw::authserver::testing {
namespace enhanced_security_test {

// Stands for the whole usage text: finding it in the output shows that the program answered an
// option with its help.
const std::string kUsageFirstLine = "A   - Append to same logfile for each session.";
const std::string kNotCloned = "Enhanced security keys have NOT been cloned.\n";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// How often `part` appears in `text`.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The key text printed by a generation, or "".
std::string generatedKey(const std::string& output)
{
    const std::string marker = "New installation key generated: ";
    // Output gathers over the runs of a server, so the search from the end picks the latest key. A
    // key is seven groups of four characters with six dashes, 28 + 6 = 34. Less text after the
    // marker gives a shorter result, which is why callers check the size.
    const std::size_t at = output.rfind(marker);
    return at == std::string::npos ? std::string() : output.substr(at + marker.size(), 34);
}

// One run of the program. The input defaults to empty, so a step that answers no question can be
// written with its arguments alone.
struct Step {
    std::vector<std::string> arguments;
    std::string input = {};
};

// One row of the table below. The setup steps bring a new server into the wanted state and must
// each end with 0; the exit code and the expected texts apply to the final run alone.
struct Case {
    const char* name;
    std::vector<Step> setup;
    Step run;
    int exitCode;
    std::vector<std::string> shown; // parts of the output
    // Parts that must be missing, such as a question that should not have been asked or the usage
    // text after an accepted option.
    std::vector<std::string> notShown;
};

TEST(EnhancedSecurityTest, MaintenanceOptions)
{
    // Shared setup steps. The second gives slot 3 a maintenance key, which the rows for that slot
    // then have to name correctly to get past the mismatch message.
    const Step setDomain { { "-SD", "Finance" }, {} };
    const Step setKey3 { { "-SK3", "Maint Three" }, {} };
    // A port that, cut to 16 bits, would be one nothing listens on.
    const std::string pastLast = std::to_string(freeLoopbackPort() + 65536);
    // Exit codes tell the outcomes apart: 1 comes with the usage text, 2 with a message about the
    // failed operation, and 0 also covers runs that change nothing, such as a declined domain
    // change or an unknown key to withdraw. In the row for a port past 65535, a free port of 40000
    // would become 105536, which cut to 16 bits is 40000 again; the expected message shows that
    // the number is refused as typed rather than shortened and tried.
    const std::vector<Case> cases = {
        { "standard key slot out of range", {}, { { "-K12", "text" } }, 0, {}, { kUsageFirstLine } },
        { "standard key removal out of range", {}, { { "-R12" } }, 1, { kUsageFirstLine }, {} },
        { "unknown option", {}, { { "-SX", "value" } }, 1, { kUsageFirstLine }, {} },
        { "domain key slot out of range", {}, { { "-SK12", "key" } }, 0, {}, { kUsageFirstLine } },
        { "domain key removal out of range", {}, { { "-SR12" } }, 1, { kUsageFirstLine }, {} },
        { "domain key removal", { setKey3 }, { { "-SRA" } }, 0, {}, { kUsageFirstLine } },
        { "wrong maintenance key", { setKey3 }, { { "-SS3", "other" } }, 2, { "Security key mismatch.\n" },
            { "New installation key" } },
        { "maintenance key in another case", { setKey3 }, { { "-SS3", "MAINT three" } }, 0,
            { "New installation key generated: " }, {} },
        { "maintenance key removed", { setKey3, { { "-SR3" } } }, { { "-SL3", "Maint Three" } }, 2,
            { "Security key mismatch.\n" }, {} },
        { "empty listing", { setKey3 }, { { "-SL3", "maint three" } }, 0,
            { "Defined installation keys for key 3: (* denotes expired entries)\n\n"
              "Installation Key                      Components    Uses Left    Valid Until\n"
                + std::string(76, '-') + "\n" },
            {} },
        { "withdraw an unknown key", {}, { { "-SW", "AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA" } }, 0,
            { "The specified installation key was not found.\n" }, {} },
        { "domain set without Enhanced Security", {}, { { "-SD", "Finance" } }, 0, {}, { "Are you SURE" } },
        { "same domain again", { setDomain }, { { "-SD", "Finance" } }, 0,
            { "    Domain name ...: Finance\n", "No changes have been made.\n" }, { "Are you SURE" } },
        { "domain change declined", { setDomain }, { { "-SD", "Sales" }, "n\n" }, 0,
            { "PERMANENTLY", "Are you SURE you want to change the domain name? [No] " }, {} },
        { "default domain again", { { { "-SD", "0" } } }, { { "-SD", "0" } }, 0,
            { "Default Quenra Domain", "No changes have been made.\n" }, {} },
        { "clone value without a colon", {}, { { "-SC", "nocolon" } }, 2,
            { "You must specify an installation key as:\n    auth-svr:key        or\n    auth-svr:port:key\n",
                kNotCloned },
            { kUsageFirstLine } },
        { "clone from nowhere", {},
            { { "-SC", "127.0.0.1:" + std::to_string(freeLoopbackPort()) + ":AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA" } }, 2,
            { "Cannot connect to Authorization Server '127.0.0.1': Connection refused.", kNotCloned }, {} },
        { "clone from a port past 65535", {},
            { { "-SC", "127.0.0.1:" + pastLast + ":AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA" } }, 2,
            { "Cannot connect to Authorization Server '127.0.0.1': The port \"" + pastLast
                    + "\" is not a number from 1 to 65535.",
                kNotCloned },
            {} },
        { "clone from port 0", {}, { { "-SC", "127.0.0.1:0:AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA" } }, 2,
            { "Cannot connect to Authorization Server '127.0.0.1': The port \"0\" is not a number from 1 to 65535.",
                kNotCloned },
            {} },
        { "clone from a port that is no number", {}, { { "-SC", "127.0.0.1:80x:AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA" } },
            2,
            { "Cannot connect to Authorization Server '127.0.0.1': The port \"80x\" is not a number from 1 to 65535.",
                kNotCloned },
            {} },
        { "clone with an unknown modifier", {},
            { { "-SC", "127.0.0.1:1:AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA/MIGRATE/x" } }, 2,
            { "Cannot connect to Authorization Server" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row keeps the keys and domain of one row from reaching the next.
        ServerProcess server;
        // A failed setup step ends the whole test, later rows included, because the result of the
        // run would mean nothing. The checks after it only record a failure and go on.
        for (const Step& step : c.setup)
            ASSERT_EQ(server.Run(step.arguments, step.input), 0) << server.Output();
        // The output so far includes the setup steps. Cutting it off here keeps a text they
        // printed from satisfying or breaking a check on the final run.
        const std::size_t before = server.Output().size();
        EXPECT_EQ(server.Run(c.run.arguments, c.run.input), c.exitCode);
        const std::string output = server.Output().substr(before);
        for (const std::string& part : c.shown)
            EXPECT_TRUE(contains(output, part)) << part << "\n--- output:\n" << output;
        for (const std::string& part : c.notShown)
            EXPECT_FALSE(contains(output, part)) << part << "\n--- output:\n" << output;
    }
}

// On a system whose OpenSSL offers no MD5 no key can be sealed for the
// store or read from it: a maintenance option ends with that reason.
TEST(EnhancedSecurityTest, MaintenanceWithoutMd5EndsWithTheReason)
{
    ServerProcess server;
    // This key is stored before the environment changes, which shows that the same option works
    // while MD5 is available.
    ASSERT_EQ(server.Run({ "-K0", "alpha key" }), 0);
    const testsupport::TempFolder openSslFolder("tw-fips-only");
    server.AddEnvironment({ testsupport::FipsOnlyEnvironment(openSslFolder) });
    // Both kinds of key are tried, a standard key and a maintenance key for a domain slot, since
    // both have to be sealed before they are stored.
    for (const std::vector<std::string>& option :
        std::vector<std::vector<std::string>> { { "-K0", "beta key" }, { "-SK3", "Maint Three" } }) {
        const std::size_t before = server.Output().size();
        EXPECT_EQ(server.Run(option), 2) << option[0] << server.Output();
        EXPECT_TRUE(contains(server.Output().substr(before), "MD5 is not available on this system"))
            << option[0] << server.Output().substr(before);
    }
}

TEST(EnhancedSecurityTest, InteractiveKeyGeneration)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SK0", "maint" }), 0);

    // Consoles only, 3 uses, then "no" to the summary, then agents too and unlimited uses.
    const std::string answers = "n\ny\nn\nn\n3\n\nn\n"
                                "\n\ny\n\nu\nn\ny\n";
    // The first pass answers no to cloning, yes to consoles, no to the other two component
    // questions, 3 uses, an empty expiry and no to the summary. That leads back to the first
    // question. In the second pass empty lines take the value offered in brackets, so only agents,
    // the unlimited use count, the expiry and the final yes are typed.
    ASSERT_EQ(server.Run({ "-SI0", "maint" }, answers), 0);
    std::string output = server.Output();
    EXPECT_TRUE(contains(output, "DRKA Installation Key Generation\n================================\n"));
    EXPECT_TRUE(contains(output,
        "   Valid components .........: Management Consoles\n"
        "   Maximum number of uses ...: 3\n"));
    // The 3 in brackets is the answer of the rejected first pass, offered again as the default.
    EXPECT_TRUE(contains(output, "Allow key to be used how many times (U = unlimited)? [3] "));
    EXPECT_TRUE(contains(output,
        "   Valid components .........: Management Consoles and Agents\n"
        "   Maximum number of uses ...: Unlimited\n"
        "   Expires ..................: No expiry\n"));
    // Only the confirmed second pass generates a key, so the output holds just this one.
    const std::string first = generatedKey(output);
    ASSERT_EQ(first.size(), 34u) << output;

    // A key for no component at all is refused, then a cloning key is made.
    const std::size_t mark = server.Output().size();
    // Four times no leaves no component and brings the first question back; the following yes asks
    // for a cloning key and the last one confirms it.
    ASSERT_EQ(server.Run({ "-SI0", "maint" }, "n\nn\nn\nn\ny\ny\n"), 0);
    output = server.Output().substr(mark);
    EXPECT_TRUE(contains(output, "The key must be allowed for at least one kind of component."));
    EXPECT_TRUE(contains(output,
        "   Valid components .........: Authorization Server\n"
        "   Maximum number of uses ...: 1\n"));
    // A cloning key is fixed at one use, so the question about the number of uses must not appear.
    EXPECT_FALSE(contains(output, "how many times"));
    const std::string cloning = generatedKey(output);
    ASSERT_EQ(cloning.size(), 34u) << output;

    // Quitting, or an input that ends, generates nothing.
    for (const std::string& input : { std::string("n\nq\n"), std::string("n\n") }) {
        // Both inputs end with code 0, so the cancel message and the missing key are what tell
        // them from a successful generation. The cut also hides the two keys made earlier, which
        // generatedKey would otherwise find.
        const std::size_t before = server.Output().size();
        ASSERT_EQ(server.Run({ "-SI0", "maint" }, input), 0);
        output = server.Output().substr(before);
        EXPECT_TRUE(contains(output, "\nKey generation cancelled by user.\n")) << output;
        EXPECT_EQ(generatedKey(output), "");
    }

    const std::size_t before = server.Output().size();
    // The maintenance key was set in small letters; capitals must open the list as well.
    ASSERT_EQ(server.Run({ "-SL0", "MAINT" }), 0);
    output = server.Output().substr(before);
    // The four blanks after the key include the place where a spent key has its asterisk, so this
    // also shows that the key is still usable.
    EXPECT_TRUE(contains(output, first + "    Con.,Agent    Unlimited      No expiry\n")) << output;
    // The line is compared only as far as the use count, which leaves the expiry of the cloning
    // key open.
    EXPECT_TRUE(contains(output, cloning + "       AuthSvr            1    ")) << output;

    // The files are private to the server's account.
    const auto permissions = std::filesystem::status(server.ProgramFolder() + "/InstKey0.dat").permissions();
    // The mask keeps the read, write and execute bits of owner, group and others, so the
    // comparison demands exactly 0600 and not merely that the owner has access.
    EXPECT_EQ(permissions & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Withdrawing, in any letter case, removes the key from its file.
    std::string lower = first;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t withdrawn = server.Output().size();
    ASSERT_EQ(server.Run({ "-SW", lower }), 0);
    EXPECT_TRUE(contains(server.Output().substr(withdrawn), "The specified installation key has been withdrawn.\n"));
    ASSERT_EQ(server.Run({ "-SL0", "maint" }), 0);
    // The cut starts before the withdrawal, so neither its output nor the new list may contain the
    // key followed by a blank, the form a list line has.
    EXPECT_FALSE(contains(server.Output().substr(withdrawn), first + " "));
}

TEST(EnhancedSecurityTest, ExpiryDatesHaveATwoDigitDay)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SK0", "maint" }), 0);
    // Consoles only, 3 uses, until 6 May 2031, correct.
    ASSERT_EQ(server.Run({ "-SI0", "maint" }, "n\ny\nn\nn\n3\n2031-05-06\ny\n"), 0);
    std::string output = server.Output();
    // The day is padded with a zero, "06", not with a blank as the C library's ctime would write
    // it.
    EXPECT_TRUE(contains(output, "   Expires ..................: Tue May 06 00:00:00 2031\n")) << output;
    const std::string key = generatedKey(output);
    ASSERT_EQ(key.size(), 34u) << output;

    const std::size_t before = server.Output().size();
    ASSERT_EQ(server.Run({ "-SL0", "maint" }), 0);
    output = server.Output().substr(before);
    // The key and the end of its line are looked for separately, so the component column between
    // them is not part of this check.
    EXPECT_TRUE(contains(output, key)) << output;
    EXPECT_TRUE(contains(output, "            3    May 06 2031\n")) << output;
}

// Answers that are asked again before one is taken.
struct AskedAgainCase {
    const char* name;
    std::string answers;
    // Text that appears once each time the question is put, so counting it counts the attempts.
    std::string question;
    // The refused answers plus the one taken: three bad dates and a good one make 4, five bad use
    // counts and a good one make 6.
    std::size_t asked;
    std::string shown;
    // What the output would hold if a bad answer were taken after conversion instead of being
    // refused.
    std::string notShown;
    std::string listed; // the key's line of the list after the key
};

TEST(EnhancedSecurityTest, AnswersThatAreNoValueAreAskedAgain)
{
    // The forbidden texts match typical conversion slips. A date routine that rolls over turns 29
    // February 2031 into "Mar 01". Reading only the leading digits turns "1O" into 1, and
    // 4294967297 cut to 32 bits is also 1, so a summary with one use would give either away.
    const AskedAgainCase cases[] = {
        // Consoles only, 3 uses; the 29th of February of a common year, the
        // 31st of April and the 30th of February are asked again, the 29th
        // of February of a leap year is taken.
        { "expiry on a day the month lacks", "n\ny\nn\nn\n3\n2031-02-29\n2031-04-31\n02/30/2032\n2032-02-29\ny\n",
            "Allow key to be until", 4, "   Expires ..................: Sun Feb 29 00:00:00 2032\n", "Mar 01",
            "      Consoles            3    Feb 29 2032\n" },
        // Consoles only; "1O" (a letter O), "12abc", "5 uses", "0" and a
        // number past 32 bits are asked again, " 10 " is taken; no expiry.
        { "use count that is not a whole number", "n\ny\nn\nn\n1O\n12abc\n5 uses\n0\n4294967297\n 10 \nn\ny\n",
            "how many times", 6, "   Maximum number of uses ...: 10\n", "Maximum number of uses ...: 1\n",
            "      Consoles           10      No expiry\n" },
    };
    for (const AskedAgainCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServerProcess server;
        ASSERT_EQ(server.Run({ "-SK0", "maint" }), 0);
        ASSERT_EQ(server.Run({ "-SI0", "maint" }, c.answers), 0);
        const std::string output = server.Output();
        // The count covers the whole output. A bad answer that was accepted would lower it, and a
        // good one that was refused would raise it.
        EXPECT_EQ(occurrences(output, c.question), c.asked) << output;
        EXPECT_TRUE(contains(output, c.shown)) << output;
        EXPECT_FALSE(contains(output, c.notShown)) << output;
        const std::string key = generatedKey(output);
        ASSERT_EQ(key.size(), 34u) << output;
        const std::size_t before = server.Output().size();
        ASSERT_EQ(server.Run({ "-SL0", "maint" }), 0);
        EXPECT_TRUE(contains(server.Output().substr(before), key + c.listed)) << server.Output().substr(before);
    }
}

TEST(EnhancedSecurityTest, ChangingAnEnabledDomainAsksFirst)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SD", "Finance" }), 0);
    // "maybe" is neither yes nor no, so the question comes a second time and the "y" answers that
    // one.
    ASSERT_EQ(server.Run({ "-SD", "Sales" }, "maybe\ny\n"), 0);
    const std::string output = server.Output();
    // Two question marks in the output of both runs mean that the change asked twice and that
    // setting the first domain asked nothing. Any new message with a question mark would change
    // this count.
    EXPECT_EQ(std::count(output.begin(), output.end(), '?'), 2) << output;
    const std::size_t before = server.Output().size();
    // Naming the domain already in force changes nothing but prints its name, which makes it a way
    // to read the stored value.
    ASSERT_EQ(server.Run({ "-SD", "Sales" }), 0);
    EXPECT_TRUE(contains(server.Output().substr(before), "    Domain name ...: Sales\n"));
}

// The folder of the registry key whose path ends in `tail` ("enhanced security/internal").
std::filesystem::path registryKeyFolder(const ServerProcess& server, const std::string& tail)
{
    // The slash before the tail makes the match start at a whole folder name. The result is empty
    // when no folder matches, while a missing root folder makes the iterator throw.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(server.Folder().file("registry/machine")))
        if (entry.is_directory() && entry.path().string().ends_with("/" + tail))
            return entry.path();
    return {};
}

TEST(EnhancedSecurityTest, ADomainKeyWhoseInternalKeyCannotBeStoredLeavesTheSlotAsItWas)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SK3", "first" }), 0);
    const std::filesystem::path internal = registryKeyFolder(server, "enhanced security/internal");
    // With an empty path the record below would be the relative path ".key", and the renaming
    // would act on the working directory, so the test has to stop here.
    ASSERT_FALSE(internal.empty());
    // A folder where the internal key's record file belongs: the key cannot be written.
    const std::filesystem::path record = internal / ".key";
    // The real record is moved aside rather than deleted, because the last part of the test needs
    // it back.
    std::filesystem::rename(record, internal / "record.kept");
    std::filesystem::create_directory(record);

    // Slot 3 replaces its keys; slot 5 had none.
    for (const std::vector<std::string>& option :
        { std::vector<std::string> { "-SK3", "second" }, std::vector<std::string> { "-SK5", "fifth" } }) {
        const std::size_t before = server.Output().size();
        // The failed write is reported with code 1 and the usage text, not with the code 2 used
        // for a key mismatch.
        EXPECT_EQ(server.Run(option), 1) << option.front();
        EXPECT_TRUE(contains(server.Output().substr(before), kUsageFirstLine));
    }

    // The folder has to go first, since a file cannot be renamed onto a folder. This remove works
    // only on an empty folder, so it also relies on the refused runs having left nothing inside.
    std::filesystem::remove(record);
    std::filesystem::rename(internal / "record.kept", record);
    // The refused change left the maintenance key that was in force.
    const std::size_t listed = server.Output().size();
    ASSERT_EQ(server.Run({ "-SL3", "first" }), 0);
    EXPECT_TRUE(contains(server.Output().substr(listed), "Defined installation keys for key 3"))
        << server.Output().substr(listed);
    for (const std::vector<std::string>& option :
        { std::vector<std::string> { "-SL3", "second" }, std::vector<std::string> { "-SL5", "fifth" } }) {
        const std::size_t refused = server.Output().size();
        // Neither refused key may open its slot: slot 3 still answers to "first", and slot 5 must
        // not have kept half of a change.
        ASSERT_EQ(server.Run(option), 2) << option.front();
        EXPECT_TRUE(contains(server.Output().substr(refused), "Security key mismatch.\n")) << option.front();
    }
}

TEST(EnhancedSecurityTest, KeysCanBeReadFromStandardInput)
{
    ServerProcess server;
    // A single dash in place of the key makes the program read the key from its standard input,
    // which keeps it off the command line.
    ASSERT_EQ(server.Run({ "-K0", "-" }, "alpha key\n"), 0);
    ASSERT_TRUE(server.Start()) << server.Output();
    AuthTestClient client(server.Port());
    std::string error;
    EXPECT_TRUE(client.SecureLink({ "alpha key" }, false, &error)) << error;
    // The output covers the storing run and the running server; the key text must appear in
    // neither.
    EXPECT_FALSE(contains(server.Output(), "alpha key"));
}

// A key handed in from a file saved by an editor on another system: a UTF-8
// byte-order mark is no part of the key, and a file saved as UTF-16 is
// refused with the key in force kept.
TEST(EnhancedSecurityTest, AKeyFileWithAByteOrderMarkStoresTheKeyAlone)
{
    ServerProcess server;
    // Proves through a real handshake which key is stored. The server keeps running afterwards, so
    // the test stops it before it runs the next option.
    const auto linksWithAlphaKey = [&server] {
        if (!server.Start())
            return false;
        AuthTestClient client(server.Port());
        std::string error;
        return client.SecureLink({ "alpha key" }, false, &error);
    };
    // The literal is split because a hex escape takes in every hex digit that follows: joined, the
    // "a" of "alpha" would become part of the last escape. The carriage return must be dropped
    // from the key like the mark.
    ASSERT_EQ(server.Run({ "-K0", "-" },
                  "\xEF\xBB\xBF"
                  "alpha key\r\n"),
        0);
    EXPECT_TRUE(linksWithAlphaKey()) << server.Output();
    server.Stop();

    const std::size_t before = server.Output().size();
    // The length is given because the text contains zero bytes: two for the mark and two for each
    // of six characters make 14. Without it the string would end after the "b".
    const std::string utf16("\xFF\xFE"
                            "b\0e\0t\0a\0\r\0\n\0",
        14);
    EXPECT_EQ(server.Run({ "-K0", "-" }, utf16), 2);
    // The comparison is with the complete output, so nothing else may be printed besides the
    // reason.
    EXPECT_EQ(server.Output().substr(before), "The standard input is UTF-16 text; save it as UTF-8.\n");
    EXPECT_TRUE(linksWithAlphaKey()) << "the key in force stays";
}

// A key read from an input that ends before a line (a cron job's /dev/null,
// a closed standard input, an exhausted pipe) is no answer: the key in force
// stays, where storing it would leave the slot with an empty key.
TEST(EnhancedSecurityTest, AnInputThatEndsBeforeAKeyLeavesTheKeyInForce)
{
    // An empty list leaves descriptor 0 open on an input without any data; { 0 } starts the
    // program with its standard input closed. Both must end in the same way.
    for (const std::vector<int>& closed : std::vector<std::vector<int>> { {}, { 0 } }) {
        ServerProcess server;
        ASSERT_EQ(server.Run({ "-K0", "alpha key" }), 0);
        ASSERT_EQ(server.Run({ "-SK3", "Maint Three" }), 0);
        // Set only after both keys are stored, so that there is something in force to lose.
        server.CloseAtStart(closed);
        for (const char* option : { "-K0", "-SK3" }) {
            const std::size_t before = server.Output().size();
            EXPECT_EQ(server.Run({ option, "-" }), 2) << option << " closed " << closed.size();
            EXPECT_EQ(server.Output().substr(before), "No key was read from the standard input.\n") << option;
        }
        // The later runs and the server itself must start with their standard input open again.
        server.CloseAtStart({});
        const std::size_t listed = server.Output().size();
        // The slot's maintenance key is checked by listing with it, and the standard key further
        // down by a handshake, as each kind is used in a different way.
        ASSERT_EQ(server.Run({ "-SL3", "Maint Three" }), 0);
        EXPECT_TRUE(contains(server.Output().substr(listed), "Defined installation keys for key 3"))
            << server.Output().substr(listed);
        ASSERT_TRUE(server.Start()) << server.Output();
        AuthTestClient client(server.Port());
        std::string error;
        EXPECT_TRUE(client.SecureLink({ "alpha key" }, false, &error)) << error;
    }
}

} // namespace enhanced_security_test
} // namespace tw::authserver::testing
