// The built-in displays' requests against the real agent in both of its
// modes: machine information (11, 28), the agent's connections (29), the
// agent-wide tracing (32) and event data (2) from a private event-log
// folder, with message files under the agent's own registry.

#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "platform/eventlog/EventLogFile.h"
#include "platform/privileges/Privileges.h"
#include "platform/registry/Registry.h"
#include "platform/security/Accounts.h"
#include "testing/SteppedClock.h"

#include <linux/capability.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace tw::agent::testing {
namespace agent_display_requests_test {

using namespace net::agent;
using Lines = std::vector<std::string>;

// A secured connection of the console.
std::unique_ptr<AgentTestClient> secured(const AgentProcess& agent)
{
    // The key matches the one Start sets in slot 0. A failed handshake gives null instead of an
    // open but unsecured client, so callers assert the pointer before they use it.
    auto client = std::make_unique<AgentTestClient>(agent.Port());
    return client->SecureLink({ "alpha" }).secured ? std::move(client) : nullptr;
}

// The parameter is the agent's mode, so each TEST_P of this fixture runs once per value in its
// instantiation. A test calls Start before it opens connections, because the port comes from
// m_agent, which is null until then.
class AgentDisplayRequestsTest : public ::testing::TestWithParam<const char*> {
protected:
    // The agent in the test's mode; more configuration lines and
    // environment entries as given.
    bool Start(std::vector<std::string> lines = {}, std::vector<std::string> environment = {})
    {
        lines.push_back(std::string("mode ") + GetParam());
        lines.push_back("eventlog_folder " + m_logs.path().string());
        // Assigning m_agent drops an agent a test started earlier. The key has to be in place
        // before the program starts, and a failure of either step returns false, which the tests
        // report together with the agent's output.
        m_agent = std::make_unique<AgentProcess>(lines, std::move(environment));
        return m_agent->SetKey(0, "alpha") && m_agent->Start();
    }

    // 11 or 28 with the request's time fields.
    bool RequestMachineInfo(AgentTestClient& client, std::uint32_t opcode, const std::string& systemTime = {})
    {
        // The values are arbitrary but distinct, so that a reply which mixes up or drops a field
        // is noticed when the tests compare it with 21, 0x00010002, 1700000000 and 375.
        net::CAgentMessage& request = client.Request(opcode);
        request.PutWindow(21);
        request.PutInstance(0x00010002);
        request.PutTimeSeconds(1700000000);
        request.PutMilliseconds(375);
        // Without a system time the field is left out altogether, which makes the request a plain
        // query. Only the clock test passes one.
        if (!systemTime.empty())
            request.PutSystemTime(systemTime);
        return client.Transact();
    }

    std::string Mode() const { return GetParam(); }

    // Declared before m_agent and so destroyed after it: the folder outlives the agent object
    // whose configuration names it.
    testsupport::TempFolder m_logs { "tw-agent-logs" };
    std::unique_ptr<AgentProcess> m_agent;
};

// Two connections are needed because tracing belongs to the whole agent: one switches it, the
// other must see the change in its own replies.
TEST_P(AgentDisplayRequestsTest, MachineInformationAndTheAgentsTracing)
{
    ASSERT_TRUE(Start()) << m_agent->Output();
    const auto console = secured(*m_agent);
    const auto other = secured(*m_agent);
    ASSERT_TRUE(console && other);

    ASSERT_TRUE(RequestMachineInfo(*console, opcode::kMachineInfo));
    // Every check through this reference comes before the console's next request. Later checks
    // call Message() again to get the newer reply.
    const net::CAgentMessage& reply = console->Message();
    EXPECT_EQ(reply.GetOpcode(), opcode::kMachineInfo);
    EXPECT_EQ(reply.GetWindow(), 21u);
    EXPECT_EQ(reply.GetInstance(), 0x00010002u);
    EXPECT_EQ(reply.GetTimeSeconds(), 1700000000u);
    EXPECT_EQ(reply.GetMilliseconds(), 375u);
    EXPECT_FALSE(reply.GetComputer().empty());
    EXPECT_EQ(reply.GetTimeZone(), "UTC (+0000)");
    ASSERT_EQ(reply.GetTypes().size(), 7u);
    // The expected year is taken in UTC, in line with the zone checked above; tm_year counts from
    // 1900, so 2024 is held as 124.
    std::tm now {};
    const std::time_t seconds = std::time(nullptr);
    ::gmtime_r(&seconds, &now);
    EXPECT_EQ(reply.GetTypes()[0], std::uint32_t(now.tm_year + 1900));
    const Lines& info = reply.Get(kSystemInfo);
    ASSERT_EQ(info.size(), 5u);
    // rfind with position 0 can match only at the start of the string, so comparing it with 0 is a
    // prefix test. The same idiom is used throughout this file.
    EXPECT_EQ(info[2].rfind("Tarnwell agent ", 0), 0u) << info[2];
    EXPECT_EQ(info[3].rfind(Mode() + " mode, type ", 0), 0u) << info[3];
    EXPECT_NE(info[3].find("service not installed"), std::string::npos) << info[3];
    // Count1 carries the tracing switch: 0 here, 1 after the other connection's request 32, and 0
    // again at the end.
    EXPECT_EQ(reply.GetCount1(), 0u) << "tracing off";
    EXPECT_EQ(reply.GetCount2(), 0u);
    EXPECT_GT(reply.GetCount3(), 2u) << "the connection's socket";

    // Another connection switches the agent's tracing on: every connection
    // says so and has its messages logged.
    other->Request(opcode::kTracing).PutCount1(1);
    // 32 has no reply to wait for. The round trip of 11 that follows on the same connection lets
    // the switch take effect before the console asks over its own connection, where no order
    // between the two would otherwise hold.
    ASSERT_TRUE(other->SendOnly());
    ASSERT_TRUE(RequestMachineInfo(*other, opcode::kMachineInfo)) << "32 got no reply";
    ASSERT_TRUE(RequestMachineInfo(*console, opcode::kMachineInfo));
    EXPECT_EQ(console->Message().GetCount1(), 1u);
    const std::string log = m_agent->Log();
    EXPECT_NE(log.find("the agent's tracing on"), std::string::npos) << log;
    EXPECT_NE(log.find("received message 11"), std::string::npos) << log;
    EXPECT_NE(log.find("sent message 11"), std::string::npos) << log;
    EXPECT_EQ(log.find("message 24"), std::string::npos) << "no handshake message is traced";
    other->Request(opcode::kTracing).PutCount1(0);
    ASSERT_TRUE(other->SendOnly());
    ASSERT_TRUE(RequestMachineInfo(*other, opcode::kMachineInfo));
    ASSERT_TRUE(RequestMachineInfo(*console, opcode::kMachineInfo));
    EXPECT_EQ(console->Message().GetCount1(), 0u);

    struct stat facts { };
    ASSERT_EQ(::stat(m_agent->Folder().file("agent.log").c_str(), &facts), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner, nothing for group and others.
    EXPECT_EQ(facts.st_mode & 0777, 0600u) << "the log holds every traced message";
}

// Two agents are tried in turn: one with set_time off, then one with it on but without the
// capability. Both must answer 28 with an error that gives the reason, and leave the clock alone.
TEST_P(AgentDisplayRequestsTest, TheClockIsNotSetWithoutSetTimeOrTheCapability)
{
    constexpr uid_t kNobody = 65534;
    // A date far in the past, so that a clock that was really set would fall behind the time noted
    // in `before` and fail the last comparison.
    const char* time = "05-JAN-2001 13:04:59.25";
    ASSERT_TRUE(Start()) << m_agent->Output();
    auto client = secured(*m_agent);
    ASSERT_TRUE(client);
    const auto before = std::chrono::system_clock::now();
    ASSERT_TRUE(RequestMachineInfo(*client, opcode::kMachineInfoEx, time));
    EXPECT_EQ(client->Message().GetOpcode(), opcode::kAgentError);
    EXPECT_EQ(client->Message().GetWindow(), 21u);
    EXPECT_EQ(client->Message().Get(kSystemInfo),
        Lines { "The agent's time was not set: this agent does not set its clock (set_time is off)." });

    // With set_time on, an agent without CAP_SYS_TIME: never one that has it.
    m_agent = std::make_unique<AgentProcess>(
        std::vector<std::string> { "mode " + Mode(), "set_time 1", "eventlog_folder " + m_logs.path().string() });
    // RunAs has to come between constructing the agent and starting it, which is why the fixture's
    // Start is not used here. If it fails, the agent would run with the test's own rights, so the
    // test goes on only when CAP_SYS_TIME is known to be absent.
    if (!m_agent->RunAs(kNobody, kNobody)) {
        const auto capabilities = privileges::currentCapabilities();
        // Capabilities that cannot be read count as if the right were held, so the test skips. The
        // mask is built in 64 bits because capability numbers go beyond 31; CAP_SYS_TIME is 25,
        // giving 0x2000000.
        if (!capabilities || (capabilities->permitted & (std::uint64_t { 1 } << CAP_SYS_TIME)) != 0)
            GTEST_SKIP() << "the agent would run with CAP_SYS_TIME: it needs root and setpriv to run as uid 65534";
    }
    // This is a new agent with its own key store, so the key is set again, and the client below
    // has to connect and secure its link anew.
    ASSERT_TRUE(m_agent->SetKey(0, "alpha") && m_agent->Start()) << m_agent->Output();
    client = secured(*m_agent);
    ASSERT_TRUE(client);
    ASSERT_TRUE(RequestMachineInfo(*client, opcode::kMachineInfoEx, time));
    EXPECT_EQ(client->Message().GetOpcode(), opcode::kAgentError);
    EXPECT_EQ(client->Message().Get(kSystemInfo),
        Lines { "The agent's time was not set: the agent may not set the clock (it lacks CAP_SYS_TIME)." });
    EXPECT_GE(std::chrono::system_clock::now(), before) << "the clock went back to 2001";
    ASSERT_TRUE(RequestMachineInfo(*client, opcode::kMachineInfo)) << "the connection goes on";
    EXPECT_EQ(client->Message().GetOpcode(), opcode::kMachineInfo);
}

TEST_P(AgentDisplayRequestsTest, TheConnectionsAreListed)
{
    ASSERT_TRUE(Start()) << m_agent->Output();
    const auto console = secured(*m_agent);
    const auto display = secured(*m_agent);
    ASSERT_TRUE(console && display);
    // The answered 22 shows that the agent has already taken this connection, so its absence from
    // the list below is not merely a matter of timing.
    AgentTestClient unsecured(m_agent->Port());
    unsecured.Request(opcode::kAgentType);
    ASSERT_TRUE(unsecured.Transact());

    net::CAgentMessage& identity = display->Request(opcode::kIdentity);
    // The caret separates the fields of a listed row. One inside a name must come back as a space,
    // here as "WS1 (op erator)", or it would shift every field after it.
    identity.PutComputer("WS1 (op^erator)");
    identity.PutUsername("operator");
    ASSERT_TRUE(display->SendOnly());
    display->Request(opcode::kAgentType).PutTitle("Agent Connections - 1");
    ASSERT_TRUE(display->Transact());

    console->Request(opcode::kAgentLines).PutInstance(77);
    ASSERT_TRUE(console->Transact());
    EXPECT_EQ(console->Message().GetOpcode(), opcode::kAgentLines);
    EXPECT_EQ(console->Message().GetInstance(), 77u);
    const Lines& lines = console->Message().GetComments();
    ASSERT_EQ(lines.size(), 2u) << "the connection before its handshake is not listed";
    // The console sent no identity, so the two fields after its address, computer and user, are
    // empty. Rows come in the order the connections were made.
    EXPECT_EQ(lines[0].rfind("127.0.0.1^^^", 0), 0u) << lines[0];
    const std::string& row = lines[1];
    EXPECT_EQ(row.rfind("127.0.0.1^WS1 (op erator)^operator^", 0), 0u) << row;
    EXPECT_NE(row.find("^Agent Connections - 1"), std::string::npos) << row;
    // Seven carets make eight fields. A caret let through from the computer name would make it
    // eight carets.
    const std::size_t fields = std::count(row.begin(), row.end(), '^');
    EXPECT_EQ(fields, 7u) << row;
}

// The agent runs with the stepped clock's environment, and its clock jumps an hour while both
// connections stand idle for a moment only.
TEST_P(AgentDisplayRequestsTest, AConnectionsIdleTimeIgnoresTheClockBeingSetForward)
{
    const testsupport::TempFolder folder("tw-agent-clock");
    const testsupport::SteppedClock clock(folder.file("step"));
    ASSERT_TRUE(Start({}, clock.environment())) << m_agent->Output();
    const auto console = secured(*m_agent);
    const auto display = secured(*m_agent);
    ASSERT_TRUE(console && display);
    display->Request(opcode::kAgentType).PutTitle("Agent Connections - 1");
    ASSERT_TRUE(display->Transact());

    clock.Step(std::chrono::hours(1));
    console->Request(opcode::kAgentLines);
    ASSERT_TRUE(console->Transact());
    const Lines& lines = console->Message().GetComments();
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> fields;
    std::istringstream row(lines[1]);
    // getline yields no field after a trailing separator, but the last field here is the title, so
    // all eight are collected.
    for (std::string field; std::getline(row, field, '^');)
        fields.push_back(field);
    ASSERT_EQ(fields.size(), 8u) << lines[1];
    EXPECT_EQ(fields[7], "Agent Connections - 1");
    // Idle time measured on the stepped clock would read about 3600 seconds; the bound of 5 leaves
    // room for a slow machine.
    EXPECT_LE(std::stoll(fields[4]), 5) << "seconds idle: " << lines[1];
}

TEST_P(AgentDisplayRequestsTest, AnAgentOnEveryAddressListsAnIpv4ConsoleInItsOwnForm)
{
    // The address as settings write an IPv6 host, in brackets: the agent
    // listens on every address of both families.
    ASSERT_TRUE(Start({ "bind [::]" })) << m_agent->Output();
    const auto console = secured(*m_agent);
    ASSERT_TRUE(console);
    console->Request(opcode::kAgentLines);
    ASSERT_TRUE(console->Transact());
    const Lines& lines = console->Message().GetComments();
    ASSERT_EQ(lines.size(), 1u);
    // An IPv4 peer on an IPv6 socket that serves both families appears as ::ffff:127.0.0.1. The
    // list must show the plain form instead.
    EXPECT_EQ(lines[0].rfind("127.0.0.1^", 0), 0u) << lines[0];
    EXPECT_NE(m_agent->Log().find("Listening on [::] port"), std::string::npos) << m_agent->Log();
}

// What a test reads of one reply to 2.
struct EventSeen {
    std::uint32_t opcode = 0;
    std::uint32_t window = 0;
    // Seconds between the event and the reply, not a point in time, although it travels in the
    // message's time field.
    std::uint32_t age = 0;
    std::string text;
    std::string category;
    std::string computer;
    std::string log;
    std::string user;
    // The raw bytes of the event record, kept so that a test can parse them with ParseRecord.
    std::string record;
    Lines systemInfo;

    // Copies every field out of the reply, so that the values stay valid when the client receives
    // its next message.
    explicit EventSeen(const net::CAgentMessage& reply)
        : opcode(reply.GetOpcode())
        , window(reply.GetWindow())
        , age(reply.GetTimeSeconds())
        , text(reply.GetText())
        , category(reply.Get(kCategory))
        , computer(reply.GetComputer())
        , log(reply.GetEventLog())
        , user(reply.GetUsername())
        , record(reply.GetBinary().begin(), reply.GetBinary().end())
        , systemInfo(reply.Get(kSystemInfo))
    {
    }
};

// Adds event logs and a message file to the agent's fixture. Logs can be appended before or after
// Start, since both sides work on the folder m_logs.
class AgentEventDataTest : public AgentDisplayRequestsTest {
protected:
    // The ASSERT macros need a void function, and a failed one leaves only this function: the
    // calling test runs on, already marked as failed.
    void Append(const std::string& log, const std::string& text, std::uint32_t age, std::uint16_t type)
    {
        auto file = eventlog::EventLogFile::OpenLog(m_logs.path(), log, true);
        ASSERT_TRUE(file) << file.status().message();
        eventlog::NewEvent event;
        event.timeGenerated = std::uint32_t(std::time(nullptr)) - age;
        // The id and the category below match the two entries of the message file that
        // InstallMessageFile writes, 0x40000010 for the text and 1 for the category.
        event.eventId = 0x40000010;
        event.type = type;
        event.category = 1;
        event.sourceName = "Copier";
        event.computerName = "BOX";
        event.strings = { text };
        event.sid = secdesc::everyoneSid().encode();
        ASSERT_TRUE(file->Append(event, event.timeGenerated));
    }

    // The message file of the source, under the agent's own registry.
    void InstallMessageFile()
    {
        // The doubled backslashes put the escapes \r\n into the file as text, while the single \n
        // ends each entry's line. With "third" for %1 the text is "Copied third." and a line
        // break, which the reply shows as one space.
        m_logs.write("copier.msg", "TWMSG 1\n1 Copying\\r\\n\n0x40000010 Copied %1.\\r\\n\n");
        registry::Registry machine(m_agent->Folder().file("machine"));
        // The source is registered under Application only. A record of the same source in the
        // System log finds no message text and goes out as its bare string, such as "boot".
        const std::string key = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Copier";
        ASSERT_TRUE(machine.createKey(key));
        ASSERT_TRUE(
            machine.setValue(key, { "EventMessageFile", registry::ValueType::String, m_logs.file("copier.msg") }));
    }

    // Sends 2 and reads `count` replies.
    std::vector<EventSeen> Request(AgentTestClient& client, std::size_t count)
    {
        net::CAgentMessage& request = client.Request(opcode::kDisplayData);
        request.PutWindow(9);
        // The request asks for at most the 2 newest records of each log, none older than 3600
        // seconds.
        request.PutCount1(2);
        request.PutCount2(3600);
        std::vector<EventSeen> replies;
        if (!client.SendOnly())
            return replies;
        // The count is tested before Receive, so no further message is waited for once enough have
        // come. If receiving fails, the result is shorter, which the callers' size checks catch.
        for (std::size_t i = 0; i < count && client.Receive(); ++i)
            replies.emplace_back(client.Message());
        return replies;
    }
};

TEST_P(AgentEventDataTest, RecordsGoOutOncePerConnectionWithTheirTexts)
{
    // At 7200 seconds "old" lies outside the hour. "first" lies inside it but is only the third
    // newest of its log, so the limit of two drops it. The rest go out merged by age: 200, 150,
    // 100.
    Append("Application", "old", 7200, eventlog::kInformation);
    Append("Application", "first", 300, eventlog::kWarning);
    Append("Application", "second", 200, eventlog::kError);
    Append("Application", "third", 100, eventlog::kInformation);
    Append("System", "boot", 150, eventlog::kInformation);
    ASSERT_TRUE(Start({ "event_logs Application, System", "title EVENTBOX" })) << m_agent->Output();
    InstallMessageFile();
    auto client = secured(*m_agent);
    ASSERT_TRUE(client);

    auto replies = Request(*client, 3);
    ASSERT_EQ(replies.size(), 3u);
    std::vector<std::string> texts;
    for (const EventSeen& reply : replies) {
        EXPECT_EQ(reply.opcode, opcode::kDisplayData);
        EXPECT_EQ(reply.window, 9u);
        texts.push_back(reply.text);
    }
    EXPECT_EQ(texts, (Lines { "Copied second. ", "boot", "Copied third. " }))
        << "the two newest of each log within the hour, oldest first";
    const EventSeen& third = replies[2];
    EXPECT_NEAR(double(third.age), 100.0, 5.0);
    EXPECT_EQ(third.category, "Copying");
    // The configured title takes the place of the computer name "BOX" stored in the record.
    EXPECT_EQ(third.computer, "EVENTBOX");
    EXPECT_EQ(third.log, "Application");
    EXPECT_EQ(third.user, "Everyone");
    const auto view = eventlog::ParseRecord(third.record);
    ASSERT_TRUE(view);
    // Records are numbered within their own log, and "third" is the fourth appended to
    // Application; the ones not sent still count.
    EXPECT_EQ(view->recordNumber, 4u);
    EXPECT_EQ(view->sourceName, "Copier");

    // The next request gets what was appended since, and nothing else.
    Append("System", "later", 0, eventlog::kError);
    replies = Request(*client, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].text, "later");
    EXPECT_EQ(replies[0].log, "System");
    // A surplus data reply would be waiting ahead of the answer to this 22 and would be read in
    // its place.
    client->Request(opcode::kAgentType).PutInstance(5);
    ASSERT_TRUE(client->Transact());
    EXPECT_EQ(client->Message().GetOpcode(), opcode::kAgentType) << "no other reply came in between";
}

TEST_P(AgentEventDataTest, AnUnreadableLogIsAnsweredOnceWith17)
{
    // These few bytes are no valid log. System is configured first, so its error comes ahead of
    // the record from Application, which must still be delivered.
    m_logs.write("system.evt", "damaged");
    Append("Application", "kept", 10, eventlog::kInformation);
    ASSERT_TRUE(Start({ "event_logs System, Application" })) << m_agent->Output();
    auto client = secured(*m_agent);
    ASSERT_TRUE(client);
    auto replies = Request(*client, 2);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].opcode, opcode::kAgentError);
    EXPECT_EQ(replies[0].window, 9u);
    ASSERT_EQ(replies[0].systemInfo.size(), 1u);
    EXPECT_EQ(replies[0].systemInfo[0].rfind("The event log System cannot be read: ", 0), 0u);
    EXPECT_EQ(replies[1].text, "kept");
    // Something new is needed for the second request to return: its single reply has to be this
    // record, not the error again.
    Append("Application", "next", 0, eventlog::kInformation);
    replies = Request(*client, 1);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].text, "next") << "the damaged log is not reported again";
}

// The lambda turns the mode into the test's name suffix, so a failure shows which mode it happened
// in.
INSTANTIATE_TEST_SUITE_P(Modes, AgentDisplayRequestsTest, ::testing::Values("unix", "windows"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
// A derived fixture is a suite of its own and needs its own instantiation; the base suite's tests
// are not repeated under it.
INSTANTIATE_TEST_SUITE_P(Modes, AgentEventDataTest, ::testing::Values("unix", "windows"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace agent_display_requests_test
} // namespace tw::agent::testing
