// The requests of a secured connection besides the script runs: notices
// that get no reply, the goodbye, what the agent does not serve, malformed
// messages, the information reply and record mode.

#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"
#include "agent/tests/ScriptRequestsClient.h"
#include "testing/TempFolder.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/WireFormat.h"
#include "common/text/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::agent::testing {
namespace agent_requests_test {

using namespace net::agent;

class SecuredConnection {
public:
    explicit SecuredConnection(std::vector<std::string> configLines = {})
        : agent(std::move(configLines))
    {
        ready = agent.SetKey(0, "alpha") && agent.Start();
        client = std::make_unique<AgentTestClient>(agent.Port());
        ready = ready && client->SecureLink({ "alpha" }).secured;
    }

    // Sends a 22 and tells whether the next message to arrive is its reply.
    bool NextReplyIsTheType()
    {
        client->Request(opcode::kAgentType).PutInstance(4242);
        return client->Transact() && client->Message().GetOpcode() == opcode::kAgentType
            && client->Message().GetInstance() == 4242;
    }

    AgentProcess agent;
    std::unique_ptr<AgentTestClient> client;
    bool ready = false;
};

TEST(AgentRequestsTest, NoticesAreLoggedAndNotAnswered)
{
    SecuredConnection c;
    ASSERT_TRUE(c.ready) << c.agent.Output();
    c.client->Request(opcode::kIdentity).PutUsername("operator");
    ASSERT_TRUE(c.client->SendOnly());
    c.client->Request(opcode::kTimer);
    ASSERT_TRUE(c.client->SendOnly());
    c.client->Request(opcode::kConsoleInfo);
    ASSERT_TRUE(c.client->Message().SendConsoleInfo("Display one", c.client->Socket(), "operator"));
    EXPECT_TRUE(c.NextReplyIsTheType());
    const std::string log = c.agent.Log();
    EXPECT_NE(log.find("console identity"), std::string::npos) << log;
    EXPECT_NE(log.find("timer request"), std::string::npos);
    EXPECT_NE(log.find("Title ......: Display one"), std::string::npos);
}

TEST(AgentRequestsTest, ALineEndOrEscapeInAConsoleUserNameIsLoggedOnItsOwnLine)
{
    SecuredConnection c;
    ASSERT_TRUE(c.ready) << c.agent.Output();
    c.client->Request(opcode::kIdentity).PutUsername("operator\r\n01-Jan-2026 00:00:00 Stopped\x1B[8m");
    ASSERT_TRUE(c.client->SendOnly());
    EXPECT_TRUE(c.NextReplyIsTheType());
    const std::string log = c.agent.Log();
    EXPECT_NE(log.find("\n    Username ...: operator\\r\\n01-Jan-2026 00:00:00 Stopped\\x1B[8m\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("\n01-Jan-2026"), std::string::npos) << log;
    EXPECT_EQ(log.find('\x1B'), std::string::npos) << log;
}

TEST(AgentRequestsTest, GoodbyeClosesTheConnection)
{
    SecuredConnection c;
    ASSERT_TRUE(c.ready) << c.agent.Output();
    c.client->Request(opcode::kGoodbye);
    ASSERT_TRUE(c.client->SendOnly());
    EXPECT_TRUE(c.client->PeerClosed());
}

TEST(AgentRequestsTest, WhatTheAgentDoesNotServeIsAnsweredWith17)
{
    SecuredConnection c;
    ASSERT_TRUE(c.ready) << c.agent.Output();
    for (const std::uint32_t opcode : { 3u, 99u, std::uint32_t(opcode::kPing), std::uint32_t(opcode::kRelay) }) {
        c.client->Request(opcode).PutWindow(77);
        ASSERT_TRUE(c.client->Transact());
        const net::CAgentMessage& reply = c.client->Message();
        EXPECT_EQ(reply.GetOpcode(), opcode::kAgentError);
        EXPECT_EQ(reply.GetWindow(), 77u);
        EXPECT_FALSE(reply.GetServerTitle().empty());
        ASSERT_EQ(reply.Get(kSystemInfo).size(), 1u);
        EXPECT_EQ(reply.Get(kSystemInfo)[0], "This agent does not serve request " + std::to_string(opcode) + ".");
    }
}

TEST(AgentRequestsTest, AMalformedMessageIsAnsweredAndTheNextRequestStillWorks)
{
    SecuredConnection c({ "mode windows" });
    ASSERT_TRUE(c.ready) << c.agent.Output();
    // A mode-0 message whose only record claims a String slot the kind does not have.
    std::vector<std::uint8_t> image(32, 0);
    net::storeLe32(image.data(), 32);
    net::storeLe32(image.data() + net::kOpcodeOffset, opcode::kAgentType);
    net::storeLe32(image.data() + 16, 40); // index
    net::storeLe32(image.data() + 20, net::DT_STRING);
    ASSERT_TRUE(c.client->SendBytes(image));
    ASSERT_TRUE(c.client->Receive());
    EXPECT_EQ(c.client->Message().GetOpcode(), opcode::kAgentError);
    EXPECT_EQ(c.client->Message().Get(kSystemInfo)[0], "Malformed message (opcode 22)");
    EXPECT_TRUE(c.NextReplyIsTheType());
    EXPECT_EQ(c.client->Message().Get(kType), 0x30000002u) << "the Windows NT word";
}

TEST(AgentRequestsTest, TheIdentityIsAnsweredWithAgentInformationWhenConfigured)
{
    SecuredConnection c({ "information 1", "title TESTBOX" });
    ASSERT_TRUE(c.ready) << c.agent.Output();
    c.client->Request(opcode::kIdentity).PutWindow(5);
    ASSERT_TRUE(c.client->Transact());
    EXPECT_EQ(c.client->Message().GetOpcode(), opcode::kAgentInformation);
    EXPECT_EQ(c.client->Message().GetServerTitle(), "TESTBOX");
    EXPECT_EQ(c.client->Message().Get(kSystemInfo).at(1), "Mode ........: unix");
}

TEST(AgentRequestsTest, AConfiguredTypeWordIsAnsweredAsItStands)
{
    SecuredConnection c({ "type 0x8", "title VMSBOX" });
    ASSERT_TRUE(c.ready) << c.agent.Output();
    c.client->Request(opcode::kAgentType);
    ASSERT_TRUE(c.client->Transact());
    EXPECT_EQ(c.client->Message().Get(kType), 8u);
    EXPECT_EQ(c.client->Message().GetComputer(), "VMSBOX");
}

TEST(AgentRequestsTest, RecordModeWritesEveryMessageAndStoredFile)
{
    testsupport::TempFolder records;
    SecuredConnection c({ "record_folder " + records.file("messages") });
    ASSERT_TRUE(c.ready) << c.agent.Output();
    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(*c.client, names, { "echo recorded" }, {}, true);
    ASSERT_TRUE(c.client->Transact());
    c.client->Request(opcode::kGoodbye);
    ASSERT_TRUE(c.client->SendOnly());
    ASSERT_TRUE(c.client->PeerClosed());

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(records.file("messages")))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // 24, 25 and 16 in, their replies out, the stored script, and 23 in; the
    // names go on after the sequence number and the connection ("-c1": the
    // start waits for the agent's listener without connecting to it).
    const std::vector<std::string> expected = { "-c1-in-24.txt", "-c1-out-24.txt", "-c1-in-25.txt", "-c1-out-25.txt",
        "-c1-in-16.txt", "-c1-file-" + names.scriptInput, "-c1-out-16.txt", "-c1-in-23.txt" };
    ASSERT_EQ(files.size(), expected.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].substr(6), expected[i]);
    EXPECT_EQ(records.read("messages/" + files[5]), "echo recorded\n");
    const std::string dump = records.read("messages/" + files[4]);
    EXPECT_NE(dump.find("Script file input ....: " + names.scriptInput), std::string::npos) << dump;
    EXPECT_NE(dump.find("Script input .........: 1 entries"), std::string::npos) << dump;
}

// An agent recording into `folder`; when it starts, the link is secured
// (24 and 25 and their replies are recorded). Whether it started, and what
// it wrote to standard output and error in `output`.
bool RecordInto(const std::string& folder, std::string& output)
{
    SecuredConnection c({ "record_folder " + folder });
    output = c.agent.Output();
    return c.ready;
}

// The names of the files in `folder`, sorted.
std::vector<std::string> SortedNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A restarted agent numbers on after the files already in its record folder:
// the earlier records stay as they were and the new ones are all written.
TEST(AgentRequestsTest, RecordModeNumbersOnAfterARestart)
{
    testsupport::TempFolder records;
    const std::string folder = records.file("messages");
    std::string output;
    ASSERT_TRUE(RecordInto(folder, output)) << output;
    const std::vector<std::string> first = SortedNames(folder);
    ASSERT_EQ(first.size(), 4u);
    const std::string firstDump = records.read("messages/" + first[0]);
    ASSERT_TRUE(RecordInto(folder, output)) << output;

    const std::vector<std::string> both = SortedNames(folder);
    ASSERT_EQ(both.size(), 8u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin()));
    EXPECT_EQ(records.read("messages/" + first[0]), firstDump);
    for (std::size_t i = 0; i < both.size(); ++i)
        EXPECT_EQ(both[i].substr(0, 6), text::FormatText("%06u", unsigned(i + 1)));
}

// A folder whose highest record number is the last 32-bit one: the new
// records number on past it rather than starting again at 0, where the
// records an earlier run wrote there already are.
TEST(AgentRequestsTest, RecordModeNumbersOnPastTheLast32BitNumber)
{
    testsupport::TempFolder records;
    const std::string folder = records.file("messages");
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    const std::vector<std::string> earlier = { "000000-c1-in-24.txt", "4294967295-c1-out-23.txt" };
    for (const std::string& name : earlier)
        records.write("messages/" + name, "earlier\n");
    std::string output;
    ASSERT_TRUE(RecordInto(folder, output)) << output;

    std::vector<std::string> added;
    for (const std::string& name : SortedNames(folder)) {
        if (std::find(earlier.begin(), earlier.end(), name) == earlier.end())
            added.push_back(name.substr(0, name.find('-')));
    }
    EXPECT_EQ(added, (std::vector<std::string> { "4294967296", "4294967297", "4294967298", "4294967299" }));
    for (const std::string& name : earlier)
        EXPECT_EQ(records.read("messages/" + name), "earlier\n");
}

// Two agents recording into one folder at the same time: neither loses a
// record to a number the other has taken.
TEST(AgentRequestsTest, RecordModeKeepsEveryRecordOfTwoAgentsSharingAFolder)
{
    testsupport::TempFolder records;
    const std::string folder = records.file("messages");
    SecuredConnection first({ "record_folder " + folder });
    ASSERT_TRUE(first.ready) << first.agent.Output();
    SecuredConnection second({ "record_folder " + folder });
    ASSERT_TRUE(second.ready) << second.agent.Output();
    ASSERT_TRUE(first.NextReplyIsTheType());
    ASSERT_TRUE(second.NextReplyIsTheType());

    const std::vector<std::string> names = SortedNames(folder);
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                  [](const std::string& name) { return name.find("-in-22.txt") != std::string::npos; }),
        2);
}

// A record that cannot be written (a full disk) is told in the agent's log
// by its name, and no cut record stays behind in its place.
TEST(AgentRequestsTest, RecordModeTellsARecordThatCannotBeWritten)
{
    testsupport::TempFolder records;
    const std::string folder = records.file("messages");
    AgentProcess agent({ "record_folder " + folder });
    // A log file past the size limit below: the log goes to standard error.
    agent.Folder().write("agent.log", std::string(65536, '#') + "\n");
    ASSERT_TRUE(agent.SetKey(0, "alpha"));
    agent.StartThroughEnv("--ignore-signal=XFSZ");
    ASSERT_TRUE(agent.Start()) << agent.Output();
    AgentTestClient client(agent.Port());
    ASSERT_TRUE(client.SecureLink({ "alpha" }).secured) << agent.Output();
    // Room for what standard error is told, not for the stored script.
    rlimit full {};
    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_FSIZE, nullptr, &full), 0) << std::strerror(errno);
    full.rlim_cur = std::filesystem::file_size(agent.Folder().file("output.txt")) + 4096;
    ASSERT_EQ(::prlimit(agent.Pid(), RLIMIT_FSIZE, &full, nullptr), 0) << std::strerror(errno);

    const ScriptFileNames names = ScriptFileNames::Unix();
    PutScript(client, names, std::vector<std::string>(2000, "echo " + std::string(60, 'r')), {}, true);
    EXPECT_TRUE(client.Transact()) << agent.Output();
    EXPECT_EQ(agent.Stop(), 0);
    const std::string output = agent.Output();
    EXPECT_NE(output.find("Cannot write the record file " + folder + "/000006-c1-file-" + names.scriptInput + ": "
                  + std::strerror(EFBIG)),
        std::string::npos)
        << output;
    const std::vector<std::string> kept = SortedNames(folder);
    EXPECT_EQ(kept.size(), 6u);
    EXPECT_TRUE(std::none_of(
        kept.begin(), kept.end(), [](const std::string& name) { return name.find("-c1-file-") != std::string::npos; }));
}

// A record folder named in a shared folder, where another user has put a
// link or a folder of their own under its name first: the agent does not
// start, and nothing is written where the link leads.
TEST(AgentRequestsTest, RecordModeRefusesAPlantedFolder)
{
    testsupport::TempFolder folders;
    ASSERT_EQ(::chmod(folders.makeFolder("shared").c_str(), 01777), 0);
    const std::string target = folders.makeFolder("target");
    const std::string planted = folders.file("shared/messages");
    std::filesystem::create_symlink(target, planted);
    std::string output;
    EXPECT_FALSE(RecordInto(planted, output));
    EXPECT_NE(output.find("record folder " + planted), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::is_empty(target));

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    std::filesystem::remove(planted);
    ASSERT_EQ(::mkdir(planted.c_str(), 0777), 0);
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(RecordInto(planted, output));
    EXPECT_TRUE(std::filesystem::is_empty(planted));
}

} // namespace agent_requests_test
} // namespace tw::agent::testing
