// Links to the project's own agent, directly and through a chain of two
// proxy-mode agents, a script sent with include selection that arrives in
// the agent's record folder, and a windows-mode agent running the Perl
// script it was sent.

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/CAgentScriptRun.h"
#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include "agent/tests/AgentProcess.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/TransportPolicy.h"
#include "testing/Loopback.h"

#include <gtest/gtest.h>

#include <filesystem>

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
        return link.Exchange(request, error) ? request.Get(net::agent::kType) : 0;
    }

    // Sends the prepared script to the agent on `port` as a display does (a
    // secured link whose type word is `typeWord`, a receive loop beside it)
    // and asks for its results: the output record, or null when none came.
    const CScriptOutputReply* RunScript(std::uint16_t port, std::uint32_t typeWord, scripts::CPrepareScriptFiles& files)
    {
        CAgentConnection sender(bed.context);
        CAgentConnection receiver(bed.context);
        sender.SetAgent(LinkTestBed::Agent(QStringLiteral("agent"), port), QStringLiteral("test"));
        sender.SetNotify(true);
        const std::uint32_t reply = std::uint32_t(kReplyMessage);
        sender.Connect(keeper.id, reply, 1);
        if (!WaitUntil([&] { return keeper.LastState() == kLinkConnected || keeper.LastState() == kLinkFailed; })
            || keeper.LastState() != kLinkConnected) {
            ADD_FAILURE() << "not connected: " << keeper.statuses.back()->text.toStdString();
            return nullptr;
        }
        EXPECT_EQ(TypeWord(sender.GetLink()), typeWord);
        sender.SetCapabilities(typeWord);
        sender.SetUnicodeAgent(keeper.statuses.back()->unicodeAgent);
        receiver.QueueReceiveLoop(keeper.id, reply, sender);

        sender.SendScript(QStringLiteral("Test run"), files, 3, true);
        sender.RequestResults(keeper.id, reply, files, 3, 0);
        if (!WaitUntil([&] { return !keeper.Replies<CScriptOutputReply>().empty(); }))
            return nullptr;
        return keeper.Replies<CScriptOutputReply>().front();
    }

    LinkTestBed bed;
    AgentProcess agent;
    RecordKeeper keeper { bed.receivers };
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

// An agent on ::1, its address written bare or in brackets, reached directly
// and through a proxy on 127.0.0.1 that relays to it.
TEST_F(RealAgentTest, ALinkReachesAnIpv6AgentByItsAddressWithOrWithoutBrackets)
{
    if (!testsupport::listenLoopbackV6().socket.isValid())
        GTEST_SKIP() << "this machine has no ::1";
    AgentProcess v6 { { "bind ::1" } };
    ASSERT_TRUE(v6.SetKey(0, "alpha"));
    ASSERT_TRUE(v6.Start()) << v6.Output();
    AgentProcess proxy { { "mode proxy", "relay [::1]:" + std::to_string(v6.Port()) } };
    ASSERT_TRUE(proxy.Start()) << proxy.Output();
    bed.AddProxy(QStringLiteral("P1"), proxy.Port());
    for (const QString& address : { QStringLiteral("::1"), QStringLiteral("[::1]") }) {
        for (const QString& through : { QString(), QStringLiteral("P1") }) {
            SCOPED_TRACE((address + QStringLiteral(" through ") + through).toStdString());
            CAgentDefinition definition = LinkTestBed::Agent(QStringLiteral("agent"), v6.Port(), through);
            definition.SetAddress(address);
            CAgentLink link(bed.context, 0, bed.environment);
            link.SetTarget(definition, QStringLiteral("test"));
            EXPECT_TRUE(link.Connect(0, 0, 0, 0, kLinkConnected, QStringLiteral("Connected OK")));
            QString text;
            EXPECT_EQ(link.GetState(text), kLinkConnected) << text.toStdString();
            EXPECT_EQ(TypeWord(link), 0x30008004u);
        }
    }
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

TEST_F(RealAgentTest, AScriptSentWithIncludeSelectionArrivesAndItsResultsReturn)
{
    testsupport::TempFolder records;
    AgentProcess recording { { "record_folder " + records.file("messages") } };
    ASSERT_TRUE(recording.SetKey(0, "alpha"));
    ASSERT_TRUE(recording.Start()) << recording.Output();

    scripts::test::ScriptTestContext scriptContext;
    scripts::CPrepareScriptFiles files(scriptContext.context);
    files.Prepare({},
        { QStringLiteral("#!/bin/sh"), QStringLiteral("echo always"), QStringLiteral("# @{{INCLUDE_BEGIN Agent"),
            QStringLiteral("echo mine"), QStringLiteral("# @{{INCLUDE_END"), QStringLiteral("# @{{INCLUDE_BEGIN other"),
            QStringLiteral("echo theirs"), QStringLiteral("# @{{INCLUDE_END") },
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {});

    const CScriptOutputReply* reply = RunScript(recording.Port(), 0x30008004, files);
    ASSERT_NE(reply, nullptr);
    const CScriptOutputReply& output = *reply;
    EXPECT_EQ(output.instance, 3u);
    EXPECT_TRUE(output.scriptOutput.contains(QStringLiteral("always"))) << output.scriptOutput.join(u'|').toStdString();
    EXPECT_TRUE(output.scriptOutput.contains(QStringLiteral("mine")));
    EXPECT_FALSE(output.scriptOutput.contains(QStringLiteral("theirs")));

    QString scriptName;
    files.GetUnixScriptFile(scriptName, 0);
    std::string stored;
    for (const auto& entry : std::filesystem::directory_iterator(records.file("messages"))) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("-file-" + scriptName.toStdString()))
            stored = records.read("messages/" + name);
    }
    EXPECT_NE(stored.find("echo mine"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("echo theirs"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("INCLUDE_BEGIN"), std::string::npos) << stored;
}

// A windows-mode agent answers with the Windows NT word; the Perl script and
// the command file go out with their names, and the script's output returns.
TEST_F(RealAgentTest, AWindowsModeAgentRunsThePerlScriptItWasSent)
{
    AgentProcess windows { { "mode windows", "module_folder " + AgentProcess::ModuleFolder() } };
    ASSERT_TRUE(windows.SetKey(0, "alpha"));
    ASSERT_TRUE(windows.Start()) << windows.Output();

    scripts::test::ScriptTestContext scriptContext;
    scripts::CPrepareScriptFiles files(scriptContext.context);
    files.PrepareWindows({ QStringLiteral("print \"always\\n\";"), QStringLiteral("# @{{INCLUDE_BEGIN Agent"),
                             QStringLiteral("print \"mine\\n\";"), QStringLiteral("# @{{INCLUDE_END"),
                             QStringLiteral("# @{{INCLUDE_BEGIN other"), QStringLiteral("print \"theirs\\n\";"),
                             QStringLiteral("# @{{INCLUDE_END") },
        {});

    const CScriptOutputReply* reply = RunScript(windows.Port(), 0x30000002, files);
    ASSERT_NE(reply, nullptr);
    const CScriptOutputReply& output = *reply;
    EXPECT_EQ(output.instance, 3u);
    const std::string shown = (output.scriptOutput + output.scriptErrors + output.dosErrors).join(u'|').toStdString();
    EXPECT_EQ(output.scriptOutput, (QStringList { QStringLiteral("always"), QStringLiteral("mine") })) << shown;
    EXPECT_TRUE(output.dosErrors.isEmpty()) << shown;
}

// A display discards what is still queued before each request and sends its
// script only to a connection that does not have it yet. A script discarded
// before it went out leaves the connection without it: the next request
// sends it again, and its results are the script's.
TEST_F(RealAgentTest, AScriptDiscardedBeforeItWentOutGoesWithTheNextRequest)
{
    scripts::test::ScriptTestContext scriptContext;
    scripts::CPrepareScriptFiles files(scriptContext.context);
    files.Prepare(
        {}, { QStringLiteral("#!/bin/sh"), QStringLiteral("echo ran") }, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});

    CAgentConnection sender(bed.context);
    CAgentConnection receiver(bed.context);
    sender.SetAgent(LinkTestBed::Agent(QStringLiteral("agent"), agent.Port()), QStringLiteral("test"));
    sender.SetNotify(true);
    sender.SetCapabilities(0x30008004);
    sender.SetUnicodeAgent(true);
    const std::uint32_t reply = std::uint32_t(kReplyMessage);
    // The connect waits first, so both requests below are still queued when
    // the second one discards the first.
    sender.SetReconnectDelay(1000);
    sender.Connect(keeper.id, reply, 1);
    ASSERT_TRUE(WaitUntil([&] { return sender.GetSendStatistics().queueLength == 0; }));
    const auto request = [&](std::uint32_t instance) {
        sender.DiscardQueue();
        if (!sender.IsScriptSent()) {
            sender.SendScript(QStringLiteral("Test run"), files, instance, true);
            sender.SetScriptSent(true);
        }
        sender.RequestResults(keeper.id, reply, files, instance, 0);
    };
    request(3);
    request(4);

    ASSERT_TRUE(WaitUntil([&] { return keeper.LastState() == kLinkConnected || keeper.LastState() == kLinkFailed; }));
    ASSERT_EQ(keeper.LastState(), kLinkConnected) << keeper.statuses.back()->text.toStdString();
    receiver.QueueReceiveLoop(keeper.id, reply, sender);
    ASSERT_TRUE(WaitUntil([&] { return !keeper.Replies<CScriptOutputReply>().empty(); }));
    const CScriptOutputReply& output = *keeper.Replies<CScriptOutputReply>().front();
    EXPECT_EQ(output.instance, 4u);
    EXPECT_EQ(output.scriptOutput, QStringList { QStringLiteral("ran") })
        << (output.scriptOutput + output.scriptErrors).join(u'|').toStdString();
}

// A script run on its own link, as an alarm runs one, answers the agent's
// refusals: a script the agent could not store, and one it could not start.
TEST_F(RealAgentTest, AScriptRunFailsWhereTheAgentRefusesTheScript)
{
    scripts::test::ScriptTestContext scriptContext;
    const CAgentDefinition definition = LinkTestBed::Agent(QStringLiteral("agent"), agent.Port());
    const auto newRun = [&](const QStringList& unixScript) {
        return std::make_unique<CAgentScriptRun>(
            bed.context, scriptContext.context, bed.environment, [&](const QString&) { return &definition; },
            QStringLiteral("Check"), QStringList(), unixScript, QStringList(), QStringList(), QStringList(),
            QStringList());
    };

    auto unstartable = newRun({ QStringLiteral("#!/no/such/shell"), QStringLiteral("echo never") });
    QString error;
    ASSERT_TRUE(unstartable->Connect(QString(), QStringLiteral("agent"), error)) << error.toStdString();
    ASSERT_TRUE(unstartable->SendScript(error)) << error.toStdString();
    EXPECT_FALSE(unstartable->CollectResults(error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The script could not start"))) << error.toStdString();

    // The agent's work folder replaced by a file: no connection folder can be made there.
    std::filesystem::remove_all(agent.Folder().file("work"));
    agent.Folder().write("work", "not a folder");
    auto unstored = newRun({ QStringLiteral("#!/bin/sh"), QStringLiteral("echo stored") });
    ASSERT_TRUE(unstored->Connect(QString(), QStringLiteral("agent"), error)) << error.toStdString();
    EXPECT_FALSE(unstored->SendScript(error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot create a connection folder"))) << error.toStdString();
}

} // namespace real_agent_test
} // namespace tw::connections::testing
