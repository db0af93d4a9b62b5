// The console reaches an agent directly and through two proxy-mode agents;
// a proxy relays only to the targets on its list.

#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"
#include "agent/tests/ScriptRequestsClient.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "testing/Loopback.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

namespace tw::agent::testing {
namespace agent_proxy_test {

using namespace net::agent;

std::string Target(const AgentProcess& process)
{
    return "127.0.0.1:" + std::to_string(process.Port());
}

// The agent, and two proxies in front of it: first -> second -> agent.
class ProxyChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(agent.SetKey(0, "alpha"));
        ASSERT_TRUE(agent.Start()) << agent.Output();
        ASSERT_TRUE(second.Start()) << second.Output();
        ASSERT_TRUE(first.Start()) << first.Output();
    }

    // Secures the link, stores and runs a script with a reply larger than
    // any one read, and checks its output.
    static void ExpectAgentServes(AgentTestClient& client)
    {
        ASSERT_TRUE(client.SecureLink({ "alpha" }).secured);
        client.Request(opcode::kAgentType);
        ASSERT_TRUE(client.Transact());
        EXPECT_EQ(client.Message().Get(kType), 0x30008004u);
        const ScriptFileNames names = ScriptFileNames::Unix();
        PutScript(client, names, { "seq 1 20000" }, {}, false);
        ASSERT_TRUE(client.SendOnly());
        PutResultsRequest(client, names);
        ASSERT_TRUE(client.Transact());
        const auto& output = client.Message().Get(kScriptOutput);
        ASSERT_EQ(output.size(), 20000u);
        EXPECT_TRUE(client.Message().IsCompressed()) << "the type word accepts compression";
        EXPECT_EQ(output.back(), "20000");
    }

    AgentProcess agent;
    AgentProcess second { { "mode proxy", "relay " + Target(agent) } };
    AgentProcess first { { "mode proxy", "relay localhost:1", "relay " + Target(second) } };
};

TEST_F(ProxyChainTest, TheAgentIsReachedDirectly)
{
    AgentTestClient client(agent.Port());
    ExpectAgentServes(client);
}

TEST_F(ProxyChainTest, TheAgentIsReachedThroughTwoProxies)
{
    AgentTestClient client(first.Port());
    client.Request(opcode::kAgentType);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().Get(kType), 0x200u) << "a proxy server";
    std::string error;
    ASSERT_TRUE(client.Relay(Target(second), &error)) << error;
    ASSERT_TRUE(client.Relay(Target(agent), &error)) << error;
    ExpectAgentServes(client);
    EXPECT_NE(first.Log().find("relay to " + Target(second)
                  + " asked by TESTPC (tester), user tester, authorization server 127.0.0.1"),
        std::string::npos)
        << first.Log();
}

TEST_F(ProxyChainTest, ATargetOffTheListIsRefused)
{
    AgentTestClient client(first.Port());
    std::string error;
    EXPECT_FALSE(client.Relay(Target(agent), &error));
    EXPECT_EQ(error, "The target " + Target(agent) + " is not on this proxy's relay list.");
    // The connection stays with the proxy, which still relays to a listed target.
    EXPECT_TRUE(client.Relay(Target(second), &error)) << error;
}

TEST_F(ProxyChainTest, AListedTargetThatDoesNotAnswerIsReported)
{
    AgentTestClient client(first.Port());
    std::string error;
    EXPECT_FALSE(client.Relay("localhost:1", &error));
    EXPECT_EQ(error.rfind("Cannot connect to localhost:1: ", 0), 0u) << error;
}

// A target that takes the connection and then reads nothing: once the
// relay's buffers are full, a proxy told to stop still ends at once.
TEST(ProxyTest, ATargetThatStopsReadingKeepsNoProxyFromStopping)
{
    testsupport::ListeningSocket silent = testsupport::listenLoopback();
    ASSERT_TRUE(silent.socket.isValid());
    const std::string target = "127.0.0.1:" + std::to_string(silent.port);
    AgentProcess proxy { { "mode proxy", "relay " + target } };
    ASSERT_TRUE(proxy.Start()) << proxy.Output();
    AgentTestClient client(proxy.Port());
    std::string error;
    ASSERT_TRUE(client.Relay(target, &error)) << error;

    const std::vector<char> bytes(65536, 'x');
    std::size_t sent = 0;
    while (sent < (64u << 20)) {
        const ssize_t count = ::send(client.Socket(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        pollfd watch { client.Socket(), POLLOUT, 0 };
        if (::poll(&watch, 1, 2000) == 0)
            break;
    }
    EXPECT_EQ(proxy.Stop(), 0) << "the proxy had to be killed";
}

// The console names an IPv6 target without brackets ("::1:7251"); a relay
// list may hold either form.
TEST(ProxyTest, AnIpv6TargetIsListedWithOrWithoutBrackets)
{
    const testsupport::ListeningSocket target = testsupport::listenLoopbackV6();
    if (!target.socket.isValid())
        GTEST_SKIP() << "this machine has no ::1";
    const std::string port = std::to_string(target.port);
    const std::pair<std::string, std::string> cases[] = {
        { "[::1]:" + port, "::1:" + port },
        { "::1:" + port, "[::1]:" + port },
    };
    for (const auto& [listed, asked] : cases) {
        SCOPED_TRACE(listed + " asked as " + asked);
        AgentProcess proxy({ "mode proxy", "relay " + listed });
        ASSERT_TRUE(proxy.Start()) << proxy.Output();
        AgentTestClient client(proxy.Port());
        std::string error;
        EXPECT_TRUE(client.Relay(asked, &error)) << error;
    }
}

// One address written in two forms (an IPv4 address and its IPv4-mapped
// IPv6 form, an IPv6 address with its zeros written out or left off) is one
// target; another address is not.
TEST(ProxyTest, AnAddressIsListedInAnyOfItsForms)
{
    const testsupport::ListeningSocket v4 = testsupport::listenLoopback();
    const testsupport::ListeningSocket v6 = testsupport::listenLoopbackV6();
    ASSERT_TRUE(v4.socket.isValid());
    if (!v6.socket.isValid())
        GTEST_SKIP() << "this machine has no ::1";
    const std::string p4 = std::to_string(v4.port);
    const std::string p6 = std::to_string(v6.port);
    struct Case {
        std::string listed;
        std::string asked;
        bool relayed;
    };
    const Case cases[] = {
        { "127.0.0.1:" + p4, "::ffff:127.0.0.1:" + p4, true },
        { "[::FFFF:127.0.0.1]:" + p4, "127.0.0.1:" + p4, true },
        { "[::1]:" + p6, "0:0:0:0:0:0:0:1:" + p6, true },
        { "[0000::0001]:" + p6, "[::1]:" + p6, true },
        { "[::1]:" + p6, "::2:" + p6, false },
        { "127.0.0.1:" + p4, "127.0.0.2:" + p4, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed + " asked as " + c.asked);
        AgentProcess proxy({ "mode proxy", "relay " + c.listed });
        ASSERT_TRUE(proxy.Start()) << proxy.Output();
        AgentTestClient client(proxy.Port());
        std::string error;
        EXPECT_EQ(client.Relay(c.asked, &error), c.relayed) << error;
    }
}

TEST(ProxyTest, AListedPortPastTheLastOneIsNoTargetAndReachesNothingOnItsLowBits)
{
    AgentProcess target;
    ASSERT_TRUE(target.Start());
    const std::string listed = "127.0.0.1:" + std::to_string(target.Port() + 65536);
    AgentProcess proxy({ "mode proxy", "relay " + listed });
    ASSERT_TRUE(proxy.Start()) << proxy.Output();
    AgentTestClient client(proxy.Port());
    std::string error;
    EXPECT_FALSE(client.Relay(listed, &error));
    EXPECT_EQ(error, "The target " + listed + " is not \"host:port\"");
}

TEST(ProxyTest, AnEmptyRelayListRefusesEveryTarget)
{
    AgentProcess target;
    ASSERT_TRUE(target.Start());
    AgentProcess proxy({ "mode proxy" });
    ASSERT_TRUE(proxy.Start()) << proxy.Output();
    AgentTestClient client(proxy.Port());
    std::string error;
    EXPECT_FALSE(client.Relay(Target(target), &error));
    EXPECT_NE(error.find("is not on this proxy's relay list"), std::string::npos);
}

// Host names are compared as DNS compares them: ASCII letters without regard
// to case, every other byte exactly, so "MÜNCHEN" is not the listed "münchen".
TEST(ProxyTest, AHostNameIsListedWithItsAsciiLettersInAnyCase)
{
    AgentProcess proxy({ "mode proxy", "relay localhost:1", "relay m\u00fcnchen.invalid:1" });
    ASSERT_TRUE(proxy.Start()) << proxy.Output();
    const std::pair<std::string, bool> cases[] = {
        { "LOCALHOST:1", true },
        { "m\u00fcnchen.INVALID:1", true },
        { "M\u00dcNCHEN.invalid:1", false },
        { "M\u00dcNCHEN.INVALID:1", false },
    };
    for (const auto& [asked, listed] : cases) {
        SCOPED_TRACE(asked);
        AgentTestClient client(proxy.Port());
        std::string error;
        EXPECT_FALSE(client.Relay(asked, &error));
        const std::string refusal = "The target " + asked + " is not on this proxy's relay list.";
        if (listed)
            EXPECT_EQ(error.rfind("Cannot ", 0), 0u) << "tried, not refused: " << error;
        else
            EXPECT_EQ(error, refusal);
    }
}

} // namespace agent_proxy_test
} // namespace tw::agent::testing
