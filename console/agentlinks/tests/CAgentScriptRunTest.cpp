// Single-agent script runs against the fake agent: the script and file
// names of each platform, the results, the input fields, the access check
// with its goodbye and its nine lines, an unknown agent, the goodbye a
// connected run says when it goes, and a reply sent twice.

#include "console/agentlinks/CAgentScriptRun.h"
#include "console/agentlinks/AgentTypeBits.h"
#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/core/LogEntry.h"
#include "console/core/tests/LogCapture.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include "agent/fake/FakeAgent.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tw::connections::testing {
namespace agent_script_run_test {

using agent::fake::FakeAgent;
using agent::fake::FakeAgentOptions;
namespace field = net::agent;
namespace opcode = net::agent::opcode;

// Runs scripts on a fake agent at a local port and checks both ends: what the run reports to its
// caller, and which requests the agent recorded. A test starts the agent first, since NewRun needs
// its port to fill in the definition that the run finds by title. Execute then connects, sends the
// script and asks for its results, for which AnswerResults has set the replies beforehand. Tests
// that stop at Connect, or fail before it, do without those replies.
class CAgentScriptRunTest : public ::testing::Test {
protected:
    // Clears the ten key slots of the private registry and puts one key in slot 0. The fixture is
    // built anew for each test, so no key is left from another.
    void SetUp() override { bed.SetConsoleKeys({ "fake agent key" }); }

    // The lookup captures the fixture and hands out a pointer to m_agent, so a run must not
    // outlive the fixture, and a second call changes the definition an earlier run would find. Any
    // title other than "web1" gives null.
    std::unique_ptr<CAgentScriptRun> NewRun(std::uint16_t port)
    {
        m_agent = LinkTestBed::Agent(QStringLiteral("web1"), port);
        // Each platform's list holds different lines, so the script the agent receives shows which
        // list the run chose.
        auto run = std::make_unique<CAgentScriptRun>(
            bed.context, m_scripts.context, bed.environment,
            [this](const QString& title) { return title == m_agent.GetTitle() ? &m_agent : nullptr; },
            QStringLiteral("Disk check"), QStringList { QStringLiteral("print \"windows\\n\";") },
            QStringList { QStringLiteral("#!/bin/sh"), QStringLiteral("echo unix") },
            QStringList { QStringLiteral("$ WRITE SYS$OUTPUT \"vms\"") }, QStringList { QStringLiteral("PGM") },
            QStringList { QStringLiteral("MVS LINE") }, QStringList { QStringLiteral("echo tandem") });
        return run;
    }

    // The requests of one opcode the agent received, in order.
    static std::vector<agent::fake::ReceivedRequest> Requests(const FakeAgent& agent, std::uint32_t op)
    {
        std::vector<agent::fake::ReceivedRequest> found;
        for (const agent::fake::ReceivedRequest& request : agent.Received())
            if (request.opcode == op)
                found.push_back(request);
        return found;
    }

    static QStringList Text(const std::vector<std::string>& lines)
    {
        // Turns the UTF-8 strings the agent recorded into a QStringList, so that they compare
        // directly with GetPreparedScript.
        QStringList text;
        for (const std::string& line : lines)
            text << QString::fromStdString(line);
        return text;
    }

    // Tests call this before Start, so that the replies are in place when the first request
    // arrives.
    static void AnswerResults(FakeAgent& agent)
    {
        // The script request is answered with a status alone. Output and errors come only with the
        // results reply, so a run that skipped the second request would have no lines to show.
        agent.AddReply(opcode::kScript, [](net::CAgentMessage& reply) { reply.Put(field::kStatus, 1u); });
        agent.AddReply(opcode::kResults, [](net::CAgentMessage& reply) {
            reply.Put(field::kScriptOutput, std::vector<std::string> { "line 1", "line 2" });
            reply.Put(field::kScriptErrors, std::vector<std::string> { "warning" });
        });
    }

    // The runs are locals of the tests and are destroyed before these members, on whose contexts
    // and definition they are built.
    LinkTestBed bed;
    scripts::test::ScriptTestContext m_scripts;
    CAgentDefinition m_agent;
};

TEST_F(CAgentScriptRunTest, EachPlatformGetsItsScriptWithItsFileNamesAndTheResultsComeBack)
{
    struct Case {
        // The type word the fake agent is set up with; the run has to derive the platform from it,
        // as the agent definition names none.
        std::uint32_t typeWord;
        const char* platform;
        const char* line; // a line of the platform's script
        // True where the script request must also carry a command file, its name as well as its
        // lines; of these cases only Windows NT does.
        bool commandFile;
    };
    const Case cases[] = {
        { agent::fake::kWordWindowsNt, "Windows NT", "print \"windows\\n\";", true },
        { agent::fake::kWordUnixLinux, "UNIX", "echo unix", false },
        { agent::fake::kWordVms, "VMS", "$ WRITE SYS$OUTPUT \"vms\"", false },
        { agent::fake::kWordAs400, "AS/400", "PGM", false },
        { agent::fake::kWordMvs, "MVS", "MVS LINE", false },
        { agent::fake::kWordTandem, "Tandem", "echo tandem", false },
    };
    for (const Case& test : cases) {
        FakeAgentOptions options;
        options.typeWord = test.typeWord;
        // A new agent and run for each platform keep the recorded requests apart, so the counts of
        // one below hold for this platform alone.
        FakeAgent agent(options);
        AnswerResults(agent);
        ASSERT_TRUE(agent.Start());
        auto run = NewRun(agent.Port());
        QString error;
        // A failed ASSERT leaves the whole test, not just this pass, so the message names the
        // platform it stopped at.
        ASSERT_TRUE(run->Execute(QStringLiteral("Console"), QStringLiteral("web1"), error))
            << test.platform << ": " << error.toStdString();
        EXPECT_EQ(run->GetPlatform(), QString::fromLatin1(test.platform));
        EXPECT_EQ(run->GetComputer(), QStringLiteral("FAKEAGENT"));
        EXPECT_EQ(run->GetOutput(), (QStringList { QStringLiteral("line 1"), QStringLiteral("line 2") }));
        EXPECT_EQ(run->GetErrors(), QStringList { QStringLiteral("warning") });
        // QStringList::contains compares whole lines: the platform's line must come through
        // preparation unchanged, whatever lines are put around it.
        EXPECT_TRUE(run->GetScript().contains(QString::fromUtf8(test.line))) << test.platform;

        const auto sent = Requests(agent, opcode::kScript);
        const auto results = Requests(agent, opcode::kResults);
        // The size checks must stop the test here, because element 0 of both lists is read below.
        ASSERT_EQ(sent.size(), 1u) << test.platform;
        ASSERT_EQ(results.size(), 1u) << test.platform;
        const QStringList script = Text(sent[0].stringArrays[field::kScriptInput.index]);
        EXPECT_EQ(script, run->GetPreparedScript()) << test.platform;
        EXPECT_TRUE(script.contains(QString::fromUtf8(test.line))) << test.platform;
        EXPECT_EQ(sent[0].uints[field::kReplyToSender.index], 1u);
        // The results request names the files the script went into.
        for (const auto slot : { field::kScriptFileErrors, field::kScriptFileInput, field::kScriptFileOutput }) {
            EXPECT_FALSE(sent[0].strings[slot.index].empty()) << test.platform;
            EXPECT_EQ(results[0].strings[slot.index], sent[0].strings[slot.index]) << test.platform;
        }
        // The size is tested before the index is used, since the recorded list may be too short to
        // hold this slot. A missing slot and an empty name both count as no command file.
        const bool commands = sent[0].strings.size() > field::kDosFileInput.index
            && !sent[0].strings[field::kDosFileInput.index].empty();
        EXPECT_EQ(commands, test.commandFile) << test.platform;
        EXPECT_EQ(sent[0].stringArrays.size() > field::kDosInput.index
                && !sent[0].stringArrays[field::kDosInput.index].empty(),
            test.commandFile)
            << test.platform;
        // Before the script: the console's identification, then 22.
        const auto info = Requests(agent, opcode::kConsoleInfo);
        ASSERT_EQ(info.size(), 1u);
        // The title is the first argument given to Execute; the user name comes from the test
        // bed's environment.
        EXPECT_EQ(info[0].strings[field::kTitle.index], "Console");
        EXPECT_EQ(info[0].strings[field::kUsername.index], "tester");
    }
}

TEST_F(CAgentScriptRunTest, AUnixAgentGetsTheScriptOfItsFlavour)
{
    FakeAgent agent; // Linux
    AnswerResults(agent);
    ASSERT_TRUE(agent.Start());
    auto run = NewRun(agent.Port());
    QString error;
    ASSERT_TRUE(run->Execute(QString(), QStringLiteral("web1"), error)) << error.toStdString();
    // The mask strips the platform part of the type word and leaves the subtype bits, which is
    // what the run is expected to keep.
    EXPECT_EQ(run->GetAgentSubtype(), agent::fake::kWordUnixLinux & kAgentSubtypeMask);
    // Prepares the same two UNIX lines independently of the run. Asking for the run's own subtype
    // gives the first line to expect for that flavour.
    scripts::CPrepareScriptFiles files(m_scripts.context);
    files.Prepare(
        {}, { QStringLiteral("#!/bin/sh"), QStringLiteral("echo unix") }, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(run->GetPreparedScript().first(), files.GetUnixScript(run->GetAgentSubtype()).first());
}

TEST_F(CAgentScriptRunTest, InputFieldsAreWrittenOnlyWhenThereAreSome)
{
    // Both ways are run, so a header that is always written fails the first pass and one that is
    // never written fails the second.
    for (const bool withFields : { false, true }) {
        FakeAgent agent;
        AnswerResults(agent);
        ASSERT_TRUE(agent.Start());
        auto run = NewRun(agent.Port());
        if (withFields)
            run->SetInputFields({ QStringLiteral("SV") }, { QStringLiteral("Server") }, { QStringLiteral("$(id)") },
                scripts::ValueOrigin::AgentReply);
        QString error;
        ASSERT_TRUE(run->Execute(QString(), QStringLiteral("web1"), error)) << error.toStdString();
        const QStringList& script = run->GetPreparedScript();
        EXPECT_EQ(script.contains(QStringLiteral("#   Input Fields")), withFields);
        // The field code SV becomes the variable INPUT_SV. In the script the line reads
        // INPUT_SV="\$(id)": the backslash keeps the shell from running id, so the value stays the
        // text $(id).
        EXPECT_EQ(script.contains(QStringLiteral("INPUT_SV=\"\\$(id)\"")), withFields);
    }
}

TEST_F(CAgentScriptRunTest, ARefusedProfileSaysGoodbyeAtOnceAndLogsTheNineLines)
{
    tw::test::LogCapture log;
    FakeAgent agent; // a Linux agent
    ASSERT_TRUE(agent.Start());
    // The fake agent is a Linux one, so a profile that allows only Windows NT turns it down once
    // its type is known.
    bed.AllowWindowsNtOnly();
    auto run = NewRun(agent.Port());
    QString refusal;
    ASSERT_FALSE(run->Connect(QString(), QStringLiteral("web1"), refusal));
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_FALSE(run->IsConnected());
    ASSERT_TRUE(agent.WaitForReceived(1));
    // The goodbye reaches the agent some time after Connect has returned, so the test polls for it
    // instead of looking once.
    ASSERT_TRUE(WaitUntil([&] { return !Requests(agent, opcode::kGoodbye).empty(); }));
    // The goodbye follows the agent's answer to 22 at once.
    const std::vector<agent::fake::ReceivedRequest> received = agent.Received();
    // Guards the index below: with fewer than two requests, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received.back().opcode, std::uint32_t(opcode::kGoodbye));
    EXPECT_EQ(received[received.size() - 2].opcode, std::uint32_t(opcode::kAgentType));
    EXPECT_TRUE(Requests(agent, opcode::kScript).empty());

    // The refusal text returned by Connect is also the title the log entry is looked up by. An
    // empty list means there was not exactly one entry, or it did not have nine lines.
    EXPECT_FALSE(RefusalLogged(log, agent.Port(), refusal).isEmpty());

    // Destroying the refused run says nothing more.
    run.reset();
    // There is no event to wait for when nothing should come, so a second goodbye is given 200 ms
    // to arrive before the count is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Requests(agent, opcode::kGoodbye).size(), 1u);
}

TEST_F(CAgentScriptRunTest, AnUnknownAgentFailsBeforeAnyTraffic)
{
    FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    auto run = NewRun(agent.Port());
    QString error;
    EXPECT_FALSE(run->Execute(QString(), QStringLiteral("no such agent"), error));
    EXPECT_EQ(error, QStringLiteral("The agent \"no such agent\" is not defined."));
    // The run is destroyed before the check, so that a goodbye sent from its destructor would be
    // noticed too.
    run.reset();
    EXPECT_FALSE(agent.WaitForReceived(1, std::chrono::milliseconds(200)));
}

TEST_F(CAgentScriptRunTest, AConnectedRunSaysGoodbyeWhenItGoes)
{
    FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    auto run = NewRun(agent.Port());
    QString error;
    ASSERT_TRUE(run->Connect(QString(), QStringLiteral("web1"), error)) << error.toStdString();
    EXPECT_TRUE(Requests(agent, opcode::kGoodbye).empty());
    // Unlike the refused run, this one is still connected, so its destructor has the goodbye to
    // send.
    run.reset();
    ASSERT_TRUE(WaitUntil([&] { return Requests(agent, opcode::kGoodbye).size() == 1; }));
}

// The agent answers the script twice: the copy comes before the reply to the
// results request and is no answer to it.
TEST_F(CAgentScriptRunTest, AReplySentTwiceIsNotTakenForTheNextRequestsAnswer)
{
    FakeAgent agent;
    agent::fake::FakeRule twice;
    twice.opcode = opcode::kScript;
    const agent::fake::ReplyFiller stored = [](net::CAgentMessage& reply) { reply.Put(field::kStatus, 1u); };
    // Two fillers in one rule make the agent send two replies to a single script request.
    twice.replies = { stored, stored };
    agent.AddRule(twice);
    AnswerResults(agent);
    ASSERT_TRUE(agent.Start());
    auto run = NewRun(agent.Port());
    QString error;
    ASSERT_TRUE(run->Execute(QStringLiteral("Console"), QStringLiteral("web1"), error)) << error.toStdString();
    // The extra reply holds only a status. Had it been taken for the results, these lines and the
    // warning would be absent.
    EXPECT_EQ(run->GetOutput().join(QLatin1Char('|')).toStdString(), "line 1|line 2");
    EXPECT_EQ(run->GetErrors().join(QLatin1Char('|')).toStdString(), "warning");
}

} // namespace agent_script_run_test
} // namespace tw::connections::testing
