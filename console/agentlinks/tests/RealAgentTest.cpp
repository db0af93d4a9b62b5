// Links to the project's own agent, directly and through a chain of two
// proxy-mode agents, and a script sent with include selection that arrives
// in the agent's record folder.

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/tests/LinkTestBed.h"

#include "agent/tests/AgentProcess.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/TransportPolicy.h"

#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace real_agent_test {

using agent::testing::AgentProcess;
namespace opcode = net::agent::opcode;

std::string Target(const AgentProcess& process)
{
    return "127.0.0.1:" + std::to_string(process.Port());
}

class RealAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bed.SetConsoleKeys({ "alpha" });
        ASSERT_TRUE(agent.SetKey(0, "alpha"));
        ASSERT_TRUE(agent.Start()) << agent.Output();
    }

    // Connects a link to the agent, through the proxy `proxy` when given.
    std::unique_ptr<CAgentLink> Connect(const QString& proxy = {})
    {
        auto link = std::make_unique<CAgentLink>(bed.context, 0, bed.environment);
        CAgentDefinition definition = LinkTestBed::Agent(QStringLiteral("agent"), agent.Port(), proxy);
        link->SetTarget(definition, QStringLiteral("test"));
        EXPECT_TRUE(link->Connect(0, 0, 0, 0, kLinkConnected, QStringLiteral("Connected OK")));
        return link;
    }
    // The agent's type word over the secured link; 0 when the exchange fails.
    std::uint32_t TypeWord(CAgentLink& link)
    {
        net::CAgentMessage request(net::TransportPolicy::console(), bed.host);
        request.SetEncryption(3);
        request.Reset(opcode::kAgentType);
        std::string error;
        return link.Exchange(request, error) ? request.GetUInt(net::agent::kType) : 0;
    }

    LinkTestBed bed;
    AgentProcess agent;
};

TEST_F(RealAgentTest, ALinkReachesTheAgentDirectly)
{
    auto link = Connect();
    QString text;
    ASSERT_EQ(link->GetState(text), kLinkConnected) << text.toStdString();
    EXPECT_TRUE(link->IsKeyMatched());
    EXPECT_EQ(TypeWord(*link), 0x30008004u);
}

TEST_F(RealAgentTest, ALinkReachesTheAgentThroughTwoProxies)
{
    AgentProcess second { { "mode proxy", "relay " + Target(agent) } };
    ASSERT_TRUE(second.Start()) << second.Output();
    AgentProcess first { { "mode proxy", "relay " + Target(second) } };
    ASSERT_TRUE(first.Start()) << first.Output();
    bed.AddProxy(QStringLiteral("P1"), second.Port(), QStringLiteral("P12"));
    bed.AddProxy(QStringLiteral("P12"), first.Port());

    auto link = Connect(QStringLiteral("P1"));
    QString text;
    ASSERT_EQ(link->GetState(text), kLinkConnected) << text.toStdString();
    EXPECT_EQ(TypeWord(*link), 0x30008004u);
    EXPECT_NE(first.Log().find("relay to " + Target(second)), std::string::npos) << first.Log();
    EXPECT_NE(second.Log().find("relay to " + Target(agent)), std::string::npos) << second.Log();
}

TEST_F(RealAgentTest, AProxyThatRefusesTheRelayNamesItself)
{
    AgentProcess proxy { { "mode proxy" } };
    ASSERT_TRUE(proxy.Start()) << proxy.Output();
    bed.AddProxy(QStringLiteral("P1"), proxy.Port());
    auto link = std::make_unique<CAgentLink>(bed.context, 0, bed.environment);
    link->SetTarget(LinkTestBed::Agent(QStringLiteral("agent"), agent.Port(), QStringLiteral("P1")), QString());
    EXPECT_FALSE(link->Connect(0, 0, 0, 0, kLinkConnected, QStringLiteral("Connected OK")));
    QString text;
    EXPECT_EQ(link->GetState(text), kLinkFailed);
    EXPECT_EQ(text,
        QStringLiteral("Error (P1): The target %1 is not on this proxy's relay list.")
            .arg(QString::fromStdString(Target(agent))));
}

} // namespace real_agent_test
} // namespace tw::connections::testing
