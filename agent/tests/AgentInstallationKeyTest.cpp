// The agent fetches its keys with an installation key: the real
// authorization server issues the key (-SI, answers piped to it), the real
// agent program uses it (-instkey), and a console client then proves the
// server's domain key to the agent.

#include "agent/AgentCommandLine.h"
#include "agent/AgentKeys.h"
#include "agent/InstallationKeyClient.h"
#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"
#include "authserver/tests/ServerProcess.h"

#include "common/security/EnhancedSecuritySettings.h"
#include "common/security/InstallationKey.h"
#include "common/security/MachineIdentity.h"
#include "common/security/SecurityKeyPaths.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

namespace tw::agent::testing {
namespace agent_installation_key_test {

using authserver::testing::ServerProcess;

// The internal key slot shared by these tests: -SK3 stores the maintenance key in it, -SI3 issues
// from it, and the agent ends up with the domain key under the same number.
constexpr unsigned kSlot = 3;
const std::string kMaintenanceKey = "maint three";
const std::string kNotValid = "The specified Installation Key is not valid.";

// -SI answers: no cloning; consoles, agents, proxies; unlimited uses; no expiry; confirmed.
const std::string kForAgents = "n\nn\ny\nn\nu\nn\ny\n";
const std::string kForConsoles = "n\ny\nn\nn\nu\nn\ny\n";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The key text a generation printed.
std::string generate(ServerProcess& server, const std::string& answers)
{
    // The output grows from run to run. SetUp generates two keys, so without this offset the
    // second search would find the first key's line again.
    const std::size_t before = server.Output().size();
    EXPECT_EQ(server.Run({ "-SI" + std::to_string(kSlot), kMaintenanceKey }, answers), 0);
    const std::string output = server.Output().substr(before);
    const std::string marker = "New installation key generated: ";
    const std::size_t at = output.find(marker);
    EXPECT_NE(at, std::string::npos) << output;
    // The key is the 34 characters right after the marker. Without the marker the result is empty,
    // and the failure is recorded without ending SetUp.
    return at == std::string::npos ? std::string() : output.substr(at + marker.size(), 34);
}

// What the server holds: its domain and the internal key of the slot, read
// from its private registry as the server reads them.
struct ServerDomain {
    std::uint32_t id = 0;
    std::string name;
    std::string key;
};

ServerDomain serverDomain(const ServerProcess& server)
{
    const registry::Registry machine(server.Folder().file("registry/machine"));
    security::MachineIdentitySources sources;
    sources.registry = machine;
    security::CMachineIdentity identity(sources);
    const security::CSecurityKeyStore store(identity, machine);
    ServerDomain domain;
    EXPECT_TRUE(security::LoadEnhancedSecuritySettings(store, domain.name, domain.id));
    bool valid = false;
    EXPECT_TRUE(store.GetKey(security::kInternalKeys, kSlot, domain.key, valid));
    EXPECT_TRUE(valid);
    return domain;
}

class AgentInstallationKeyTest : public ::testing::Test {
protected:
    // The order counts: generate() presents the maintenance key that -SK has just stored, and the
    // server starts once both installation keys exist. A failed ASSERT here ends SetUp, and
    // GoogleTest then skips the body of the test.
    void SetUp() override
    {
        ASSERT_EQ(server.Run({ "-SD", "Finance" }), 0) << server.Output();
        ASSERT_EQ(server.Run({ "-SK" + std::to_string(kSlot), kMaintenanceKey }), 0) << server.Output();
        agentKey = generate(server, kForAgents);
        consoleKey = generate(server, kForConsoles);
        ASSERT_TRUE(server.Start()) << server.Output();
        domain = serverDomain(server);
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(server.Port()); }

    // Runs -instkey; returns the exit code.
    int InstallKey(const std::string& address, const std::string& key, const std::string& input = {})
    {
        return agent.Run({ "-instkey", address, key }, input);
    }

    // GoogleTest builds a new fixture for each test, so no keys carry over between them. The
    // agent, declared after the server, is destroyed before it.
    ServerProcess server;
    AgentProcess agent;
    std::string agentKey;
    std::string consoleKey;
    ServerDomain domain;
};

TEST_F(AgentInstallationKeyTest, TheDomainKeyOfTheServerSecuresTheConsolesLink)
{
    // Typed in lower case on standard input, as an administrator might.
    std::string typed = agentKey;
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(InstallKey(Address(), "-", typed + "\n"), 0) << agent.Output();
    char installed[128];
    // The id is written as eight hex digits with leading zeros, so an id of 26 reads ID=0000001a.
    // With a five-digit port the text has 70 characters and fits the buffer; snprintf would cut a
    // longer one.
    std::snprintf(installed, sizeof installed, "Key %u of domain Finance (ID=%08x) installed from %s.\n", kSlot,
        domain.id, Address().c_str());
    EXPECT_TRUE(contains(agent.Output(), installed)) << agent.Output();
    EXPECT_FALSE(contains(agent.Output(), agentKey));
    EXPECT_FALSE(contains(agent.Output(), domain.key));

    std::string stored;
    bool valid = false;
    ASSERT_TRUE(agent.KeyStore().GetKey(AgentDomainKeys(domain.id), kSlot, stored, valid));
    EXPECT_TRUE(valid);
    EXPECT_EQ(stored, domain.key);
    EXPECT_EQ(LoadInstalledDomain(agent.KeyStore()), domain.id);
    EXPECT_FALSE(agent.KeyStore().HasValidKey(kAgentKeys)) << "the standard keys stay as they were";

    // No "domain" line in the configuration: the installed domain is the agent's.
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient console(agent.Port());
    SecureOptions options;
    options.domainId = domain.id;
    // The first key is one the agent does not hold, so a secured link shows that the domain key
    // was the one that matched.
    const SecureResult result = console.SecureLink({ "some other key", domain.key }, options);
    ASSERT_TRUE(result.secured) << result.error;
    EXPECT_TRUE(result.member);
    EXPECT_TRUE(result.useDomain);
    EXPECT_EQ(console.Mode(), 3u);
    console.Request(22);
    ASSERT_TRUE(console.Transact());
    EXPECT_EQ(console.Message().GetEncryption(), 3u) << "the agent answers in mode 3";
    EXPECT_FALSE(contains(agent.Log(), domain.key));
}

TEST_F(AgentInstallationKeyTest, KeysThatOpenNothingStoreNothing)
{
    // Well formed but made up here, so it gets past the format check and is refused as a key the
    // server does not know.
    const security::CInstallationKey unknown(
        security::CInstallationKey::Half { 1, 2, 3, 4, 5, 6, 7, 8 }, security::CInstallationKey::Half { 8, 7, 6, 5 });
    std::string mistyped = agentKey;
    // An A becomes B and any other character becomes A, so the text differs from the real key
    // whatever it starts with. One wrong character is enough for the format check to refuse it.
    mistyped[0] = mistyped[0] == 'A' ? 'B' : 'A';
    const std::string unreachable = "127.0.0.1:" + std::to_string(freeLoopbackPort());
    // Each message is matched as a part of the output. The last one stops after the colon because
    // the reason for the failed connection follows there.
    const struct {
        const char* name;
        std::string address;
        std::string key;
        std::string message;
    } cases[] = {
        { "a mistyped key", Address(), mistyped, "The given installation key is not in a valid format." },
        { "a key the server never issued", Address(), unknown.GetText(), kNotValid },
        { "a key for consoles only", Address(), consoleKey, kNotValid },
        { "a server that is not there", unreachable, agentKey, "Cannot connect to " + unreachable + ": " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps each case to its own output: two cases expect the same refusal, and without the
        // offset the first message could answer for the second.
        const std::size_t before = agent.Output().size();
        EXPECT_EQ(InstallKey(c.address, c.key), 1);
        const std::string output = agent.Output().substr(before);
        EXPECT_TRUE(
            contains(output, "No keys were installed from the Authorization Server at " + c.address + ": " + c.message))
            << output;
        EXPECT_FALSE(contains(output, c.key)) << "the key is never shown";
    }
    EXPECT_FALSE(agent.KeyStore().HasValidKey(AgentDomainKeys(domain.id)));
    EXPECT_FALSE(LoadInstalledDomain(agent.KeyStore()));

    // The refused uses spent nothing: the agent's key still works, the console's still serves a console.
    const std::size_t before = server.Output().size();
    ASSERT_EQ(server.Run({ "-SL" + std::to_string(kSlot), kMaintenanceKey }), 0);
    const std::string listing = server.Output().substr(before);
    // Matches the columns with their exact spacing, so a changed layout of the listing fails here
    // as well.
    EXPECT_TRUE(contains(listing, consoleKey + "      Consoles    Unlimited")) << listing;
    EXPECT_EQ(InstallKey(Address(), agentKey), 0) << agent.Output();
}

TEST(AgentInstallationKeyOptionTest, ServerAddressesAndUsage)
{
    // A missing port becomes 7250, and a bare IPv6 address gets its brackets: ::1 has colons but
    // no port and turns into [::1]:7250. Port 0, 65536 (one past the highest), an empty port,
    // trailing letters, a missing host and a missing colon after the bracket are refused.
    const struct {
        const char* text;
        std::optional<std::string> target;
    } addresses[] = {
        { "authsvr", "authsvr:7250" },
        { "127.0.0.1:7300", "127.0.0.1:7300" },
        { "[::1]:7300", "[::1]:7300" },
        { "[::1]", "[::1]:7250" },
        { "::1", "[::1]:7250" },
        { "authsvr:", std::nullopt },
        { "authsvr:0", std::nullopt },
        { "authsvr:65536", std::nullopt },
        { "authsvr:72x", std::nullopt },
        { ":7250", std::nullopt },
        { "[::1]7250", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& a : addresses) {
        const auto parsed = ParseServerAddress(a.text);
        EXPECT_EQ(parsed ? std::optional(parsed->Target()) : std::nullopt, a.target) << a.text;
    }

    // -InstKey is accepted like -instkey. Parsing leaves the dash as the key value; it does not
    // replace it with text from standard input.
    const AgentOptions options = ParseAgentCommandLine({ "-InstKey", "authsvr:7300", "-" });
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.action, AgentOptions::Action::InstallKey);
    EXPECT_EQ(options.server.Target(), "authsvr:7300");
    EXPECT_EQ(options.keyValue, "-");

    AgentProcess agent;
    // The key is missing here, the port is out of range in the next run, and the last run asks for
    // two actions at once.
    EXPECT_EQ(agent.Run({ "-instkey", "authsvr" }), 2);
    EXPECT_EQ(agent.Run({ "-instkey", "authsvr:0", "-" }), 2);
    EXPECT_TRUE(contains(agent.Output(), "The server authsvr:0 is not <host>[:<port>]")) << agent.Output();
    EXPECT_EQ(agent.Run({ "-instkey", "authsvr", "-", "-K1", "key" }), 2);
}

} // namespace agent_installation_key_test
} // namespace tw::agent::testing
