// Agent connections against the fake agent: the connect's status records,
// the receive loop on the sending connection's link, replies sent or posted
// to typed handlers, forged replies dropped, a receiver that goes before its
// reply, receive loops ending on a malformed frame and on an agent that
// closes, the console's own ping, the queue rules, a failure reported once
// under automatic reconnection and deleting connections while their loops
// wait.

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/DisplayDataReply.h"
#include "console/agentlinks/MachineInfoReply.h"
#include "console/agentlinks/tests/LinkTestBed.h"

#include "agent/fake/FakeAgent.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "testing/ChildEnvironment.h"
#include "testing/ChildProcess.h"
#include "testing/Loopback.h"
#include "testing/SteppedClock.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace tw::connections::testing {
namespace agent_connection_test {

using agent::fake::FakeAgent;
using agent::fake::FakeRule;
namespace field = net::agent;
namespace opcode = net::agent::opcode;

constexpr std::uint32_t kReply = std::uint32_t(kReplyMessage);

class AgentConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bed.SetConsoleKeys({ "fake agent key" });
        agent.AddReply(opcode::kAgentLines, [](net::CAgentMessage& reply) {
            reply.Put(field::kComments, { "one", "two" });
        });
    }

    // A sending connection, connected, and its receiving partner reading
    // its link; false when the connect failed. Each agent name has a link
    // of its own.
    bool Open(const QString& name = QStringLiteral("web1"))
    {
        if (!m_started && !agent.Start())
            return false;
        m_started = true;
        sender = std::make_unique<CAgentConnection>(bed.context);
        receiver = std::make_unique<CAgentConnection>(bed.context);
        sender->SetContext(3);
        sender->SetAgent(LinkTestBed::Agent(name, agent.Port()), QStringLiteral("test"));
        sender->SetNotify(true);
        sender->Connect(keeper.id, kReply, 77);
        if (!WaitUntil([&] { return keeper.LastState() == kLinkConnected || keeper.LastState() == kLinkFailed; }))
            return false;
        if (keeper.LastState() != kLinkConnected)
            return false;
        receiver->QueueReceiveLoop(keeper.id, kReply, *sender);
        return true;
    }
    LinkTestBed bed;
    FakeAgent agent;
    RecordKeeper keeper { bed.receivers };
    std::unique_ptr<CAgentConnection> sender;
    std::unique_ptr<CAgentConnection> receiver;

private:
    bool m_started = false;
};

TEST_F(AgentConnectionTest, AConnectReportsConnectingThenConnected)
{
    ASSERT_TRUE(Open());
    ASSERT_GE(keeper.statuses.size(), 2u);
    EXPECT_EQ(keeper.statuses.front()->state, kLinkConnecting);
    EXPECT_EQ(keeper.statuses.front()->text, QStringLiteral("Connecting..."));
    const CCommsStatus& last = *keeper.statuses.back();
    EXPECT_EQ(last.text, QStringLiteral("Connected OK"));
    EXPECT_EQ(last.context, 3u);
    EXPECT_EQ(last.lparam, 77u);
    EXPECT_TRUE(last.unicodeAgent);
    EXPECT_EQ(last.socket, sender->GetLink().GetSocket());
    for (std::size_t i = 0; i + 1 < keeper.statuses.size(); ++i)
        EXPECT_EQ(keeper.statuses[i]->state, kLinkConnecting) << i;
}

TEST_F(AgentConnectionTest, RepliesReachTheirTypedHandlersSentOrPosted)
{
    ASSERT_TRUE(Open());
    sender->RequestOpcode22(keeper.id, kReply, 5);
    sender->RequestAgentConnections(keeper.id, kReply, 6);
    ASSERT_TRUE(WaitUntil([&] { return keeper.replies.size() == 2; }));
    const auto types = keeper.Replies<CServerTypeReply>();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->instance, 5u);
    EXPECT_EQ(types[0]->connection, 3u);
    EXPECT_EQ(types[0]->type, agent::fake::kWordUnixLinux);
    const auto lines = keeper.Replies<CAgentLinesReply>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->lines, (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
    EXPECT_EQ(receiver->GetReceiveStatistics().packets, 2u);
    EXPECT_EQ(receiver->GetReceiveStatistics().dropped, 0u);
    EXPECT_EQ(sender->GetSendStatistics().packets, 2u);
}

TEST_F(AgentConnectionTest, ForgedRepliesAreCountedAndDropped)
{
    struct Forgery {
        net::agent::UIntSlot slot;
        std::uint32_t value;
    };
    const std::vector<Forgery> forgeries {
        { field::kWindow, 9999 },
        { field::kMessage, std::uint32_t(shell::RegisteredMessage::Count) + 5 },
        { field::kInstance, 99 },
        { field::kConnection, 12 },
    };
    for (const Forgery& forgery : forgeries) {
        agent::fake::FakeRule rule;
        rule.opcode = opcode::kAgentType;
        rule.condition = [forgery](const net::CAgentMessage& request) {
            return request.GetInstance() == 1000 + forgery.slot.index;
        };
        rule.replies.push_back([forgery](net::CAgentMessage& reply) {
            reply.Put(field::kType, 4);
            reply.Put(forgery.slot, forgery.value);
        });
        agent.AddRule(rule);
    }
    ASSERT_TRUE(Open());
    // One at a time: a send behind a send of the same opcode is dropped.
    for (std::size_t sent = 0; sent < forgeries.size(); ++sent) {
        sender->RequestOpcode22(keeper.id, kReply, 1000 + forgeries[sent].slot.index);
        ASSERT_TRUE(WaitUntil([&] { return receiver->GetReceiveStatistics().packets == sent + 1; }));
    }
    sender->RequestOpcode22(keeper.id, kReply, 1); // a true reply after them
    ASSERT_TRUE(WaitUntil([&] { return keeper.replies.size() == 1; }));
    EXPECT_EQ(keeper.Replies<CServerTypeReply>().at(0)->instance, 1u);
    EXPECT_EQ(receiver->GetReceiveStatistics().dropped, forgeries.size());
    EXPECT_EQ(bed.context.GetDroppedReplies(), forgeries.size());
}

TEST_F(AgentConnectionTest, AReceiverThatWentGetsNothing)
{
    agent::fake::FakeRule slow;
    slow.opcode = opcode::kResults;
    slow.delay = std::chrono::milliseconds(300);
    slow.replies.push_back([](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, { "late" }); });
    agent.AddRule(slow);
    ASSERT_TRUE(Open());
    auto gone = std::make_unique<RecordKeeper>(bed.receivers);
    sender->SendTimedRequest(PacketType::Send, opcode::kResults, gone->id, kReply, 4);
    ASSERT_TRUE(agent.WaitForReceived(4)); // 24, 25, 22 of the connect, then 15
    gone.reset();
    // The packet is counted as it arrives, the drop once its delivery failed.
    ASSERT_TRUE(WaitUntil([&] { return receiver->GetReceiveStatistics().dropped == 1; }));
    EXPECT_EQ(receiver->GetReceiveStatistics().packets, 1u);
    EXPECT_TRUE(keeper.replies.empty());

    // The loop goes on for the receivers that are still there.
    sender->SendTimedRequest(PacketType::Send, opcode::kResults, keeper.id, kReply, 8);
    ASSERT_TRUE(WaitUntil([&] { return keeper.replies.size() == 1; }));
    EXPECT_EQ(keeper.Replies<CScriptOutputReply>().at(0)->scriptOutput, QStringList { QStringLiteral("late") });
}

// A window busy past the send time limit while event data and script output
// arrive: the agent has moved past those records, so each reply stays for
// the window and shows once, in order, when the window takes its messages
// again.
TEST_F(AgentConnectionTest, RepliesAWindowTakesLateAreKeptForIt)
{
    FakeRule events;
    events.opcode = opcode::kDisplayData;
    for (const char* text : { "first", "second" })
        events.replies.push_back([text](net::CAgentMessage& reply) { reply.Put(field::kText, text); });
    agent.AddRule(events);
    agent.AddReply(opcode::kResults, [](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, { "out" }); });
    ASSERT_TRUE(Open());
    sender->RequestDisplayData(keeper.id, kReply, 0, 0, 4);
    sender->SendTimedRequest(PacketType::Send, opcode::kResults, keeper.id, kReply, 8);
    std::this_thread::sleep_for(shell::ReceiverRegistry::kSendLimit + std::chrono::seconds(1));
    ASSERT_TRUE(WaitUntil([&] { return keeper.replies.size() >= 3; }, 15000)) << keeper.replies.size() << " shown";
    WaitUntil([] { return false; }, 200); // a copy would follow at once
    const auto replies = keeper.Replies<CDisplayDataReply>();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0]->text, QStringLiteral("first"));
    EXPECT_EQ(replies[1]->text, QStringLiteral("second"));
    EXPECT_EQ(replies[0]->instance, 4u);
    ASSERT_EQ(keeper.replies.size(), 3u);
    const auto* output = dynamic_cast<CScriptOutputReply*>(keeper.replies.back().get());
    ASSERT_NE(output, nullptr) << "the script output after the events";
    EXPECT_EQ(output->scriptOutput, QStringList { QStringLiteral("out") });
    EXPECT_EQ(receiver->GetReceiveStatistics().packets, 3u);
    EXPECT_EQ(receiver->GetReceiveStatistics().dropped, 0u);
}

// A malformed frame cannot be told from what follows it: the receive drains
// the link until the agent is silent, and the loop ends without a reply.
TEST_F(AgentConnectionTest, AReceiveLoopEndsOnAMalformedFrame)
{
    agent::fake::FakeRule malformed;
    malformed.opcode = opcode::kResults;
    malformed.action = agent::fake::FakeAction::MalformedFrame;
    agent.AddRule(malformed);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitUntil([&] { return receiver->IsBusy(); })) << "the loop reads the sender's link";
    sender->SendTimedRequest(PacketType::Send, opcode::kResults, keeper.id, kReply, 4);
    ASSERT_TRUE(WaitUntil([&] { return !receiver->IsBusy(); })) << "the loop ended";
    EXPECT_TRUE(keeper.replies.empty());
    EXPECT_EQ(receiver->GetReceiveStatistics().packets, 0u);
}

// An agent whose reply stops half way holds up its own connection only: the
// reply of another connection is delivered while its loop waits.
TEST_F(AgentConnectionTest, AReplyThatStopsHalfWayHoldsUpNoOtherConnection)
{
    agent::fake::FakeRule stalled;
    stalled.opcode = opcode::kResults;
    stalled.condition = [](const net::CAgentMessage& request) { return request.GetInstance() == 6; };
    stalled.action = agent::fake::FakeAction::PartialFrame;
    agent.AddRule(stalled);
    agent.AddReply(opcode::kResults, [](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, { "other" }); });
    ASSERT_TRUE(Open());
    const std::unique_ptr<CAgentConnection> stalledSender = std::move(sender);
    const std::unique_ptr<CAgentConnection> stalledReceiver = std::move(receiver);
    keeper.statuses.clear();
    ASSERT_TRUE(Open(QStringLiteral("web2")));
    ASSERT_TRUE(WaitUntil([&] { return stalledReceiver->IsBusy() && receiver->IsBusy(); }))
        << "both loops read their links";

    stalledSender->SendTimedRequest(PacketType::Send, opcode::kResults, keeper.id, kReply, 6);
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<agent::fake::ReceivedRequest> received = agent.Received();
        return std::any_of(received.begin(), received.end(),
            [](const agent::fake::ReceivedRequest& request) { return request.opcode == opcode::kResults; });
    }));
    // Time for the half header to reach the stalled loop, which then waits
    // for the rest.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sender->SendTimedRequest(PacketType::Send, opcode::kResults, keeper.id, kReply, 5);
    const bool delivered = WaitUntil([&] { return keeper.replies.size() == 1; });
    // The agent's end of the stalled connection closes, which ends its loop.
    agent.Stop();
    EXPECT_TRUE(WaitUntil([&] { return !stalledReceiver->IsBusy(); }));
    ASSERT_TRUE(delivered) << "the other reply was held up";
    const auto outputs = keeper.Replies<CScriptOutputReply>();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0]->instance, 5u);
}

TEST_F(AgentConnectionTest, AReceiveLoopEndsWhenTheAgentClosesAndTheConnectionsServeAgain)
{
    agent::fake::FakeRule close;
    close.opcode = opcode::kResults;
    close.condition = [](const net::CAgentMessage& request) { return request.GetInstance() == 6; };
    close.action = agent::fake::FakeAction::Close;
    agent.AddRule(close);
    agent.AddReply(opcode::kResults, [](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, { "again" }); });
    ASSERT_TRUE(Open());
    ASSERT_TRUE(WaitUntil([&] { return receiver->IsBusy(); })) << "the loop reads the sender's link";
    sender->SendTimedRequest(PacketType::Send, opcode::kResults, keeper.id, kReply, 6);
    ASSERT_TRUE(WaitUntil([&] { return !receiver->IsBusy(); })) << "the loop ended";
    EXPECT_TRUE(keeper.replies.empty());
    EXPECT_EQ(receiver->GetReceiveStatistics().packets, 0u);

    // The same connections connect and receive again.
    keeper.statuses.clear();
    sender->Connect(keeper.id, kReply, 78);
    ASSERT_TRUE(WaitUntil([&] { return keeper.LastState() == kLinkConnected; }));
    receiver->QueueReceiveLoop(keeper.id, kReply, *sender);
    sender->SendTimedRequest(PacketType::Send, opcode::kResults, keeper.id, kReply, 5);
    ASSERT_TRUE(WaitUntil([&] { return keeper.replies.size() == 1; }));
    const auto outputs = keeper.Replies<CScriptOutputReply>();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0]->instance, 5u);
    EXPECT_EQ(outputs[0]->scriptOutput, QStringList { QStringLiteral("again") });
}

TEST_F(AgentConnectionTest, TheConsoleAnswersAPingRequestItselfConnectedOrNot)
{
    CAgentConnection connection(bed.context);
    connection.SetContext(2);
    CAgentDefinition local = LinkTestBed::Agent(QStringLiteral("local"), 1);
    local.SetDescription(QStringLiteral("this computer"));
    connection.SetAgent(local, QStringLiteral("test"));
    bed.environment.ping.echoCount = 2;
    bed.environment.ping.timeoutMs = 500;
    connection.RequestPing(keeper.id, kReply, 0);
    ASSERT_TRUE(WaitUntil([&] { return keeper.replies.size() == 1; }));
    const auto pings = keeper.Replies<CPingReply>();
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0]->dottedAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(pings[0]->description, QStringLiteral("this computer"));
    EXPECT_EQ(pings[0]->context, 2u);
    EXPECT_EQ(pings[0]->requests, 2u);
    EXPECT_EQ(pings[0]->received + pings[0]->lost, 2u);
    EXPECT_EQ(agent.Received().size(), 0u) << "nothing went to an agent";
}

TEST_F(AgentConnectionTest, ASendOnALinkThatNeverConnectedEmptiesTheQueue)
{
    CAgentConnection connection(bed.context);
    connection.SetAgent(LinkTestBed::Agent(QStringLiteral("web1"), 1), QStringLiteral("test"));
    connection.RequestOpcode22(keeper.id, kReply, 1);
    connection.RequestAgentConnections(keeper.id, kReply, 2);
    ASSERT_TRUE(WaitUntil([&] { return !connection.IsBusy(); }));
    const CConnectionThread::SendStatistics sent = connection.GetSendStatistics();
    EXPECT_GE(sent.packets, 1u);
    EXPECT_EQ(sent.bytes, 0u);
    EXPECT_EQ(sent.wireBytes, 0u);
    EXPECT_EQ(sent.queueLength, 0u);
}

TEST_F(AgentConnectionTest, AFailureUnderAutomaticReconnectionIsReportedOnce)
{
    // A display's sending connection to a port nobody listens on.
    CAgentConnection connection(bed.context);
    connection.SetContext(4);
    connection.SetAgent(
        LinkTestBed::Agent(QStringLiteral("gone"), testsupport::freeLoopbackPort()), QStringLiteral("test"));
    connection.SetAutoReconnect(true);
    connection.SetErrorContext(4);
    connection.SetErrorLParam(9);
    connection.SetParentWindow(keeper.id);
    connection.SetNotify(true);
    connection.ConnectAutoReconnect(keeper.id, 0, 9);
    ASSERT_TRUE(WaitUntil([&] { return keeper.errors.size() == 1; }));
    EXPECT_EQ(keeper.errors[0]->context, 4u);
    EXPECT_EQ(keeper.errors[0]->lparam, 9u);
    EXPECT_EQ(keeper.errors[0]->statusText, QStringLiteral("Connection refused."));

    // A request the window queued before it heard of the failure, and its
    // reconnect right behind it: the request goes alone, the reconnect runs
    // and its own failure is the one other report.
    const auto failedConnects = [&] {
        return std::count_if(keeper.statuses.begin(), keeper.statuses.end(),
            [](const auto& status) { return status->state == kLinkFailed; });
    };
    connection.RequestOpcode22(keeper.id, kReply, 1);
    connection.ConnectAutoReconnect(keeper.id, 0, 9);
    ASSERT_TRUE(WaitUntil([&] { return failedConnects() == 2 && keeper.errors.size() >= 2 && !connection.IsBusy(); }));
    const CConnectionThread::SendStatistics sent = connection.GetSendStatistics();
    EXPECT_EQ(sent.packets, 1u);
    EXPECT_EQ(sent.bytes, 0u);
    // The console's own ping comes back after whatever the thread posted
    // before it.
    bed.environment.ping.echoCount = 1;
    bed.environment.ping.timeoutMs = 200;
    connection.RequestPing(keeper.id, kReply, 0);
    ASSERT_TRUE(WaitUntil([&] { return !keeper.Replies<CPingReply>().empty(); }));
    EXPECT_EQ(keeper.errors.size(), 2u) << "one report for each failed connect";
}

TEST_F(AgentConnectionTest, DeletingConnectionsWhileTheirLoopsWaitEnds)
{
    agent.AddReply(opcode::kResults, [](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, { "done" }); });
    ASSERT_TRUE(Open());
    // The receiver holds the user-interface thread while the reply is sent,
    // and the connections are deleted from inside that delivery's wake.
    bool deleted = false;
    keeper.onReply = [&] {
        if (deleted)
            return;
        deleted = true;
        receiver.reset();
        sender.reset();
    };
    sender->SendTimedRequest(PacketType::Send, opcode::kResults, keeper.id, kReply, 4);
    ASSERT_TRUE(WaitUntil([&] { return deleted; }));
    EXPECT_FALSE(sender);
    EXPECT_FALSE(receiver);
    // An idle loop ends at once when its connection goes.
    ASSERT_TRUE(Open());
    receiver.reset();
    sender.reset();
}

// Run by the test below in a child whose wall clock the fake agent steps
// while it holds each machine-information request: an hour forward, then
// two hours back.
TEST_F(AgentConnectionTest, DISABLED_TheMachineInfoRoundTripIsTheTimeItTook)
{
    const testsupport::SteppedClock clock(qEnvironmentVariable("TW_STEPPED_CLOCK_FILE").toStdString());
    constexpr auto kHeld = std::chrono::milliseconds(300);
    std::vector<std::chrono::seconds> steps { std::chrono::hours(1), -std::chrono::hours(1) };
    std::uint32_t echoedSeconds = 0;
    std::uint32_t echoedMilliseconds = 0;
    FakeRule rule;
    rule.opcode = opcode::kMachineInfo;
    rule.condition = [&](const net::CAgentMessage& request) {
        echoedSeconds = request.GetTimeSeconds();
        echoedMilliseconds = request.GetMilliseconds();
        clock.Step(steps.at(0));
        steps.erase(steps.begin());
        return true;
    };
    rule.replies = { [&](net::CAgentMessage& reply) {
        reply.PutTimeSeconds(echoedSeconds);
        reply.PutMilliseconds(echoedMilliseconds);
    } };
    rule.delay = kHeld;
    agent.AddRule(rule);
    ASSERT_TRUE(Open());
    for (std::size_t sent = 1; sent <= 2; ++sent) {
        sender->RequestMachineInfo(keeper.id, kReply, 9);
        ASSERT_TRUE(WaitUntil([&] { return keeper.Replies<CMachineInfoReply>().size() == sent; }));
        const CMachineInfoReply& reply = *keeper.Replies<CMachineInfoReply>().back();
        const auto took
            = std::chrono::seconds(reply.elapsedSeconds) + std::chrono::milliseconds(reply.elapsedMilliseconds);
        EXPECT_GE(took, kHeld) << "request " << sent;
        EXPECT_LT(took, std::chrono::minutes(10)) << "request " << sent;
    }
}

TEST(AgentConnectionClockTest, TheMachineInfoRoundTripIsTheTimeItTookWhenTheClockIsStepped)
{
    const testsupport::TempFolder folder("tw-machine-info-clock");
    const testsupport::SteppedClock clock(folder.file("step"));
    EXPECT_EQ(
        testsupport::runToEnd(
            { { "/proc/self/exe", "--gtest_filter=AgentConnectionTest.DISABLED_TheMachineInfoRoundTripIsTheTimeItTook",
                  "--gtest_also_run_disabled_tests" },
                testsupport::childEnvironment(clock.environment()), {}, {}, folder.file("child.log") }),
        0)
        << folder.read("child.log");
}

} // namespace agent_connection_test
} // namespace tw::connections::testing
