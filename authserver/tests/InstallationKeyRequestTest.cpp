// Installation keys used with opcode 20, and cloning one server's Enhanced
// Security into another, between real server processes on loopback.

#include "authserver/tests/ServerFixture.h"

#include "common/security/InstallationKey.h"
#include "common/security/SealedKey.h"

#include <filesystem>

namespace tw::authserver::testing {
namespace installation_key_request_test {

namespace authsvr = tw::net::authsvr;

constexpr std::uint32_t kConsole = 1;
constexpr std::uint32_t kAgent = 2;
constexpr std::uint32_t kNonce = 0x5EED1234;
const std::string kNotValid = "The specified Installation Key is not valid.";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Runs the option and returns what it printed.
std::string run(
    ServerProcess& server, const std::vector<std::string>& arguments, const std::string& input = {}, int exitCode = 0)
{
    const std::size_t before = server.Output().size();
    EXPECT_EQ(server.Run(arguments, input), exitCode) << arguments.front();
    return server.Output().substr(before);
}

std::string generate(ServerProcess& server, const std::vector<std::string>& arguments, const std::string& input = {})
{
    const std::string output = run(server, arguments, input);
    const std::string marker = "New installation key generated: ";
    const std::size_t at = output.find(marker);
    EXPECT_NE(at, std::string::npos) << output;
    return at == std::string::npos ? std::string() : output.substr(at + marker.size(), 34);
}

// Enhanced Security for domain "Finance" with maintenance key "m<slot>" in
// the slot; returns a new single-use key of the slot.
std::string prepareSlot(ServerProcess& server, int slot)
{
    const std::string number = std::to_string(slot);
    EXPECT_EQ(server.Run({ "-SD", "Finance" }), 0);
    EXPECT_EQ(server.Run({ "-SK" + number, "m" + number }), 0);
    return generate(server, { "-SS" + number, "m" + number });
}

struct KeyUse {
    std::uint32_t status = 0;
    std::string text;
    std::string domainKey;
    std::uint32_t slot = 0;
    std::uint32_t domainId = 0;
    std::string domainName;
};

// `idBytes` of the key's ID are sent, the byte at `changedByte` (when one of
// them) turned over.
KeyUse useKey(std::uint16_t port, const std::string& keyText, std::uint32_t component, std::uint32_t nonce = kNonce,
    std::size_t idBytes = 8, std::size_t changedByte = 8)
{
    const security::CInstallationKey key(keyText);
    AuthTestClient client(port);
    net::CAuthSvrMessage& request = client.Request(authsvr::kUseInstallationKey);
    request.Put(authsvr::installation_key::kComponent, component);
    if (nonce != 0)
        request.Put(authsvr::installation_key::kNonce, nonce);
    std::vector<std::uint8_t> id(key.KeyId().begin(), key.KeyId().begin() + static_cast<std::ptrdiff_t>(idBytes));
    if (changedByte < id.size())
        id[changedByte] ^= 0xFF;
    request.Put(authsvr::installation_key::kKeyId, id.data(), id.size());
    KeyUse use;
    if (!client.Transact())
        return use;
    use.status = client.Status();
    use.text = client.Text();
    use.slot = client.Message().Get(authsvr::installation_key::kKeyNumber);
    use.domainId = client.Message().Get(authsvr::installation_key::kDomainId);
    use.domainName = client.Message().Get(authsvr::installation_key::kDomainName);
    if (use.status == 1) {
        const auto opened = security::UnsealKeyText(
            client.Message().Get(authsvr::installation_key::kSealedKey), true, nonce, key.CipherHalf());
        EXPECT_TRUE(opened) << opened.status().message();
        if (opened)
            use.domainKey = *opened;
    }
    return use;
}

TEST(InstallationKeyRequestTest, KeysNeedEnhancedSecurityAndANonce)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SK0", "m" }), 0);
    const std::string key = generate(server, { "-SS0", "m" });
    ASSERT_TRUE(server.Start()) << server.Output();
    EXPECT_EQ(useKey(server.Port(), key, kConsole).text,
        "This Authorization Server is not configured with Installation Key support.");
    server.Stop();

    ASSERT_EQ(server.Run({ "-SD", "Finance" }), 0);
    ASSERT_TRUE(server.Start()) << server.Output();
    EXPECT_EQ(useKey(server.Port(), key, kAgent, 0).text,
        "Security error - please ensure the Agent being installed is the latest version.");
    EXPECT_EQ(useKey(server.Port(), key, kConsole, kNonce, 3).text, kNotValid);
    EXPECT_EQ(useKey(server.Port(), key, kConsole).status, 1u);
}

TEST(InstallationKeyRequestTest, ASingleUseKeyDeliversTheDomainKeyOnce)
{
    ServerProcess server;
    const std::string key = prepareSlot(server, 2);
    ASSERT_TRUE(server.Start()) << server.Output();

    const KeyUse first = useKey(server.Port(), key, kConsole);
    ASSERT_EQ(first.status, 1u) << first.text;
    EXPECT_EQ(first.slot, 2u);
    EXPECT_EQ(first.domainName, "Finance");
    EXPECT_NE(first.domainId, 0u);
    ASSERT_EQ(first.domainKey.size(), 30u);
    for (char c : first.domainKey)
        EXPECT_GE(static_cast<unsigned char>(c), 32);

    const KeyUse second = useKey(server.Port(), key, kConsole);
    EXPECT_EQ(second.status, 0u);
    EXPECT_EQ(second.text, kNotValid);
    EXPECT_TRUE(contains(run(server, { "-SL2", "m2" }), key + " *  Con.,Agent         None      No expiry"));
}

// Only the whole ID names a key: one differing in its first or last byte is
// not valid and spends nothing of the key.
TEST(InstallationKeyRequestTest, AnIdDifferingInOneByteIsNotValid)
{
    ServerProcess server;
    const std::string key = prepareSlot(server, 1);
    ASSERT_TRUE(server.Start()) << server.Output();
    for (const std::size_t changed : { 0u, 7u })
        EXPECT_EQ(useKey(server.Port(), key, kConsole, kNonce, 8, changed).text, kNotValid) << changed;
    EXPECT_EQ(useKey(server.Port(), key, kConsole).status, 1u);
}

TEST(InstallationKeyRequestTest, AKeyForOtherComponentsIsNotSpent)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SD", "Finance" }), 0);
    ASSERT_EQ(server.Run({ "-SK4", "m4" }), 0);
    // Consoles only, two uses, no expiry.
    const std::string key = generate(server, { "-SI4", "m4" }, "n\ny\nn\nn\n2\nn\ny\n");
    ASSERT_TRUE(server.Start()) << server.Output();
    EXPECT_EQ(useKey(server.Port(), key, kAgent).text, kNotValid);
    EXPECT_EQ(useKey(server.Port(), key, kConsole).status, 1u);
    EXPECT_TRUE(contains(run(server, { "-SL4", "m4" }), key + "      Consoles            1"));
}

TEST(InstallationKeyRequestTest, AUseThatCannotBeRecordedIsRefused)
{
    ServerProcess server;
    const std::string key = prepareSlot(server, 1);
    ASSERT_TRUE(server.Start()) << server.Output();
    // A folder where the slot's lock file belongs makes the file impossible to update.
    const std::string lock = server.ProgramFolder() + "/InstKey1.lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    const KeyUse refused = useKey(server.Port(), key, kConsole);
    EXPECT_EQ(refused.status, 0u);
    EXPECT_EQ(refused.text, "The installation key cannot be used now: its use could not be recorded.");
    std::filesystem::remove(lock);
    EXPECT_EQ(useKey(server.Port(), key, kConsole).status, 1u);
}

TEST(InstallationKeyRequestTest, WithdrawFindsKeysOfEverySlot)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SK0", "m0" }), 0);
    ASSERT_EQ(server.Run({ "-SK9", "m9" }), 0);
    const std::string first = generate(server, { "-SS0", "m0" });
    const std::string last = generate(server, { "-SS9", "m9" });
    for (const std::string& key : { last, first })
        EXPECT_TRUE(contains(run(server, { "-SW", key }), "The specified installation key has been withdrawn.\n"));
    EXPECT_TRUE(contains(run(server, { "-SW", first }), "The specified installation key was not found.\n"));
    // Withdrawing a slot's last key leaves no empty file behind.
    EXPECT_FALSE(std::filesystem::exists(server.ProgramFolder() + "/InstKey0.dat"));
    EXPECT_FALSE(std::filesystem::exists(server.ProgramFolder() + "/InstKey9.dat"));
}

// A key file that cannot be updated ends the option with the failure code,
// so a script does not take the missing key change for done.
TEST(InstallationKeyRequestTest, AKeyChangeThatCannotBeSavedEndsAsAFailure)
{
    ServerProcess server;
    const std::string key = prepareSlot(server, 1);
    // A folder where the slot's lock file belongs makes the file impossible to update.
    const std::string lock = server.ProgramFolder() + "/InstKey1.lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    EXPECT_TRUE(contains(run(server, { "-SS1", "m1" }, {}, 2), "Could not generate a new installation key."));
    EXPECT_TRUE(contains(run(server, { "-SW", key }, {}, 2), "Could not withdraw the installation key."));
    EXPECT_TRUE(contains(run(server, { "-SL1", "m1" }), key));
}

// A key record as the server writes it: id, cipher half, components, uses, expiry.
std::string keyRecord(std::string_view halves, std::uint32_t components)
{
    std::string record(halves.substr(0, 16));
    for (const std::uint32_t value : { components, 0xFFFFFFFFu, 0u })
        for (int shift = 0; shift < 32; shift += 8)
            record += static_cast<char>((value >> shift) & 0xFF);
    return record;
}

std::string keyTextOf(std::string_view halves)
{
    security::CInstallationKey::Half id {};
    security::CInstallationKey::Half cipher {};
    std::copy_n(halves.begin(), 8, id.begin());
    std::copy_n(halves.begin() + 8, 8, cipher.begin());
    return security::CInstallationKey(id, cipher).GetText();
}

TEST(InstallationKeyRequestTest, KeyFilesNotShapedAsWrittenAreIgnoredAndLogged)
{
    ServerProcess server;
    ASSERT_EQ(server.Run({ "-SK1", "m1" }), 0);
    const std::string validKey = prepareSlot(server, 2);
    ASSERT_TRUE(server.Start()) << server.Output();

    // The first bytes of a database file read as a record with these halves.
    const std::string halves("SQLite format 3\0", 16);
    const std::string planted = keyRecord(halves, kConsole | kAgent);
    std::string page = planted;
    page.resize(4096, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    const std::vector<Case> cases = {
        { "a record as written", planted, true },
        { "a byte too many", planted + '\0', false },
        { "a database page", page, false },
        { "unknown components", keyRecord(halves, 0x01010010), false },
    };
    const std::string file = server.ProgramFolder() + "/InstKey1.dat";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        server.Folder().write("program/InstKey1.dat", test.bytes);
        const std::size_t before = server.Output().size();
        const KeyUse use = useKey(server.Port(), keyTextOf(halves), kAgent);
        EXPECT_EQ(use.status, test.accepted ? 1u : 0u) << use.text;
        EXPECT_EQ(use.domainKey.empty(), !test.accepted);
        EXPECT_EQ(contains(server.Output().substr(before), file + " is not a key file; it is ignored."), !test.accepted)
            << server.Output().substr(before);
        EXPECT_EQ(std::filesystem::file_size(file), test.bytes.size());
    }
    // The ignored file does not hide the keys of the slots after it.
    EXPECT_EQ(useKey(server.Port(), validKey, kConsole).status, 1u);
    // The listing says so rather than show an empty slot.
    EXPECT_TRUE(contains(
        run(server, { "-SL1", "m1" }), "The installation key file of key 1 cannot be read or is not a key file."));
}

TEST(InstallationKeyRequestTest, AKeyFileThatCannotBeReadIsAnError)
{
    ServerProcess server;
    const std::string key = prepareSlot(server, 1);
    const std::string file = server.ProgramFolder() + "/InstKey1.dat";
    // A folder opens but cannot be read.
    std::filesystem::rename(file, file + ".kept");
    std::filesystem::create_directory(file);
    ASSERT_TRUE(server.Start()) << server.Output();
    const KeyUse refused = useKey(server.Port(), key, kConsole);
    EXPECT_EQ(refused.status, 0u);
    EXPECT_EQ(refused.text, "The installation key cannot be used now: its use could not be recorded.");
    EXPECT_TRUE(contains(server.Output(), "Installation key file " + file + " cannot be read.")) << server.Output();
}

TEST(InstallationKeyRequestTest, CloningCopiesTheDomainAndItsKeys)
{
    ServerProcess source;
    ASSERT_EQ(source.Run({ "-SD", "Finance" }), 0);
    ASSERT_EQ(source.Run({ "-SK0", "m0" }), 0);
    ASSERT_EQ(source.Run({ "-SK3", "m3" }), 0);
    const std::string cloningKey = generate(source, { "-SI0", "m0" }, "y\ny\n");
    const std::string otherKey = generate(source, { "-SI0", "m0" }, "y\ny\n");
    const std::string consoleKey = generate(source, { "-SS0", "m0" });
    ASSERT_TRUE(source.Start()) << source.Output();
    const std::string address = "127.0.0.1:" + std::to_string(source.Port()) + ":";

    ServerProcess target;
    ASSERT_EQ(target.Run({ "-SK5", "old" }), 0);
    // A console key does not clone, a bad modifier is named, and a server
    // that predates the nonce is not what this one is.
    std::string output = run(target, { "-SC", address + consoleKey }, {}, 2);
    EXPECT_TRUE(contains(output, kNotValid + "\nEnhanced security keys have NOT been cloned.\n")) << output;
    output = run(target, { "-SC", address + otherKey + "/MIGRATE/x" }, {}, 2);
    EXPECT_TRUE(contains(output, "Unknown modifier /X on installation key.\n")) << output;
    output = run(target, { "-SC", address + otherKey + "/migrate" }, {}, 2);
    EXPECT_TRUE(contains(output,
        "Security error - please ensure the Authorization Server being installed is the "
        "latest version."))
        << output;

    output = run(target, { "-SC", " " + address + cloningKey + " " });
    const KeyUse sourceUse = useKey(source.Port(), consoleKey, kConsole);
    ASSERT_EQ(sourceUse.status, 1u) << sourceUse.text;
    char expected[96];
    std::snprintf(expected, sizeof expected, "2 key(s) installed for domain Finance (ID=%08x).\n", sourceUse.domainId);
    EXPECT_TRUE(contains(output, std::string(expected) + "Enhanced security keys have been cloned successfully.\n"))
        << output;

    // The cloning key was single-use.
    output = run(target, { "-SC", address + cloningKey }, {}, 2);
    EXPECT_TRUE(contains(output, kNotValid)) << output;

    // The target holds the source's maintenance keys (they authorise its
    // options), no longer its own slot 5, and the source's internal keys.
    EXPECT_FALSE(contains(run(target, { "-SL3", "m3" }), "Security key mismatch."));
    EXPECT_TRUE(contains(run(target, { "-SL5", "old" }, {}, 2), "Security key mismatch."));
    const std::string targetKey = generate(target, { "-SS0", "m0" });
    ASSERT_TRUE(target.Start()) << target.Output();
    const KeyUse targetUse = useKey(target.Port(), targetKey, kConsole);
    ASSERT_EQ(targetUse.status, 1u) << targetUse.text;
    EXPECT_EQ(targetUse.domainKey, sourceUse.domainKey);
    EXPECT_EQ(targetUse.domainId, sourceUse.domainId);
    EXPECT_EQ(targetUse.domainName, "Finance");
}

} // namespace installation_key_request_test
} // namespace tw::authserver::testing
