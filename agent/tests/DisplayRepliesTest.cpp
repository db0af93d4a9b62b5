// The replies of the built-in displays' requests as the builders lay them
// out: machine information, connection lines, event data with the texts of
// the source's message files (a private registry) and the record's account.

#include "agent/DisplayReplies.h"

#include "agentmodule/src/registry/EventTextCache.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/CommsHost.h"
#include "common/net/TransportPolicy.h"
#include "platform/eventlog/EventRecordLayout.h"
#include "platform/registry/Registry.h"
#include "platform/security/Accounts.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace tw::agent {
namespace display_replies_test {

using namespace net::agent;
using namespace std::chrono_literals;

// Checks display replies by writing them into a message and reading them back: a Begin function
// lays out plain structures, Analyze must succeed, and the getters are then compared with what
// went in. This fixture holds the message, the echoed request values and a fixed clock. The
// derived fixture adds a private registry and a message file, through which EventReplyOf turns an
// encoded record into text, category and account before the reply is laid out. Clock values are
// passed in as arguments, so ages and dates can be compared with constants.
class DisplayRepliesTest : public ::testing::Test {
protected:
    net::CAgentMessage m_message { net::TransportPolicy::server(), net::stderrCommsHost() };
    // Window, message, connection and instance, in that order; the four values differ, so a reply
    // that swapped two of them would fail.
    const ReplyEcho m_echo { 7, 250, 3, 0x00020005 };
    const SystemTime m_now = std::chrono::system_clock::from_time_t(1700000000) + 250ms;
};

TEST_F(DisplayRepliesTest, MachineInformationEchoesTheRequestTime)
{
    MachineInfo info;
    info.computer = "BOX1";
    info.timeZone = TimeZoneText(m_now);
    info.localTime = LocalTimeParts(m_now);
    info.systemInfo = { "os", "hardware", "Tarnwell agent 1", "unix mode", "Jan 01 2024" };
    info.tracing = 1;
    info.socket = 9;
    // The request's time is 10 seconds before m_now, so a reply stamped with the agent's own clock
    // would not match.
    BeginMachineInfoReply(m_message, opcode::kMachineInfoEx, m_echo, { 1699999990, 125 }, 0x30008004, info);
    ASSERT_TRUE(m_message.Analyze());
    EXPECT_EQ(m_message.GetOpcode(), opcode::kMachineInfoEx);
    EXPECT_EQ(m_message.GetWindow(), 7u);
    EXPECT_EQ(m_message.Get(kMessage), 250u);
    EXPECT_EQ(m_message.GetConnection(), 3u);
    EXPECT_EQ(m_message.GetInstance(), 0x00020005u);
    EXPECT_EQ(m_message.GetTimeSeconds(), 1699999990u);
    EXPECT_EQ(m_message.GetMilliseconds(), 125u);
    EXPECT_EQ(m_message.GetComputer(), "BOX1");
    EXPECT_EQ(m_message.GetTimeZone(), "UTC (+0000)") << "the tests run with TZ=UTC";
    // 2023-11-14 22:13:20.250 UTC
    EXPECT_EQ(m_message.GetTypes(), (std::vector<std::uint32_t> { 2023, 11, 14, 22, 13, 20, 250 }));
    EXPECT_EQ(m_message.Get(kSystemInfo), info.systemInfo);
    // The three counts carry tracing (1), an unused 0 and the socket (9).
    EXPECT_EQ(m_message.GetCount1(), 1u);
    EXPECT_EQ(m_message.GetCount2(), 0u);
    EXPECT_EQ(m_message.GetCount3(), 9u);
}

TEST_F(DisplayRepliesTest, ConnectionLinesKeepTheirEightFields)
{
    SessionRow row;
    row.number = 4;
    row.address = "127.0.0.1";
    row.port = 40001;
    row.connectedAt = std::chrono::system_clock::from_time_t(1700000000 - 3600);
    const auto steadyNow = std::chrono::steady_clock::now();
    // Idle time is measured on the steady clock, while the connection time is a calendar time from
    // the system clock.
    row.lastRequest = steadyNow - 75s;
    row.computer = "WS^1";
    row.username = "admin\r\nroot";
    row.title = "Agent Connections";
    // The caret separates the fields, so the one inside the computer name becomes a blank; CR and
    // LF each become a blank too, which gives two between "admin" and "root".
    EXPECT_EQ(
        ConnectionLine(row, steadyNow), "127.0.0.1^WS 1^admin  root^4^75^14-Nov-2023 21:13:20^40001^Agent Connections");
    // A last request 5 seconds ahead counts as 0 seconds idle, not as a negative number; the 30
    // characters compared end exactly at that 0.
    row.lastRequest = steadyNow + 5s;
    EXPECT_EQ(ConnectionLine(row, steadyNow).substr(0, 30), "127.0.0.1^WS 1^admin  root^4^0");

    BeginConnectionsReply(m_message, m_echo, 0x30008004, { row, row }, steadyNow);
    ASSERT_TRUE(m_message.Analyze());
    EXPECT_EQ(m_message.GetOpcode(), opcode::kAgentLines);
    ASSERT_EQ(m_message.GetComments().size(), 2u);
    EXPECT_EQ(m_message.GetInstance(), 0x00020005u);
}

class EventReplyTest : public DisplayRepliesTest {
protected:
    void SetUp() override
    {
        // Each line holds an id and its text. The doubled backslashes put the escapes \r\n into
        // the file as text, while the single \n ends the line.
        m_files.write("app.msg", "TWMSG 1\n3 Disk\\r\\n\n0x40000010 The file %1 was copied to %2.\\r\\n\n");
        tw::registry::Registry machine = tw::registry::Registry::localMachine();
        const std::string key = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Copier";
        ASSERT_TRUE(machine.createKey(key));
        // Only EventMessageFile is set, so the category text for id 3 has to come from this same
        // file.
        ASSERT_TRUE(machine.setValue(
            key, { "EventMessageFile", tw::registry::ValueType::ExpandString, m_files.file("app.msg") }));
    }

    // Encodes record number 12, generated 90 and written 89 seconds before 1700000000, so a test
    // can tell which of the two times an age is taken from.
    std::string record(const std::string& source, std::string sid)
    {
        eventlog::NewEvent event;
        event.timeGenerated = 1700000000 - 90;
        event.eventId = 0x40000010;
        event.type = eventlog::kWarning;
        event.category = 3;
        event.sourceName = source;
        event.computerName = "BOX1";
        event.strings = { "a.txt", "b.txt" };
        event.sid = std::move(sid);
        event.data = "\x01\xAB\xFF";
        auto bytes = eventlog::EncodeRecord(event, 12, 1700000000 - 89);
        EXPECT_TRUE(bytes);
        // ASSERT macros need a function returning void, so a failed encoding is noted by EXPECT
        // and yields an empty string.
        return bytes ? *bytes : std::string();
    }

    // Members are built in this order before SetUp runs and destroyed in reverse, so the registry
    // and the folder outlast the text cache.
    testsupport::PrivateRegistry m_registry;
    testsupport::TempFolder m_files { "tw-event-reply" };
    quenra::registry::EventTextCache m_texts;
};

TEST_F(EventReplyTest, TheTextsComeFromTheSourcesMessageFiles)
{
    const std::string bytes = record("Copier", secdesc::userSid(0).encode());
    const Result<EventReply> reply = EventReplyOf("Application", bytes, "AGENT1", m_now, m_texts);
    ASSERT_TRUE(reply) << reply.status().message();
    // Counted from the time generated: 90.25 seconds, cut to 90.
    EXPECT_EQ(reply->age, 90u);
    EXPECT_EQ(reply->category, "Disk");
    // The closing line end of the text turns into one blank, whereas the category above loses its
    // own.
    EXPECT_EQ(reply->text, "The file a.txt was copied to b.txt. ");
    // The computer is the name passed in, not the BOX1 stored in the record.
    EXPECT_EQ(reply->computer, "AGENT1");
    EXPECT_EQ(reply->log, "Application");
    EXPECT_EQ(reply->user, secdesc::localDomainName() + "\\root");
    EXPECT_EQ(reply->record, bytes);

    BeginEventReply(m_message, m_echo, 0x30000002, *reply);
    ASSERT_TRUE(m_message.Analyze());
    EXPECT_EQ(m_message.GetOpcode(), opcode::kDisplayData);
    // In this reply the time field carries the age in seconds, not a point in time.
    EXPECT_EQ(m_message.GetTimeSeconds(), 90u);
    EXPECT_EQ(m_message.Get(kCategory), "Disk");
    EXPECT_EQ(m_message.GetEventLog(), "Application");
    EXPECT_EQ(m_message.GetUsername(), reply->user);
    const std::span<const std::uint8_t> binary = m_message.GetBinary();
    EXPECT_EQ(std::string(binary.begin(), binary.end()), bytes);
}

TEST_F(EventReplyTest, WithoutMessageFilesOrAccountTheFallbacksApply)
{
    // No key for the source: no category, the strings joined; a SID no
    // account holds is given as its text, no SID as nothing.
    const secdesc::Sid unknown(5, { 21, 1, 2, 3, 1234 });
    Result<EventReply> reply = EventReplyOf("Application", record("Other", unknown.encode()), "A", m_now, m_texts);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->category, "");
    // Without a message text the event's strings stand in for it, one per line.
    EXPECT_EQ(reply->text, "a.txt\r\nb.txt");
    EXPECT_EQ(reply->user, unknown.toString());
    reply = EventReplyOf("Application", record("Other", {}), "A", m_now, m_texts);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->user, "");
    // An event from the future is 0 seconds old.
    reply = EventReplyOf("Application", record("Other", {}), "A", m_now - 1h, m_texts);
    ASSERT_TRUE(reply);
    // With the clock set back an hour the event lies about 3510 seconds ahead, and the age stops
    // at 0.
    EXPECT_EQ(reply->age, 0u);
}

TEST_F(EventReplyTest, BytesThatAreNoRecordAreRefused)
{
    std::string bytes = record("Copier", {});
    // Only this inner length is changed, so the refusal has to come from checking the data's
    // bounds against the record's size.
    eventlog::StoreU32(bytes, 48, std::uint32_t(bytes.size())); // data length past the record
    EXPECT_FALSE(EventReplyOf("Application", bytes, "A", m_now, m_texts));
    EXPECT_FALSE(EventReplyOf("Application", "short", "A", m_now, m_texts));
}

} // namespace display_replies_test
} // namespace tw::agent
