// The security handshake against the real agent program, from the console's
// side: a table of key, domain and mode set-ups, then a repeated handshake
// and requests before the handshake.

#include "agent/AgentKeys.h"
#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/ProtocolConstants.h"
#include "common/net/WireFormat.h"
#include "testing/FipsOnlyDefaults.h"
#include "testing/HostProcesses.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/resource.h>

namespace tw::agent::testing {
namespace agent_handshake_test {

using namespace net::agent;

constexpr std::uint32_t kDomain = 0x2A;

// A 22 round trip on a secured link: the request goes out in the client's
// mode and the reply comes back in the same mode.
void ExpectTypeRoundTrip(AgentTestClient& client)
{
    client.Request(opcode::kAgentType);
    ASSERT_TRUE(client.SendOnly());
    EXPECT_EQ(net::loadLe32(client.Message().GetImage().data() + net::kEncryptionOffset), client.Mode());
    ASSERT_TRUE(client.Receive());
    EXPECT_EQ(client.Message().GetOpcode(), opcode::kAgentType);
    EXPECT_EQ(client.Message().GetEncryption(), client.Mode());
    EXPECT_EQ(client.Message().Get(kType), 0x30008004u);
}

struct HandshakeCase {
    const char* name;
    std::vector<std::string> configLines;
    std::vector<std::string> agentKeys;
    std::vector<std::string> domainKeys;
    std::vector<std::string> consoleKeys;
    SecureOptions options;
    // Expected
    bool secured;
    std::string error;
    bool member;
    bool useDomain;
    std::uint32_t agentChoice;
    std::uint32_t mode;
};

class HandshakeTableTest : public ::testing::TestWithParam<HandshakeCase> { };

TEST_P(HandshakeTableTest, TheConsoleSeesWhatTheAgentProves)
{
    const HandshakeCase& c = GetParam();
    AgentProcess agent(c.configLines);
    for (std::size_t slot = 0; slot < c.agentKeys.size(); ++slot)
        ASSERT_TRUE(agent.SetKey(static_cast<unsigned>(slot), c.agentKeys[slot])) << agent.Output();
    for (std::size_t slot = 0; slot < c.domainKeys.size(); ++slot)
        ASSERT_TRUE(agent.KeyStore().SetKey(AgentDomainKeys(kDomain), static_cast<unsigned>(slot), c.domainKeys[slot]));
    ASSERT_TRUE(agent.Start()) << agent.Output();

    AgentTestClient client(agent.Port());
    const SecureResult result = client.SecureLink(c.consoleKeys, c.options);
    EXPECT_EQ(result.secured, c.secured);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.member, c.member);
    EXPECT_EQ(result.useDomain, c.useDomain);
    if (!c.secured) {
        if (c.error.starts_with("Sending")) {
            EXPECT_TRUE(client.PeerClosed()) << "the agent closes after refusing";
        }
        return;
    }
    EXPECT_EQ(result.agentChoice, c.agentChoice);
    EXPECT_EQ(client.Mode(), c.mode);
    ExpectTypeRoundTrip(client);
    ExpectTypeRoundTrip(client);
}

const std::vector<std::string> kAgentKeys = { "alpha", "beta" };

SecureOptions Mode2()
{
    SecureOptions options;
    options.mode3 = false;
    return options;
}

SecureOptions InDomain(std::uint32_t id)
{
    SecureOptions options;
    options.domainId = id;
    return options;
}

SecureOptions AnsweringWith(std::vector<std::string> keys)
{
    SecureOptions options;
    options.answerKeys = std::move(keys);
    return options;
}

INSTANTIATE_TEST_SUITE_P(Handshakes, HandshakeTableTest,
    ::testing::Values(HandshakeCase { "MatchingKeysMode3BothWays", {}, kAgentKeys, {}, { "gamma", "beta" }, {}, true,
                          "", false, false, 2, 3 },
        HandshakeCase { "ConsoleKeyMismatch", {}, kAgentKeys, {}, { "zeta" }, {}, false,
            "Console <-> Agent security key mismatch.", false, false, 0, 0 },
        HandshakeCase { "AgentFindsNoMatchAndCloses", {}, kAgentKeys, {}, { "beta" }, AnsweringWith({ "zeta" }), false,
            "Sending response: Agent <-> Console security key mismatch.", false, false, 0, 0 },
        HandshakeCase { "AgentWithoutKeys", {}, {}, {}, { "alpha" }, {}, false,
            "Sending challenge: No security keys defined.", false, false, 0, 0 },
        HandshakeCase {
            "CompatibilityMode", { "compatibility 1" }, kAgentKeys, {}, { "alpha" }, {}, true, "", false, false, 0, 2 },
        HandshakeCase { "ConsolePrefersMode2", {}, kAgentKeys, {}, { "alpha" }, Mode2(), true, "", false, false, 1, 2 },
        HandshakeCase { "DomainMemberWithDomainKeys", { "domain 0x2A" }, kAgentKeys, { "delta" }, { "delta" },
            InDomain(kDomain), true, "", true, true, 1, 3 },
        HandshakeCase { "DomainMemberWithStandardKeys", { "domain 42" }, kAgentKeys, {}, { "beta" }, InDomain(kDomain),
            true, "", true, false, 1, 3 },
        HandshakeCase { "DomainKeysNotHeldByTheConsole", { "domain 0x2A" }, kAgentKeys, { "delta" }, { "alpha" },
            InDomain(kDomain), false, "Console <-> Agent security key mismatch.", true, true, 0, 0 },
        HandshakeCase { "NotAMemberOfTheDomain", { "domain 0x2A" }, kAgentKeys, { "delta" }, { "alpha" }, InDomain(7),
            true, "", false, false, 1, 3 }),
    [](const ::testing::TestParamInfo<HandshakeCase>& info) { return info.param.name; });

class SecuredAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(agent.SetKey(0, "alpha"));
        ASSERT_TRUE(agent.SetKey(3, "beta"));
        ASSERT_TRUE(agent.Start()) << agent.Output();
    }

    AgentProcess agent;
};

TEST_F(SecuredAgentTest, ARepeatedHandshakeReplacesTheSessionStrings)
{
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    ExpectTypeRoundTrip(client);
    const SecureResult again = client.SecureLink({ "x", "beta" });
    ASSERT_TRUE(again.secured) << again.error;
    EXPECT_EQ(again.agentChoice, 2u);
    // Requests keyed with the new strings only parse when the agent took them too.
    ExpectTypeRoundTrip(client);
}

TEST_F(SecuredAgentTest, OnlyHandshakeRequestsComeBeforeTheHandshake)
{
    for (const std::uint32_t opcode : { std::uint32_t(opcode::kResults), std::uint32_t(opcode::kScript),
             std::uint32_t(opcode::kIdentity), std::uint32_t(opcode::kRelay), 2u }) {
        AgentTestClient client(agent.Port());
        client.Request(opcode::kAgentType);
        ASSERT_TRUE(client.Transact()) << "22 is answered before the handshake";
        client.Request(opcode);
        ASSERT_TRUE(client.SendOnly());
        EXPECT_TRUE(client.PeerClosed()) << "request " << opcode;
    }
    AgentTestClient client(agent.Port());
    EXPECT_TRUE(client.SecureLink({ "beta" }).secured) << "the agent still serves others";
}

// Resident memory of a process in KiB (VmRSS).
long ResidentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

TEST_F(SecuredAgentTest, HeadersAnnouncingLargeBodiesBeforeTheHandshakeCostNoMemory)
{
    const long before = ResidentKib(agent.Pid());
    ASSERT_GT(before, 0);
    std::vector<std::uint8_t> header(net::kHeaderSize);
    net::MessageHeader { net::kMaxMessageSize, 0, 0, opcode::kAgentType }.write(header.data());
    std::vector<std::unique_ptr<AgentTestClient>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<AgentTestClient>(agent.Port()));
        ASSERT_TRUE(clients.back()->SendBytes(header));
    }
    for (const auto& client : clients)
        EXPECT_TRUE(client->PeerClosed());
    EXPECT_LT(ResidentKib(agent.Pid()) - before, 10 * 1024);
    EXPECT_NE(agent.Log().find("Invalid message size 104857600"), std::string::npos) << agent.Log();
    AgentTestClient client(agent.Port());
    EXPECT_TRUE(client.SecureLink({ "alpha" }).secured) << "the agent still serves others";
}

// On a system whose OpenSSL offers no MD5 the agent can neither read its keys
// nor agree session strings: it refuses the link with that reason, logs it
// and goes on serving.
TEST(AgentHandshakeWithoutMd5, TheLinkIsRefusedAndTheAgentGoesOn)
{
    const testsupport::TempFolder openSslFolder("tw-fips-only");
    AgentProcess agent({}, { testsupport::FipsOnlyEnvironment(openSslFolder) });
    // Set from the test, where MD5 is offered.
    ASSERT_TRUE(agent.KeyStore().SetKey(tw::agent::kAgentKeys, 0, "alpha"));
    ASSERT_TRUE(agent.Start()) << agent.Output();
    for (int attempt = 0; attempt < 2; ++attempt) {
        AgentTestClient client(agent.Port());
        const SecureResult result = client.SecureLink({ "alpha" });
        EXPECT_FALSE(result.secured);
        EXPECT_NE(result.error.find("MD5 is not available on this system"), std::string::npos) << result.error;
        EXPECT_TRUE(client.PeerClosed());
    }
    EXPECT_NE(agent.Log().find("handshake refused: MD5 is not available"), std::string::npos) << agent.Log();
}

TEST_F(SecuredAgentTest, AResponseWithoutAChallengeIsRefused)
{
    AgentTestClient client(agent.Port());
    client.Request(opcode::kResponse).PutCount1(1);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Status(), 0u);
    EXPECT_EQ(client.Error(), "No challenge has been answered on this connection.");
    EXPECT_TRUE(client.PeerClosed());
}

// With no descriptor free the agent cannot open its key store: the
// challenge says so rather than that no keys are defined, and once
// descriptors are free again the same link succeeds.
TEST_F(SecuredAgentTest, AKeyStoreThatCannotBeReadIsNotTakenForOneWithoutKeys)
{
    AgentTestClient client(agent.Port());
    // A first round trip, so that the agent has taken the connection.
    client.Request(opcode::kAgentType);
    ASSERT_TRUE(client.Transact());
    rlimit previous {};
    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_NOFILE, nullptr, &previous), 0) << std::strerror(errno);
    const rlimit full { static_cast<rlim_t>(testsupport::lowestFreeDescriptor(agent.Pid())), previous.rlim_max };
    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_NOFILE, &full, nullptr), 0) << std::strerror(errno);
    const SecureResult refused = client.SecureLink({ "alpha" });
    EXPECT_FALSE(refused.secured);
    EXPECT_EQ(refused.error, "Sending challenge: The security keys could not be read.") << agent.Log();

    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_NOFILE, &previous, nullptr), 0) << std::strerror(errno);
    AgentTestClient again(agent.Port());
    const SecureResult secured = again.SecureLink({ "alpha" });
    EXPECT_TRUE(secured.secured) << secured.error << agent.Log();
}

// A client that connects and sends nothing, or stops in the middle of a
// message, is closed once the receive limit has passed, and the agent goes
// on serving others; a secured console may stay silent between requests.
class ReceiveLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(agent.SetKey(0, "alpha"));
        ASSERT_TRUE(agent.Start()) << agent.Output();
    }

    AgentProcess agent { { "receive_limit 2" } };
};

struct SilentCase {
    const char* name;
    std::vector<std::uint8_t> bytes; // sent before the client falls silent
};

std::vector<SilentCase> SilentCases()
{
    std::vector<std::uint8_t> header(net::kHeaderSize);
    net::MessageHeader { 64, 0, 0, opcode::kAgentType }.write(header.data());
    return {
        { "nothing", {} },
        { "half a header", std::vector<std::uint8_t>(header.begin(), header.begin() + 8) },
        { "a header without its body", header },
    };
}

TEST_F(ReceiveLimitTest, ASilentClientIsClosedAndTheAgentServesOthers)
{
    for (const SilentCase& c : SilentCases()) {
        SCOPED_TRACE(c.name);
        AgentTestClient silent(agent.Port());
        ASSERT_TRUE(silent.IsConnected());
        if (!c.bytes.empty()) {
            ASSERT_TRUE(silent.SendBytes(c.bytes));
        }
        EXPECT_TRUE(silent.PeerClosed());
    }
    EXPECT_NE(agent.Log().find("nothing received for 2 seconds: closed"), std::string::npos) << agent.Log();
    AgentTestClient client(agent.Port());
    EXPECT_TRUE(client.SecureLink({ "alpha" }).secured) << "the agent still serves others";
}

TEST_F(ReceiveLimitTest, ASecuredConsoleMayStaySilentBetweenRequests)
{
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ExpectTypeRoundTrip(client);
}

// A client that is never silent for long, yet never secures its link, is
// closed once the receive limit has passed from its first byte: one that
// sends its handshake's message a byte at a time, and one that asks for the
// agent's type again and again instead. A secured console's message, which
// may be a large file on a slow link, is bounded by its pauses only. Each
// step comes a quarter of a second after the last, far inside the limit.
struct DripCase {
    const char* name;
    bool secured;
    bool wholeRequests; // a 22 at each step, else one byte of a message
    int steps; // six times the limit, or 1.5 times it where the drip stays open (within the header)
    bool closed;
};

// One step each quarter second: true when the agent closes the connection
// before the steps are done.
bool ClosedWhileDripping(AgentTestClient& client, bool wholeRequests, int steps)
{
    std::vector<std::uint8_t> message(static_cast<std::size_t>(std::max<int>(steps, net::kHeaderSize)));
    // A message of 4096 bytes whose first bytes arrive, one a step.
    net::MessageHeader { 4096, 0, 0, opcode::kAgentType }.write(message.data());
    for (const std::uint8_t byte : std::span(message).first(static_cast<std::size_t>(steps))) {
        if (wholeRequests) {
            client.Request(opcode::kAgentType);
            if (!client.Transact())
                return true;
        } else if (!client.SendBytes({ byte })) {
            return true;
        }
        pollfd entry { client.Socket(), POLLIN, 0 };
        if (::poll(&entry, 1, 250) > 0 && (entry.revents & POLLIN) != 0)
            return client.PeerClosed();
    }
    return false;
}

TEST_F(ReceiveLimitTest, AClientThatDripsIsClosedOnceTheLimitHasPassedFromItsFirstByte)
{
    const DripCase cases[] = {
        { "a handshake message a byte at a time", false, false, 48, true },
        { "type requests instead of a handshake", false, true, 48, true },
        { "a secured request a byte at a time", true, false, 12, false },
    };
    for (const DripCase& c : cases) {
        SCOPED_TRACE(c.name);
        AgentTestClient client(agent.Port());
        ASSERT_TRUE(client.IsConnected());
        if (c.secured) {
            ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
        }
        EXPECT_EQ(ClosedWhileDripping(client, c.wholeRequests, c.steps), c.closed) << agent.Log();
    }
    EXPECT_NE(agent.Log().find("handshake not through within 2 seconds: closed"), std::string::npos) << agent.Log();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured) << "the agent still serves others";
    ExpectTypeRoundTrip(client);
}

} // namespace agent_handshake_test
} // namespace tw::agent::testing
