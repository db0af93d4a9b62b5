// A display's refresh against the fake agent: a pair per agent, the type
// request before the first script, the script once per connection, the
// results with the loop counter (asked once, however often the type was),
// the replies in the rows, replies of an earlier refresh shown but not
// counted, replies of replaced connections and forged indexes dropped, and a
// display without agent scripts that refreshes without connections.

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/CommsStatus.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/core/tests/LogCapture.h"
#include "console/display/RefreshSerial.h"
#include "console/display/ui/tests/DisplayRefreshFixture.h"
#include "console/messages/ReceiverRegistry.h"

#include "agent/fake/FakeAgent.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace tw::display {
namespace display_refresh_test {

using agent::fake::FakeAgent;
using agent::fake::FakeAgentOptions;
using agent::fake::ReceivedRequest;
namespace field = net::agent;
namespace opcode = net::agent::opcode;

// The slots of a recorded request's unsigned fields.
constexpr std::size_t kCount1Slot = 3;

class DisplayRefreshTest : public test::DisplayRefreshFixture {
protected:
    void SetUp() override
    {
        DisplayRefreshFixture::SetUp();
        FakeAgentOptions options;
        options.keys = { Key() };
        m_agent = std::make_unique<FakeAgent>(options);
        ASSERT_TRUE(m_agent->Start());
    }

    // Answers the results requests of the loops up to `lastLoop` with one
    // row of that name.
    void AnswerResults(const char* name, std::uint32_t lastLoop = 0xFFFFFFFF,
        std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        agent::fake::FakeRule rule;
        rule.opcode = opcode::kResults;
        rule.delay = delay;
        rule.condition
            = [lastLoop](const net::CAgentMessage& request) { return request.Get(field::kCount1) <= lastLoop; };
        rule.replies = { [name](net::CAgentMessage& reply) {
            reply.Put(field::kScriptOutput, { std::string("NA : ") + name, "@" });
        } };
        m_agent->AddRule(rule);
    }

    // The requests of the agent's TCP connection `connection` with that
    // opcode.
    std::vector<ReceivedRequest> Requests(std::uint32_t connection, std::uint32_t code) const
    {
        std::vector<ReceivedRequest> found;
        for (const ReceivedRequest& request : m_agent->Received())
            if (request.connection == connection && request.opcode == code)
                found.push_back(request);
        return found;
    }
    std::size_t Count(std::uint32_t code) const
    {
        const std::vector<ReceivedRequest> all = m_agent->Received();
        return std::size_t(std::count_if(
            all.begin(), all.end(), [code](const ReceivedRequest& request) { return request.opcode == code; }));
    }

    std::unique_ptr<FakeAgent> m_agent;
};

TEST_F(DisplayRefreshTest, EachAgentGetsAPairTheTypeRequestTheScriptOnceAndTheResultsWithTheLoopCounter)
{
    AnswerResults("disk");
    AddAgent(QStringLiteral("web2"), m_agent->Port());
    AddAgent(QStringLiteral("web1"), m_agent->Port());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Disks")), { QStringLiteral("web2"), QStringLiteral("web1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // Agents in title order, a pair each.
    EXPECT_EQ(view.GetAgents(), (QStringList { QStringLiteral("web1"), QStringLiteral("web2") }));
    ASSERT_EQ(view.GetConnectionCount(), 2);
    ASSERT_TRUE(WaitUntil([&] { return view.Model().rowCount() == 2; })) << view.Model().rowCount();
    QStringList agents = Column(view, 0);
    agents.sort();
    EXPECT_EQ(agents, (QStringList { QStringLiteral("web1"), QStringLiteral("web2") }));
    EXPECT_EQ(Column(view, 1), (QStringList { QStringLiteral("disk"), QStringLiteral("disk") }));
    EXPECT_EQ(view.GetReplyCount(), 2U);
    EXPECT_EQ(frame->GetStatusBar().GetRepliesReceived(), 2);
    EXPECT_EQ(frame->GetStatusBar().GetAgentsSelected(), 2);

    for (std::uint32_t connection : { 1U, 2U }) {
        // The link's own type request, then the identity, the display's type
        // request, the script and the results.
        EXPECT_EQ(Requests(connection, opcode::kIdentity).size(), 1U) << connection;
        EXPECT_EQ(Requests(connection, opcode::kAgentType).size(), 2U) << connection;
        EXPECT_EQ(Requests(connection, opcode::kScript).size(), 1U) << connection;
        const std::vector<ReceivedRequest> results = Requests(connection, opcode::kResults);
        ASSERT_EQ(results.size(), 1U) << connection;
        EXPECT_EQ(results.front().uints.at(kCount1Slot), 0U) << "the first loop";
    }
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(view.GetSendConnection(index)->GetAgentType(), agent::fake::kWordUnixLinux);
        EXPECT_TRUE(view.GetSendConnection(index)->IsScriptSent());
        EXPECT_EQ(view.GetSendConnection(index)->GetLink().GetStateOnly(), connections::kLinkConnected);
    }
    EXPECT_EQ(view.GetAgentServerTypes().value(QStringLiteral("web1")), 0x004U);

    // The next refresh sends the results request only, with loop 1.
    view.RefreshNow();
    ASSERT_TRUE(WaitUntil([&] { return Count(opcode::kResults) == 4; }));
    ASSERT_TRUE(WaitUntil([&] { return view.GetReplyCount() == 2; }));
    EXPECT_EQ(Count(opcode::kScript), 2U);
    EXPECT_EQ(Requests(1, opcode::kResults).back().uints.at(kCount1Slot), 1U);
    EXPECT_EQ(view.Model().rowCount(), 2);
}

TEST_F(DisplayRefreshTest, ASecondTypeAnswerAsksForNoSecondResults)
{
    // The display's own type request is answered late, so a refresh started
    // meanwhile asks for the type a second time: the first answer sends the
    // script and the results request, the second only tells the type again.
    agent::fake::FakeRule slowType;
    slowType.opcode = opcode::kAgentType;
    slowType.condition = [](const net::CAgentMessage& request) { return request.GetWindow() != 0; };
    slowType.delay = std::chrono::milliseconds(600);
    slowType.replies = { [](net::CAgentMessage& reply) {
        reply.Put(field::kType, agent::fake::kWordUnixLinux);
        reply.PutComputer("FAKEAGENT");
    } };
    m_agent->AddRule(slowType);
    AnswerResults("disk");
    AddAgent(QStringLiteral("web1"), m_agent->Port());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Disks")), { QStringLiteral("web1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitUntil([&] { return Requests(1, opcode::kAgentType).size() == 2; }));
    view.RefreshNow();
    ASSERT_TRUE(WaitUntil([&] { return Requests(1, opcode::kAgentType).size() == 3; }));
    ASSERT_TRUE(WaitUntil([&] { return view.Model().rowCount() == 1; }));
    // Long enough for the second type answer and anything it would ask.
    Pump(2000);
    EXPECT_EQ(Requests(1, opcode::kScript).size(), 1U);
    EXPECT_EQ(Requests(1, opcode::kResults).size(), 1U) << "one results request for the refresh";
    EXPECT_EQ(view.GetReplyCount(), 1U) << "the agent answered once";
    EXPECT_EQ(view.Model().rowCount(), 1);
}

TEST_F(DisplayRefreshTest, AReplyOfAnEarlierRefreshIsShownButNotCounted)
{
    // The first loop's results come late, the second's at once.
    agent::fake::FakeRule late;
    late.opcode = opcode::kResults;
    late.condition = [](const net::CAgentMessage& request) { return request.Get(field::kCount1) == 0; };
    late.delay = std::chrono::milliseconds(1500);
    late.replies = { [](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, { "NA : first", "@" }); } };
    m_agent->AddRule(late);
    AnswerResults("second", 0xFFFFFFFF, std::chrono::milliseconds(800));
    AddAgent(QStringLiteral("web1"), m_agent->Port());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Disks")), { QStringLiteral("web1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitUntil([&] { return Count(opcode::kResults) == 1; }));
    view.RefreshNow();
    // The fake agent answers in turn: the late reply first.
    ASSERT_TRUE(WaitUntil([&] { return Column(view, 1) == QStringList { QStringLiteral("first") }; }));
    EXPECT_EQ(view.GetReplyCount(), 0U) << "an earlier refresh's reply";
    ASSERT_TRUE(WaitUntil([&] { return Column(view, 1) == QStringList { QStringLiteral("second") }; }));
    EXPECT_EQ(view.GetReplyCount(), 1U);
}

TEST_F(DisplayRefreshTest, RepliesCloserTogetherThanTheRepaintDelayAreShownWhileTheyKeepComing)
{
    // Ten agents answer one refresh 150 ms apart, closer together than the
    // 250 ms repaint: the grid shows the first answers before the last.
    MakeTemplate(std::chrono::milliseconds(250));
    constexpr int kAgents = 10;
    QStringList agents;
    for (int i = 0; i < kAgents; ++i) {
        agent::fake::FakeRule rule;
        rule.opcode = opcode::kResults;
        rule.delay = std::chrono::milliseconds(150 * i);
        rule.condition = [i](const net::CAgentMessage& request) { return request.GetConnection() == std::uint32_t(i); };
        rule.replies = { [](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, { "NA : disk", "@" }); } };
        m_agent->AddRule(rule);
        agents.append(QStringLiteral("web%1").arg(i, 2, 10, QLatin1Char('0')));
        AddAgent(agents.back(), m_agent->Port());
    }
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Disks")), agents);
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitUntil([&] { return view.Model().rowCount() > 0; }));
    EXPECT_LT(view.GetReplyCount(), std::uint32_t(kAgents)) << "no row was shown before the last reply";
    EXPECT_TRUE(WaitUntil([&] { return view.Model().rowCount() == kAgents; })) << view.Model().rowCount();
}

TEST_F(DisplayRefreshTest, ForgedIndexesAndRecordsOfReplacedConnectionsAreDropped)
{
    AnswerResults("disk", 0);
    AddAgent(QStringLiteral("web1"), m_agent->Port());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Disks")), { QStringLiteral("web1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitUntil([&] { return view.Model().rowCount() == 1; }));

    // An agent that answers with another connection index: no request of
    // the link awaits it.
    agent::fake::FakeRule forged;
    forged.opcode = opcode::kResults;
    forged.replies = { [](net::CAgentMessage& reply) {
        reply.PutConnection(7);
        reply.Put(field::kScriptOutput, { "NA : forged", "@" });
    } };
    m_agent->AddRule(forged);
    const std::uint32_t dropped = view.GetReceiveConnection(0)->GetReceiveStatistics().dropped;
    view.RefreshNow();
    ASSERT_TRUE(WaitUntil([&] { return view.GetReceiveConnection(0)->GetReceiveStatistics().dropped > dropped; }));

    // Records as a connection thread posts them: a forged index, a reply and
    // a status record of the connections SetAgents replaced.
    const std::uint16_t old = view.GetInstance();
    view.SetAgents({ QStringLiteral("web1") }, false);
    ASSERT_NE(view.GetInstance(), old);
    const std::uint32_t receiver = view.GetReceiverId();
    const auto post = [&](shell::RegisteredMessage message, std::unique_ptr<shell::MessageRecord> record) {
        m_services.receivers().post(receiver, shell::MessageRegistry::type(message), 0, 0, std::move(record));
    };
    auto outOfRange = std::make_unique<connections::CScriptOutputReply>();
    outOfRange->connection = 1;
    outOfRange->instance = MakeRequestSerial(view.GetRefreshNumber(), view.GetInstance());
    outOfRange->scriptOutput = QStringList { QStringLiteral("NA : forged"), QStringLiteral("@") };
    post(shell::RegisteredMessage::DisplayData, std::move(outOfRange));
    auto stale = std::make_unique<connections::CScriptOutputReply>();
    stale->instance = MakeRequestSerial(view.GetRefreshNumber(), old);
    stale->scriptOutput = QStringList { QStringLiteral("NA : stale"), QStringLiteral("@") };
    post(shell::RegisteredMessage::DisplayData, std::move(stale));
    auto status = std::make_unique<connections::CCommsStatus>();
    status->lparam = old;
    status->state = connections::kLinkConnected;
    post(shell::RegisteredMessage::CommsStatus, std::move(status));
    auto farStatus = std::make_unique<connections::CCommsStatus>();
    farStatus->context = 5;
    farStatus->lparam = view.GetInstance();
    farStatus->state = connections::kLinkConnected;
    post(shell::RegisteredMessage::CommsStatus, std::move(farStatus));
    Pump(300);
    EXPECT_TRUE(Column(view, 1).isEmpty()) << Column(view, 1).join(u'|').toStdString();
    EXPECT_EQ(view.GetReplyCount(), 0U);
}

TEST_F(DisplayRefreshTest, ADisplayWithoutAgentScriptsRefreshesWithoutConnecting)
{
    AddAgent(QStringLiteral("web1"), m_agent->Port());
    AddAgent(QStringLiteral("web2"), m_agent->Port());
    // Opened on the first agent, without a dialog.
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Local"), { QStringLiteral("# {{NO_AGENT_SCRIPTS") }), {});
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    EXPECT_EQ(view.GetAgents(), QStringList { QStringLiteral("web1") });
    EXPECT_EQ(view.GetReplyCount(), 1U) << "an empty reply";
    view.SetAgents({ QStringLiteral("web1"), QStringLiteral("web2") }, true);
    EXPECT_EQ(view.GetReplyCount(), 2U) << "an empty reply per agent";
    view.RefreshNow();
    EXPECT_EQ(view.GetReplyCount(), 2U);
    EXPECT_EQ(view.GetLoopCounter(), 1);
    Pump(300);
    EXPECT_TRUE(m_agent->Received().empty());
    EXPECT_EQ(view.GetSendConnection(0)->GetLink().GetStateOnly(), connections::kLinkIdle);
}

TEST_F(DisplayRefreshTest, TheServerTimerReachesEveryAgent)
{
    AnswerResults("disk");
    AddAgent(QStringLiteral("web1"), m_agent->Port());
    AddAgent(QStringLiteral("web2"), m_agent->Port());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Disks")), { QStringLiteral("web1"), QStringLiteral("web2") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitUntil([&] { return view.GetReplyCount() == 2; }));
    auto* timer = view.findChild<QTimer*>(QStringLiteral("1016"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 600'000);
    timer->start(1);
    EXPECT_TRUE(WaitUntil([&] { return !Requests(1, opcode::kTimer).empty() && !Requests(2, opcode::kTimer).empty(); }))
        << "every sending connection";
    timer->stop();
}

} // namespace display_refresh_test
} // namespace tw::display
