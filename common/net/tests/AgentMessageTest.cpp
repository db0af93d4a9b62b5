/*
 * Checks the agent message class on three levels: name lookups that need no connection, the error
 * report, and whole messages sent over a connected socket pair. In the exchange tests one object
 * sends from the client end, a second receives at the server end, and a reply may come back into
 * the first object. Both objects report to one recording host, which keeps logged errors for the
 * tests to read. Each receive must follow the matching send, because everything runs in a single
 * thread.
 */
#include "common/net/AgentMessage.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentPlatformNames.h"
#include "common/net/FieldNameTable.h"
#include "common/net/SocketError.h"
#include "common/net/tests/NetTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::net {
namespace agent_message_test {

TEST(AgentMessage, FieldNames)
{
    // Each index is numbered within its own type, so 0 is "Address" for DT_STRING but "<unknown>"
    // for DT_BOOL. The pairs 17/18 for DT_STRING and 8/9 for DT_UINTARRAY sit on either side of
    // the last named index.
    const std::tuple<std::uint32_t, std::uint32_t, std::string_view> cases[] = {
        { DT_BOOL, 1, "Use Domain" },
        { DT_BOOL, 0, "<unknown>" },
        { DT_BINARY, 0, "Binary data" },
        { DT_STRING, 0, "Address" },
        { DT_STRING, 17, "Title" },
        { DT_STRING, 18, "<unknown>" },
        { DT_STRINGARRAY, 12, "Search info" },
        { DT_UINT, 13, "Status" },
        { DT_UINT, 15, "total entries" },
        { DT_UINT, 22, "Length" },
        { DT_UINTARRAY, 8, "Section data" },
        { DT_UINTARRAY, 9, "<unknown>" },
    };
    testing::RecordingCommsHost host;
    const CAgentMessage message(TransportPolicy::console(), host);
    // The static table and the message's own lookup must agree on every case, including the
    // fallback text.
    for (const auto& [type, index, name] : cases) {
        EXPECT_EQ(CFieldNameTable::GetName(type, index), name) << type << "/" << index;
        EXPECT_EQ(message.GetFieldName(type, index), name);
    }
}

TEST(AgentMessage, PlatformNamesTakeTheFirstListedBit)
{
    // 0x6 holds the bits 0x2 and 0x4. Since 0x4 alone gives "UNIX", the answer here must come from
    // 0x2.
    EXPECT_EQ(AgentTypeName(0x6), "Windows 2000/NT");
    EXPECT_EQ(AgentTypeName(0x4), "UNIX");
    EXPECT_EQ(AgentTypeName(0x100), "NetWare");
    EXPECT_EQ(AgentTypeName(0x20), "<unknown>");
    EXPECT_EQ(AgentTypeName(0x40), "<unknown>");
    // List order decides, not bit value: 0x800 wins over the higher 0x8000 here, while 0x200000
    // wins over the lower 0x8000 in the next check.
    EXPECT_EQ(AgentSubtypeName(0x800 | 0x8000), "Digital UNIX");
    EXPECT_EQ(AgentSubtypeName(0x200000 | 0x8000), "SGI IRIX");
    EXPECT_EQ(AgentSubtypeName(0x8000), "LINUX");
    EXPECT_EQ(AgentSubtypeName(0x800000), "Server");
    // No bits at all give an empty text, whereas a set bit that is not listed gives "<unknown>".
    EXPECT_EQ(AgentSubtypeName(0), "");
    EXPECT_EQ(AgentSubtypeName(0x1), "<unknown>");
}

TEST(AgentMessage, ReportErrorKeepsTheSocketErrorAndLogsIt)
{
    testing::RecordingCommsHost host;
    CAgentMessage message(TransportPolicy::console(), host);
    // Set directly before the report, since any socket call in between could replace the last
    // error that ReportError picks up.
    SetLastSocketError(WSAECONNRESET);
    message.ReportError("Error reading 5 bytes from socket 7");
    EXPECT_EQ(message.GetLastErrorCode(), 10054);
    EXPECT_EQ(message.GetLastErrorText(), "Connection reset by peer.");
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].title, "KOR Console");
    EXPECT_EQ(host.errors()[0].lines,
        (std::vector<std::string> { "Communication Error", "Error reading 5 bytes from socket 7", "Error code = 10054",
            "Error text = Connection reset by peer." }));
}

// Members are built in this order and destroyed in reverse, so the host exists before both
// messages and outlives them. Keep it declared above them.
class AgentExchange : public ::testing::Test {
protected:
    testing::LoopbackPair pair;
    testing::RecordingCommsHost host;
    CAgentMessage console { TransportPolicy::console(), host };
    CAgentMessage agent { TransportPolicy::server(), host };
    std::string holder;
};

TEST_F(AgentExchange, StatusRepliesKeepTheRequestsOpcodeAndMode)
{
    console.SetEncryption(kModeSendPlain);
    console.Reset(22);
    console.Put(agent::kText, "request");
    ASSERT_TRUE(console.Send(pair.client(), holder));
    ASSERT_TRUE(agent.Receive(pair.server(), holder));
    // The reply goes out from the same object that received the request, which is how it can carry
    // the request's opcode 22 without being told it.
    ASSERT_TRUE(agent.SendStatus(pair.server(), 0, "Access is denied."));

    ASSERT_TRUE(console.Receive(pair.client(), holder));
    EXPECT_EQ(console.GetOpcode(), 22u);
    EXPECT_EQ(console.Get(agent::kStatus), 0u);
    EXPECT_EQ(console.Get(agent::kError), "Access is denied.");
    // The console object last held "request" in this field. Empty text shows that the agent did
    // not echo it and that receiving replaced the old contents.
    EXPECT_EQ(console.GetText(), "");
}

TEST_F(AgentExchange, BinaryDataTravelsWithItsSize)
{
    console.Reset(12);
    const std::uint8_t bytes[] = { 1, 2, 3, 4, 5, 6 };
    console.PutBinaryData(bytes, sizeof bytes);
    ASSERT_TRUE(console.Send(pair.client(), holder));
    ASSERT_TRUE(agent.Receive(pair.server(), holder));
    EXPECT_EQ(agent.Get(agent::kBinaryDataSize), 6u);
    const auto binary = agent.GetBinary();
    // The binary part may come back longer than what was put in, so the exact count of 6 is read
    // from its own field and only the first six bytes are compared. The assertion also keeps
    // begin() + 6 within range.
    ASSERT_GE(binary.size(), 6u);
    EXPECT_EQ(
        std::vector<std::uint8_t>(binary.begin(), binary.begin() + 6), std::vector<std::uint8_t>(bytes, bytes + 6));
}

TEST_F(AgentExchange, TheConsoleIdentifiesItself)
{
    console.Reset(1);
    ASSERT_TRUE(console.SendConsoleInfo("Disk space", pair.client(), "operator"));
    ASSERT_TRUE(agent.Receive(pair.server(), holder));
    EXPECT_EQ(agent.GetOpcode(), CAgentMessage::kConsoleInfoOpcode);
    // Address and computer name depend on the machine running the test, so only their shape is
    // checked: four dotted numbers, and a text followed by another in parentheses.
    EXPECT_THAT(agent.GetAddress(), ::testing::MatchesRegex(R"([0-9]+\.[0-9]+\.[0-9]+\.[0-9]+)"));
    EXPECT_THAT(agent.GetComputer(), ::testing::MatchesRegex(R"(.+ \(.+\))"));
    EXPECT_EQ(agent.GetUsername(), "operator");
    EXPECT_EQ(agent.Get(agent::kTitle), "Disk space");
}

} // namespace agent_message_test
} // namespace tw::net
