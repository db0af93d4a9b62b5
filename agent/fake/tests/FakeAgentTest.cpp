// The scripted fake agent, driven by the console's side of the conversation.

#include "agent/fake/FakeAgent.h"

#include "agent/tests/AgentTestClient.h"
#include "agent/tests/ScriptRequestsClient.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "platform/eventlog/EventRecordLayout.h"

#include <gtest/gtest.h>

namespace tw::agent::fake {
namespace fake_agent_test {

using namespace net::agent;
using testing::AgentTestClient;
using Lines = std::vector<std::string>;

const Lines kVmsScript = { "$ SET NOON", "$ SHOW TIME" };

// Walks through a script run as a VMS computer: secure the link, ask for the type, send the
// script, fetch the results. The replies to the script and results requests are scripted; the type
// answer needs no rule and comes from the options.
TEST(FakeAgentTest, AsVmsItAnswers22And16And15)
{
    FakeAgentOptions options;
    options.typeWord = kWordVms;
    options.computer = "VAXBOX";
    FakeAgent agent(options);
    // Replies are registered by opcode before the agent starts, and the function only fills in
    // fields of the reply it is handed.
    agent.AddReply(opcode::kScript, [](net::CAgentMessage& reply) { reply.Put(kStatus, 1); });
    agent.AddReply(opcode::kResults, [](net::CAgentMessage& reply) {
        reply.Put(kScriptOutput, { "  17-DEC-2024 09:00:00" });
        reply.Put(kScriptErrors, {});
    });
    ASSERT_TRUE(agent.Start());

    AgentTestClient client(agent.Port());
    // The options above set no keys, so this is the key a default FakeAgentOptions accepts.
    ASSERT_TRUE(client.SecureLink({ "fake agent key" }).secured);
    client.Request(opcode::kAgentType);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().Get(kType), kWordVms);
    EXPECT_EQ(client.Message().GetComputer(), "VAXBOX");

    // The names follow the VMS form with a version after the semicolon. The same set is used for
    // the results request, and the input name is looked for again in what the agent recorded.
    testing::ScriptFileNames names { "tester_00_script_errors_0.log;1", "tester_00_script_0.com;1",
        "tester_00_script_output_0.log;1", {}, {}, {} };
    testing::PutScript(client, names, kVmsScript, {}, true);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().GetOpcode(), opcode::kScript);
    EXPECT_EQ(client.Status(), 1u);
    // The reply function puts only the status, so the instance must be filled in without its help.
    EXPECT_EQ(client.Message().GetInstance(), 10u);

    testing::PutResultsRequest(client, names);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().GetOpcode(), opcode::kResults);
    EXPECT_EQ(client.Message().GetEncryption(), 3u);
    EXPECT_EQ(client.Message().GetWindow(), 7u);
    EXPECT_EQ(client.Message().Get(kScriptOutput), Lines { "  17-DEC-2024 09:00:00" });

    const std::vector<ReceivedRequest> received = agent.Received();
    // Securing the link accounts for the first two requests, 24 and 25. The script is therefore at
    // index 3 and the results request at index 4, and the checks below rely on that order.
    ASSERT_EQ(received.size(), 5u); // 24, 25, 22, 16, 15
    EXPECT_EQ(received[3].opcode, opcode::kScript);
    EXPECT_EQ(received[3].mode, 3u);
    EXPECT_EQ(received[3].stringArrays[kScriptInput.index], kVmsScript);
    EXPECT_EQ(received[3].strings[kScriptFileInput.index], "tester_00_script_0.com;1");
    EXPECT_EQ(received[4].uints[kCount1.index], 1u);
}

// Covers four behaviours on one connection, in an order that matters: the silent request is proved
// silent only by the answer to the request after it.
TEST(FakeAgentTest, RulesGiveMoreDataStepsSilenceAndMalformedFrames)
{
    FakeAgent agent({ kWordWindowsNt, "NTBOX", { "k" }, std::nullopt, {}, true });
    FakeRule steps;
    steps.opcode = 27;
    // Three reply functions in one rule answer a single request in three steps. Each captures its
    // name by value, because it runs after the loop has ended.
    for (const char* name : { "a.txt", "b.txt", "c.txt" })
        steps.replies.push_back([name](net::CAgentMessage& reply) { reply.Put(kNames, { name }); });
    agent.AddRule(steps);
    agent.AddRule({ 29, {}, FakeAction::Silence, {}, 0, std::chrono::milliseconds(0) });
    // The condition limits this rule to instance 66, so a request 11 with another instance passes
    // it by.
    agent.AddRule({ 11, [](const net::CAgentMessage& request) { return request.GetInstance() == 66; },
        FakeAction::MalformedFrame, {}, 0, std::chrono::milliseconds(10) });
    ASSERT_TRUE(agent.Start());

    AgentTestClient client(agent.Port());
    const testing::SecureResult secured = client.SecureLink({ "k" });
    ASSERT_TRUE(secured.secured);
    EXPECT_TRUE(secured.compatibility);

    client.Request(27).PutInstance(3);
    ASSERT_TRUE(client.SendOnly());
    // The more-data field is 1 while further steps follow and 0 on the last, giving 1, 1, 0 for
    // three replies. Each step repeats the instance of the request.
    for (std::uint32_t more : { 1u, 1u, 0u }) {
        ASSERT_TRUE(client.Receive());
        EXPECT_EQ(client.Message().GetMoreData(), more);
        EXPECT_EQ(client.Message().GetInstance(), 3u);
    }
    client.Request(29);
    // Sent without waiting for an answer. Had the agent replied to 29, the next Transact would
    // read that reply first and its opcode check would fail.
    ASSERT_TRUE(client.SendOnly());
    client.Request(11).PutInstance(5);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().GetOpcode(), opcode::kAgentError) << "no rule for instance 5; 29 stayed silent";

    client.Request(11).PutInstance(66);
    ASSERT_TRUE(client.SendOnly());
    EXPECT_FALSE(client.Receive()) << "the console drops a frame with a reserved flag bit";
    // The six are 24 and 25 from securing the link, then 27, 29 and the two 11s. Waiting for the
    // count makes sure that the last entry is the request with instance 66.
    ASSERT_TRUE(agent.WaitForReceived(6));
    EXPECT_EQ(agent.Received().back().uints[kInstance.index], 66u);
}

// The link is not secured first, so the rule has to act on a plain request that is the first on
// its connection.
TEST(FakeAgentTest, ACloseRuleEndsTheConnection)
{
    FakeAgent agent;
    agent.AddRule({ opcode::kAgentType, {}, FakeAction::Close, {}, 0, std::chrono::milliseconds(0) });
    ASSERT_TRUE(agent.Start());
    AgentTestClient client(agent.Port());
    client.Request(opcode::kAgentType);
    ASSERT_TRUE(client.SendOnly());
    EXPECT_TRUE(client.PeerClosed());
}

// Runs the built-in answers once for each platform in the table, with a new agent and connection
// each time, so that events already given out by one agent do not affect the next.
TEST(FakeAgentTest, EachPlatformAnswersTheBuiltInDisplays)
{
    struct Case {
        std::uint32_t word;
        const char* system;
        const char* log;
    };
    const Case cases[] = {
        { kWordVms, "OpenVMS V7.3-2", "OPERATOR" },
        { kWordAs400, "OS/400 V5R2M0", "QHST" },
        { kWordMvs, "z/OS 1.4", "SYSLOG" },
        { kWordTandem, "NonStop Kernel G06.24", "EMS" },
        { kWordWindowsNt, "Windows NT 4.0 (Build 1381: Service Pack 6)", "Application" },
    };
    for (const Case& c : cases) {
        FakeAgentOptions options;
        options.typeWord = c.word;
        options.computer = "HOST";
        options.displayAnswers = true;
        FakeAgent agent(options);
        ASSERT_TRUE(agent.Start());
        AgentTestClient client(agent.Port());
        ASSERT_TRUE(client.SecureLink({ "fake agent key" }).secured);

        // Both opcodes get the machine information. The connection and the time must come back as
        // sent, and the first of the five system strings must name the platform.
        for (const std::uint32_t opcode : { 11u, 28u }) {
            client.Request(opcode).PutConnection(4);
            client.Message().PutTimeSeconds(1700000000);
            ASSERT_TRUE(client.Transact());
            EXPECT_EQ(client.Message().GetOpcode(), opcode);
            EXPECT_EQ(client.Message().GetConnection(), 4u);
            EXPECT_EQ(client.Message().GetTimeSeconds(), 1700000000u);
            ASSERT_EQ(client.Message().Get(kSystemInfo).size(), 5u);
            EXPECT_EQ(client.Message().Get(kSystemInfo)[0], c.system);
            EXPECT_EQ(client.Message().GetTypes().size(), 7u);
        }
        client.Request(opcode::kAgentLines).PutTitle("Agent Connections");
        ASSERT_TRUE(client.Transact());
        ASSERT_EQ(client.Message().GetComments().size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; whatever follows the fifth caret is not compared.
        EXPECT_EQ(client.Message().GetComments()[0].rfind("127.0.0.1^CONSOLE1^operator^1^0^", 0), 0u);

        client.Request(opcode::kDisplayData).PutCount1(25);
        ASSERT_TRUE(client.SendOnly());
        // One request brings three replies, oldest event first. Each carries the event twice, as
        // text and as a binary record that must parse.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(client.Receive());
            EXPECT_EQ(client.Message().GetOpcode(), opcode::kDisplayData);
            EXPECT_EQ(client.Message().GetEventLog(), c.log);
            EXPECT_EQ(client.Message().GetText(), "fake event " + std::to_string(i + 1));
            const std::span<const std::uint8_t> binary = client.Message().GetBinary();
            EXPECT_TRUE(eventlog::ParseRecord(std::string(binary.begin(), binary.end())));
        }
        // The events were handed out above, so this request gets no reply. The type request behind
        // it shows that: its answer is the first thing to arrive.
        client.Request(opcode::kDisplayData);
        ASSERT_TRUE(client.SendOnly());
        client.Request(opcode::kAgentType);
        ASSERT_TRUE(client.Transact());
        EXPECT_EQ(client.Message().GetOpcode(), opcode::kAgentType) << "a later 2 has no events";
    }
}

// Here the rules damage the built-in answers instead of replacing them: the replies keep their
// opcode and number, but a record or an index in them is wrong.
TEST(FakeAgentTest, LyingLengthsAndForgedIndexesSpoilTheBuiltInAnswers)
{
    FakeAgentOptions options;
    options.typeWord = kWordWindowsNt;
    options.displayAnswers = true;
    FakeAgent agent(options);
    agent.AddRule({ opcode::kDisplayData, [](const net::CAgentMessage& r) { return r.GetInstance() == 1; },
        FakeAction::LyingLength, {}, 0, std::chrono::milliseconds(0) });
    agent.AddRule({ opcode::kMachineInfo, {}, FakeAction::ForgedIndex, {}, 0, std::chrono::milliseconds(0) });
    ASSERT_TRUE(agent.Start());
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "fake agent key" }).secured);

    // The second round shows that the rule outlasts its first use. It also brings three replies
    // again, where the undamaged answer gives its events only once per connection.
    for (int round = 0; round < 2; ++round) {
        client.Request(opcode::kDisplayData).PutInstance(1);
        ASSERT_TRUE(client.SendOnly());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(client.Receive());
            const std::span<const std::uint8_t> binary = client.Message().GetBinary();
            EXPECT_FALSE(eventlog::ParseRecord(std::string(binary.begin(), binary.end())))
                << "the data length lies, on every request";
        }
    }
    client.Request(opcode::kMachineInfo).PutConnection(2);
    ASSERT_TRUE(client.Transact());
    EXPECT_EQ(client.Message().GetOpcode(), opcode::kMachineInfo);
    // The request named connection 2; the forged reply carries a number 1000 higher.
    EXPECT_EQ(client.Message().GetConnection(), 1002u);
}

} // namespace fake_agent_test
} // namespace tw::agent::fake
