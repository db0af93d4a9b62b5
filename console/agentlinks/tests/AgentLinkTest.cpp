// Connecting a link to the fake agent: the handshake and its session
// strings, compatibility mode and its notice, key mismatch, the access
// check against the profile and the lines a refusal logs, proxy chains that
// cannot be resolved, a repeated handshake, the states a connect shows while
// it runs, and a link in the domain of the real authorization server.

#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/connections/AuthSvrClient.h"
#include "console/connections/DomainKeyInstall.h"
#include "console/core/LogEntry.h"
#include "console/core/tests/LogCapture.h"

#include "agent/fake/FakeAgent.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/TransportPolicy.h"
#include "common/security/DomainList.h"
#include "common/security/SecurityKeyPaths.h"
#include "testing/FipsOnlyDefaults.h"
#include "testing/SignalStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace tw::connections::testing {
namespace agent_link_test {

using agent::fake::FakeAgent;
using agent::fake::FakeAgentOptions;
namespace opcode = net::agent::opcode;

// Each test starts a scripted FakeAgent, points a CAgentLink at its port and checks the state,
// texts, keys and socket the link is left with. LinkTestBed holds what a link works from (key
// stores, environment, context, receivers), so a test changes the bed first and builds the link
// after that. Connect runs the whole connect on the calling thread and returns its result, while
// progress records and error reports are collected by the RecordKeeper and may arrive later. Tests
// therefore wait for a count of records before they look inside them.
class AgentLinkTest : public ::testing::Test {
protected:
    // The agent's key is put second, so a match must report index 1. A lookup that only tried the
    // first key, or an index left at 0, would show.
    void SetUp() override { bed.SetConsoleKeys({ "other key", "fake agent key" }); }

    std::unique_ptr<CAgentLink> NewLink(std::uint16_t port, const QString& proxy = {})
    {
        // The link is handed bed.environment here, so a test sets the domain or the profile in the
        // bed before it calls this. An empty proxy name means the agent is reached directly.
        auto link = std::make_unique<CAgentLink>(bed.context, 0, bed.environment);
        link->SetTarget(LinkTestBed::Agent(QStringLiteral("web1"), port, proxy), QStringLiteral("test"));
        return link;
    }
    bool Connect(CAgentLink& link)
    {
        // 7 and 42 are arbitrary but distinct: tests look for them as context and lparam in the
        // status records and error reports, which shows that the requester's values are passed
        // through and not swapped. The last two arguments are the state and text the link takes on
        // success.
        return link.Connect(keeper.id, 7, quint32(kErrorMessage), 42, kLinkConnected, QStringLiteral("Connected OK"));
    }
    // Asks the agent for its type word over the secured link.
    static bool AnswersOpcode22(CAgentLink& link, LinkTestBed& bed)
    {
        net::CAgentMessage request(net::TransportPolicy::console(), bed.host);
        request.SetEncryption(3);
        request.Reset(opcode::kAgentType);
        std::string error;
        // The opcode is read from the same object after the exchange has returned, so both the
        // exchange and the opcode it leaves there must be right.
        return link.Exchange(request, error) && request.GetOpcode() == opcode::kAgentType;
    }

    // The bed must stay declared before the keeper: members are built in this order, and the
    // keeper is initialised from bed.receivers. They are destroyed in reverse, so the keeper goes
    // while the receivers still exist.
    LinkTestBed bed;
    RecordKeeper keeper { bed.receivers };
};

TEST_F(AgentLinkTest, ALinkIsSecuredWithTheCommonKeyAndItsSessionStrings)
{
    FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    auto link = NewLink(agent.Port());
    ASSERT_TRUE(Connect(*link));
    QString text;
    EXPECT_EQ(link->GetState(text), kLinkConnected);
    EXPECT_EQ(text, QStringLiteral("Connected OK"));
    EXPECT_TRUE(link->IsKeyMatched());
    EXPECT_EQ(link->GetMatchedKeyIndex(), 1) << "the second console key is the agent's";
    EXPECT_EQ(link->GetAgentKeyIndex(), 1);
    EXPECT_TRUE(link->IsUnicodeAgent()) << "the fake UNIX agent's word has bit 28";
    EXPECT_TRUE(AnswersOpcode22(*link, bed)) << "mode 3 under the session strings";
    // The notice can be taken once per context. Getting it here shows that this connect did not
    // use it up.
    EXPECT_TRUE(bed.context.TakeCompatibilityNotice()) << "no compatibility mode";

    // Every record of the connect carries the requester's values and
    // state 0; the success text comes before the agent data and the
    // handshake.
    const QStringList expected { QStringLiteral("Initializing..."), QStringLiteral("Creating socket..."),
        QStringLiteral("Connecting..."), QStringLiteral("Connected OK"),
        QStringLiteral("Connected, getting agent data"), QStringLiteral("Sending challenge"),
        QStringLiteral("Sending response") };
    // The records can trail behind Connect's return. Waiting for all seven, and stopping the test
    // if they do not come, lets the loop below compare a complete list.
    ASSERT_TRUE(WaitUntil([&] { return keeper.statuses.size() == std::size_t(expected.size()); }));
    QStringList texts;
    for (const auto& status : keeper.statuses) {
        texts.append(status->text);
        // Even the record with the text "Connected OK" carries the connecting state. The connected
        // state is read from the link itself, through GetState.
        EXPECT_EQ(status->state, kLinkConnecting);
        EXPECT_EQ(status->context, 7u);
        EXPECT_EQ(status->lparam, 42u);
    }
    EXPECT_EQ(texts, expected);
}

// A repeated handshake replaces the session strings. One where OpenSSL
// offers no MD5 cannot read the console's keys: it fails with that reason
// instead of ending the console, and the link can be secured once MD5 is back.
TEST_F(AgentLinkTest, ARepeatedHandshakeReplacesTheSessionStrings)
{
    FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    auto link = NewLink(agent.Port());
    ASSERT_TRUE(Connect(*link));
    // -1 is neither of the codes expected below, 5 for the failure and 0 for success, so a call
    // that left the code untouched would be noticed.
    int code = -1;
    QString text;
    {
        // The restriction lasts as long as this object, so the inner block ends it before the
        // handshake is tried again.
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        EXPECT_FALSE(link->SecureLink(0, 0, 0, code, text));
    }
    EXPECT_EQ(code, 5);
    EXPECT_TRUE(text.startsWith(QStringLiteral("MD5 is not available on this system"))) << text.toStdString();
    // This runs on the same link without a new connect, so the failed attempt must have left the
    // socket open and the link usable.
    ASSERT_TRUE(link->SecureLink(0, 0, 0, code, text)) << text.toStdString();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, QStringLiteral("Link secured"));
    EXPECT_TRUE(AnswersOpcode22(*link, bed));
}

TEST_F(AgentLinkTest, ADomainMemberIsSecuredWithTheDomainKeys)
{
    constexpr std::uint32_t kDomain = 42;
    // The key goes into the key list of domain 42, under a subkey name built from the pattern and
    // the domain number, and not into the console's own list that SetUp filled.
    bed.SetConsoleKeys(
        { "domain key" }, security::CDomainList::FormatSubKey(security::kConsoleDomainKeysPattern, kDomain));
    bed.environment.hasDomain = true;
    bed.environment.domainId = kDomain;
    FakeAgentOptions options;
    options.domainId = kDomain;
    options.domainKeys = { "domain key" };
    FakeAgent agent(options);
    ASSERT_TRUE(agent.Start());
    auto link = NewLink(agent.Port());
    ASSERT_TRUE(Connect(*link));
    EXPECT_TRUE(link->IsKeyMatched());
    // The domain's list holds one key, so its index is 0. A match against SetUp's list would have
    // given 1, where the fake agent's own key stands.
    EXPECT_EQ(link->GetMatchedKeyIndex(), 0);
    EXPECT_TRUE(AnswersOpcode22(*link, bed));
    const std::vector<agent::fake::ReceivedRequest> received = agent.Received();
    // The size is asserted first because the next line reads the second request. The first one is
    // the request for the agent data.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[1].opcode, opcode::kDomain) << "membership opens the handshake, after the agent data";
}

// The console of a domain on the real authorization server: the domain key
// the server issued is installed in the console's key store, the console
// logs on in the domain, the server's domain reaches the link's environment
// from the logged-on client, and the
// link is secured with the domain key, not the console's own.
TEST_F(AgentLinkTest, ALinkInTheRealServersDomainIsSecuredWithTheInstalledDomainKey)
{
    constexpr std::uint32_t kDomain = 0x2A;
    AuthSvrTestBed server;
    const QString issued = server.IssueInstallationKey(kDomain, "Test Domain", 4, "domain key");
    ASSERT_FALSE(issued.isEmpty());
    ASSERT_TRUE(server.StartServer());
    std::unique_ptr<CAuthSvrClient> client = server.MakeClient();
    QString message;
    // The installation text joins host, port and issued key with colons. With port 5000 and key K
    // it ends in ":5000:K".
    ASSERT_TRUE(ApplyInstallationKey(
        *client, server.ConsoleKeys(), QStringLiteral("127.0.0.1:%1:%2").arg(server.Port(), issued), message))
        << message.toStdString();
    ASSERT_TRUE(server.LogOn(*client, QStringLiteral("tester")));
    ASSERT_TRUE(client->HasDomain());
    ASSERT_EQ(client->GetDomainId(), kDomain);

    LinkEnvironment environment = bed.environment;
    // Both values are taken from the logged-on client and not from the constant, so the link
    // depends on what the server really told the client.
    environment.hasDomain = client->HasDomain();
    environment.domainId = client->GetDomainId();
    // The fixture's context reads the bed's key store, so this test builds its own on the store
    // the key was installed in. The lambda captures the environment by reference: it must outlive
    // the context, and later changes to it are seen through the context too.
    ConnectionsContext context { { bed.host, server.ConsoleKeys(), bed.receivers, bed.icmpEcho, bed.resolver,
        [&] { return environment; }, QStringLiteral("Tarnwell") } };
    FakeAgentOptions options;
    // With a different ordinary key on the agent's side, the domain key is what the two have in
    // common.
    options.keys = { "not the console's" };
    options.domainId = kDomain;
    options.domainKeys = { "domain key" };
    FakeAgent agent(options);
    ASSERT_TRUE(agent.Start());
    CAgentLink link(context, 0, environment);
    link.SetTarget(LinkTestBed::Agent(QStringLiteral("web1"), agent.Port()), QStringLiteral("test"));
    ASSERT_TRUE(Connect(link));
    EXPECT_TRUE(link.IsKeyMatched());
    EXPECT_TRUE(AnswersOpcode22(link, bed));
    const std::vector<agent::fake::ReceivedRequest> received = agent.Received();
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[1].opcode, opcode::kDomain);

    // Outside the domain the same agent and keys do not match.
    environment.hasDomain = false;
    // A second link is needed because the first was built with the domain in its environment. The
    // agent and the installed keys stay as they were.
    CAgentLink outside(context, 0, environment);
    outside.SetTarget(LinkTestBed::Agent(QStringLiteral("web1"), agent.Port()), QStringLiteral("test"));
    EXPECT_FALSE(Connect(outside));
    QString text;
    outside.GetState(text);
    EXPECT_EQ(text, QStringLiteral("Console <-> Agent security key mismatch."));
}

// No common key is a mismatch; a key store that cannot be read says so
// instead (a mismatch would have the display stop reconnecting until the
// keys are changed). Either way the socket is closed.
TEST_F(AgentLinkTest, AFailedKeyCheckSaysWhyAndClosesTheSocket)
{
    const struct {
        std::function<void(LinkTestBed&)> prepare;
        QString text;
    } cases[] = {
        { [](LinkTestBed& keys) { keys.SetConsoleKeys({ "not the agent's" }); },
            QStringLiteral("Console <-> Agent security key mismatch.") },
        { [](LinkTestBed& keys) { keys.DamageConsoleKeys(); }, QStringLiteral("The security keys could not be read.") },
    };
    for (const auto& item : cases) {
        // The cases share one bed and run in order. The second damages a store that already holds
        // a foreign key, and the unreadable store must be reported, not the mismatch.
        item.prepare(bed);
        FakeAgent agent;
        ASSERT_TRUE(agent.Start());
        auto link = NewLink(agent.Port());
        EXPECT_FALSE(Connect(*link));
        QString text;
        EXPECT_EQ(link->GetState(text), kLinkFailed);
        EXPECT_EQ(text, item.text);
        EXPECT_EQ(link->GetSocket(), net::kInvalidSocket);
    }
}

TEST_F(AgentLinkTest, CompatibilityModeIsNoticedOncePerRunAndOnlyForUsersWhoDefineServers)
{
    FakeAgentOptions options;
    options.compatibility = true;
    FakeAgent agent(options);
    ASSERT_TRUE(agent.Start());

    // Privilege 3 marks the users who get the notice. The first link connects without it and must
    // leave the notice for the second.
    bed.environment.profile.SetPrivilege(3, false);
    auto first = NewLink(agent.Port());
    ASSERT_TRUE(Connect(*first));
    // In compatibility mode a connect succeeds although no key matched, so a connected link does
    // not imply a matched key.
    EXPECT_FALSE(first->IsKeyMatched());
    EXPECT_TRUE(AnswersOpcode22(*first, bed)) << "mode 3 falls back to mode 2";

    bed.environment.profile.SetPrivilege(3, true);
    auto second = NewLink(agent.Port());
    ASSERT_TRUE(Connect(*second));
    auto third = NewLink(agent.Port());
    ASSERT_TRUE(Connect(*third));
    EXPECT_FALSE(bed.context.TakeCompatibilityNotice()) << "the privileged user's first link took the notice";
}

TEST_F(AgentLinkTest, ProxyChainsThatCannotBeResolvedFailBeforeAnySocket)
{
    struct Case {
        QString proxy;
        QString error;
    };
    // P1 leads to P2 and P2 back to P1, so the walk meets P1 again and the error names it. P3
    // leads to P9, which is not defined: the error names P9, the proxy that is missing, and not
    // P3, where the chain began.
    bed.AddProxy(QStringLiteral("P1"), 1, QStringLiteral("P2"));
    bed.AddProxy(QStringLiteral("P2"), 1, QStringLiteral("P1"));
    bed.AddProxy(QStringLiteral("P3"), 1, QStringLiteral("P9"));
    const std::vector<Case> cases {
        { QStringLiteral("P1"), QStringLiteral("Loop found in proxy server configuration at P1.") },
        { QStringLiteral("P3"), QStringLiteral("Proxy server P9 not defined.") },
        { QStringLiteral("P9"), QStringLiteral("Proxy server P9 not defined.") },
    };
    for (const Case& test : cases) {
        // No fake agent is started, since the chain has to fail before anything is contacted.
        auto link = NewLink(1, test.proxy);
        EXPECT_FALSE(Connect(*link));
        QString text;
        EXPECT_EQ(link->GetState(text), kLinkFailed);
        EXPECT_EQ(text, test.error);
        EXPECT_EQ(link->GetSocket(), net::kInvalidSocket);
    }
}

TEST_F(AgentLinkTest, APortPastTheLastOneReachesNoAgentOnTheLowBitsOfIt)
{
    FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    CAgentDefinition definition = LinkTestBed::Agent(QStringLiteral("web1"), agent.Port());
    // Cut to 16 bits this is the agent's own port again: 5000 + 65536 = 70536, whose low 16 bits
    // are 5000. A link that narrowed the number without a range check would reach the running
    // agent and connect.
    definition.SetPort(QString::number(agent.Port() + 65536));
    CAgentLink link(bed.context, 0, bed.environment);
    link.SetTarget(definition, QStringLiteral("test"));
    EXPECT_FALSE(Connect(link));
    QString text;
    EXPECT_EQ(link.GetState(text), kLinkFailed);
    EXPECT_EQ(link.GetSocket(), net::kInvalidSocket);
}

TEST_F(AgentLinkTest, APortTextThatIsNotAWholeNumberIsRefusedBeforeAnyConnection)
{
    FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    const QString port = QString::number(agent.Port());
    // The first two begin with the agent's real port, so a parser that stopped at the first bad
    // character would connect. -1 would turn into 65535 if it were forced into 16 unsigned bits.
    for (const QString& text : { port + QStringLiteral("x"), port + QStringLiteral(".5"), QString(),
             QStringLiteral("0"), QStringLiteral("-1") }) {
        CAgentDefinition definition = LinkTestBed::Agent(QStringLiteral("web1"), agent.Port());
        definition.SetPort(text);
        CAgentLink link(bed.context, 0, bed.environment);
        link.SetTarget(definition, QStringLiteral("test"));
        EXPECT_FALSE(Connect(link)) << text.toStdString();
        QString state;
        EXPECT_EQ(link.GetState(state), kLinkFailed) << text.toStdString();
        // The message quotes the text as it was entered, so an empty port shows as a pair of
        // quotes with nothing between them.
        EXPECT_EQ(state.toStdString(),
            QStringLiteral("The port \"%1\" is not a number from 1 to 65535.").arg(text).toStdString());
        EXPECT_EQ(link.GetSocket(), net::kInvalidSocket);
    }
}

TEST_F(AgentLinkTest, TheAccessCheckFollowsTheProfileForTypeSubtypeAndProxyBits)
{
    struct Case {
        std::uint32_t typeWord;
        bool definitionIsProxy;
        std::vector<int> privileges; // granted, besides none
        bool allowed;
    };
    // 50 connects to Windows NT, 51 to VMS, 58 to Linux; proxy servers
    // need the definition's mark and no privilege.
    const std::vector<Case> cases {
        { agent::fake::kWordWindowsNt, false, { 50 }, true },
        { agent::fake::kWordWindowsNt, false, { 58 }, false },
        { agent::fake::kWordUnixLinux, false, { 58 }, true },
        { agent::fake::kWordUnixLinux, false, { 50, 51 }, false },
        { agent::fake::kWordVms, false, { 51 }, true },
        { agent::fake::kWordProxy, true, {}, true },
        { agent::fake::kWordProxy, false, { 50, 51, 58 }, false },
        { agent::fake::kWordWindowsNt, true, { 50 }, false },
    };
    for (const Case& test : cases) {
        FakeAgentOptions options;
        options.typeWord = test.typeWord;
        FakeAgent agent(options);
        ASSERT_TRUE(agent.Start());
        bed.environment.profile = access::CAccessProfile();
        // One '0' per privilege clears them all, so a case has exactly the privileges it lists and
        // nothing is carried over from the case before.
        bed.environment.profile.SetPrivilegeString(QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
        for (const int privilege : test.privileges)
            bed.environment.profile.SetPrivilege(privilege, true);
        auto link = NewLink(agent.Port());
        // NewLink has no parameter for the proxy mark, so the definition is taken back from the
        // link, marked and set as the target again before the connect.
        CAgentDefinition definition = link->GetAgentDefinition();
        definition.SetProxyServer(test.definitionIsProxy);
        link->SetTarget(definition, QStringLiteral("test"));
        // The keeper collects reports across all cases, so a refusal is recognised by one report
        // more than before this connect.
        const std::size_t errorsBefore = keeper.errors.size();
        EXPECT_EQ(Connect(*link), test.allowed);
        if (test.allowed)
            continue;
        QString refusal;
        EXPECT_EQ(link->GetState(refusal), kLinkFailed);
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_EQ(link->GetSocket(), net::kInvalidSocket);
        ASSERT_TRUE(WaitUntil([&] { return keeper.errors.size() == errorsBefore + 1; }));
        const CCommsErrorReport& report = *keeper.errors.back();
        EXPECT_EQ(report.title, refusal);
        EXPECT_EQ(report.context, 7u);
        EXPECT_EQ(report.lparam, 42u);
        ASSERT_EQ(report.lines.size(), 9);
        EXPECT_EQ(report.lines[1], QStringLiteral("Target agent .......: web1"));
        EXPECT_EQ(report.lines[6], QStringLiteral("Action .............: Connect::connect()"));
        EXPECT_EQ(report.lines[7], QStringLiteral("Location ...........: Access checks"));
        EXPECT_EQ(report.lines[8], QStringLiteral("Error description ..: %1 (see profile)").arg(refusal));
    }
}

TEST_F(AgentLinkTest, ARefusedLinkLogsItsLinesUnderTheRefusalInTheErrorsList)
{
    // The capture has to exist before the connect, or the refusal would be logged without being
    // seen.
    tw::test::LogCapture log;
    FakeAgent agent; // a Linux agent
    ASSERT_TRUE(agent.Start());
    bed.AllowWindowsNtOnly();
    auto link = NewLink(agent.Port());
    ASSERT_FALSE(Connect(*link));
    QString refusal;
    ASSERT_EQ(link->GetState(refusal), kLinkFailed);
    // An empty list means that the refusal was not found in the log with its lines.
    const QStringList lines = RefusalLogged(log, agent.Port(), refusal);
    ASSERT_FALSE(lines.isEmpty());
    // The error report the window gets carries the same lines.
    ASSERT_TRUE(WaitUntil([&] { return keeper.errors.size() == 1; }));
    EXPECT_EQ(keeper.errors[0]->lines, lines);
}

TEST_F(AgentLinkTest, AnAgentStallingInTheHandshakeNeverShowsConnectedOrFailed)
{
    FakeAgent agent;
    agent::fake::FakeRule stall;
    stall.opcode = opcode::kChallenge;
    // The agent takes the challenge but never answers it, which holds the connect in the middle of
    // the handshake with its socket open.
    stall.action = agent::fake::FakeAction::Silence;
    agent.AddRule(stall);
    ASSERT_TRUE(agent.Start());
    auto link = NewLink(agent.Port());
    std::atomic<bool> finished { false };
    // Connect blocks until the handshake ends, so it runs on a thread of its own while this one
    // watches the state.
    std::thread connecting([&] {
        Connect(*link);
        finished = true;
    });
    ASSERT_TRUE(agent.WaitForReceived(2)); // 22 and 24
    // Twenty looks 10 ms apart watch the stalled link for about 200 ms, and the loop ends early if
    // the connect returns.
    for (int look = 0; look < 20 && !finished; ++look) {
        const int state = link->GetStateOnly();
        EXPECT_NE(state, kLinkConnected);
        EXPECT_NE(state, kLinkFailed);
        // Lets records sent from the connecting thread reach the keeper, so that the check after
        // the loop has them to look at.
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    for (const auto& status : keeper.statuses)
        EXPECT_EQ(status->state, kLinkConnecting);
    link->CloseSocket(); // ends the exchange's wait at once
    // The final state is read only after the join, when Connect has dealt with the closed socket
    // and set the failure.
    connecting.join();
    EXPECT_EQ(link->GetStateOnly(), kLinkFailed);
}

TEST_F(AgentLinkTest, ClosingALinkTwiceIsHarmless)
{
    FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    auto link = NewLink(agent.Port());
    ASSERT_TRUE(Connect(*link));
    EXPECT_TRUE(link->CloseSocket());
    // With no socket left to close, the call still reports success.
    EXPECT_TRUE(link->CloseSocket());
    EXPECT_EQ(link->GetSocket(), net::kInvalidSocket);
    EXPECT_EQ(link->GetStateOnly(), kLinkConnected) << "closing does not change the state";
}

// A signal that interrupts a receive loop's wait (a child of the console
// that ends, a host's interval timer) is no time-out: the wait goes on and
// sees the agent's reply that comes after it.
TEST_F(AgentLinkTest, AnInterruptedWaitGoesOnUntilTheAgentAnswers)
{
    FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    auto link = NewLink(agent.Port());
    ASSERT_TRUE(Connect(*link));
    // A signal every 10 ms against a request sent after 300 ms means that the wait is interrupted
    // some thirty times before there is anything to read.
    const testsupport::SignalStream stream(std::chrono::milliseconds(10));
    ASSERT_TRUE(stream.isRunning());
    std::thread asking([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        net::CAgentMessage request(net::TransportPolicy::console(), bed.host);
        request.SetEncryption(3);
        request.Reset(opcode::kAgentType);
        // Only Send is used here. The reply is left on the socket for the waiting thread to notice
        // and read.
        EXPECT_TRUE(link->Send(request));
    });
    // The 20 seconds are far more than the 300 ms delay, so a time-out result would mean that an
    // interruption was taken for one.
    const CAgentLink::WaitResult result = link->WaitReadable(20000, -1);
    asking.join();
    EXPECT_EQ(result, CAgentLink::WaitResult::Readable);
    // Without a delivered signal the wait was never put to the test, and a readable result would
    // prove nothing.
    EXPECT_GT(stream.delivered(), 0u);
    net::CAgentMessage reply(net::TransportPolicy::console(), bed.host);
    ASSERT_TRUE(link->ReceiveMessage(reply));
    EXPECT_EQ(reply.GetOpcode(), opcode::kAgentType);
}

} // namespace agent_link_test
} // namespace tw::connections::testing
