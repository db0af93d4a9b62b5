// A display's agent links that fail: a closed port, an agent whose keys do
// not match and a link the agent drops give their Errors-tab entries, the
// agent's rows go, and the pair is opened again after its delay (never after
// a key mismatch); the statistics snapshot shows each pair.

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/CommsStatistics.h"
#include "console/core/tests/LogCapture.h"
#include "console/display/ui/CCommsStatisticsDlg.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/display/ui/tests/DisplayRefreshFixture.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include "agent/fake/FakeAgent.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "testing/HostProcesses.h"
#include "testing/Loopback.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace tw::display {
namespace display_comms_test {

using agent::fake::FakeAgent;
using agent::fake::FakeAgentOptions;
namespace field = net::agent;
namespace opcode = net::agent::opcode;

// When each error report of a link reaches the user-interface thread, taken
// as the report arrives, before the view handles it and opens the pair
// again: the times stay true however late the test looks at the log.
class ErrorReportTimes final : public QObject {
public:
    ErrorReportTimes()
    {
        m_clock.start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ErrorReportTimes() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == shell::MessageRegistry::type(shell::RegisteredMessage::CommsError))
            times.push_back(m_clock.elapsed());
        return false;
    }

    std::vector<qint64> times;

private:
    QElapsedTimer m_clock;
};

class DisplayCommsTest : public test::DisplayRefreshFixture {
protected:
    // Errors-tab entries titled "Links: <text>".
    std::vector<const CLogEntry*> Errors(tw::test::LogCapture& log, const QString& text)
    {
        std::vector<const CLogEntry*> found;
        for (const CLogEntry* entry : log.WithTitle(QStringLiteral("Links: ") + text))
            if (entry->GetEntryCode() == kLogErrors)
                found.push_back(entry);
        return found;
    }

    static std::unique_ptr<FakeAgent> StartAgent(const std::string& key)
    {
        FakeAgentOptions options;
        options.keys = { key };
        auto agent = std::make_unique<FakeAgent>(options);
        if (!agent->Start())
            return nullptr;
        agent->AddReply(opcode::kResults, [](net::CAgentMessage& reply) {
            reply.Put(field::kScriptOutput, { "NA : disk", "@" });
        });
        return agent;
    }

    static std::size_t Connections(const FakeAgent& agent)
    {
        std::uint32_t highest = 0;
        for (const agent::fake::ReceivedRequest& request : agent.Received())
            highest = std::max(highest, request.connection);
        return highest;
    }
};

TEST_F(DisplayCommsTest, AClosedPortIsLoggedAndTriedAgainAfterTheRefusedDelay)
{
    const std::uint16_t closed = testsupport::freeLoopbackPort();
    AddAgent(QStringLiteral("gone"), closed, QStringLiteral("Nobody listens"));
    tw::test::LogCapture log(m_services.diagnosticLog());
    ErrorReportTimes reports;
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Links")), { QStringLiteral("gone") });
    ASSERT_NE(frame, nullptr);
    const QString refused = QStringLiteral("Connection refused.");
    ASSERT_TRUE(WaitUntil([&] { return Errors(log, refused).size() == 1; }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return Errors(log, refused).size() == 2; }, 5000));
    ASSERT_GE(reports.times.size(), 2U);
    EXPECT_GE(reports.times[1] - reports.times[0], kRefusedDelay.count()) << "attempts a delay apart, not at once";
    const CLogEntry& entry = *Errors(log, refused).front();
    EXPECT_EQ(entry.GetStatusCode(), 3);
    EXPECT_EQ(entry.GetLines(),
        (QStringList { QStringLiteral("Agent .......: gone"), QStringLiteral("Address .....: 127.0.0.1"),
            QStringLiteral("Port ........: %1").arg(closed), QStringLiteral("Description .: Nobody listens"),
            QStringLiteral("Check the agent is started on port %1").arg(closed) }));

    const connections::CCommsStatistics statistics = frame->GetGridView().BuildCommsStatistics();
    ASSERT_EQ(statistics.entries.size(), 1U);
    const connections::CCommsStatisticsEntry& row = statistics.entries.front();
    EXPECT_EQ(row.title, QStringLiteral("gone"));
    EXPECT_EQ(row.port, QString::number(closed));
    EXPECT_EQ(row.address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(row.sentBytes, 0U);
    EXPECT_EQ(row.sentWireBytes, 0U);
    EXPECT_EQ(row.receivedPackets, 0U);
    EXPECT_EQ(statistics.windowTitle, QStringLiteral("Links"));

    // "RegisteredMessage::DspMonitor" shows the statistics window with the
    // row, a link that sent nothing saving "0.0% Saved".
    CDspGridView& view = frame->GetGridView();
    const auto monitor = [&] {
        shell::RegisteredMessageEvent event(shell::MessageRegistry::type(shell::RegisteredMessage::DspMonitor), 0, 0);
        QCoreApplication::sendEvent(&view, &event);
    };
    monitor();
    CCommsStatisticsDlg* window = view.GetStatisticsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const CommsStatisticsModel& rows = window->Model();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.index(0, CommsStatisticsModel::AgentColumn).data().toString(), QStringLiteral("gone"));
    EXPECT_EQ(
        rows.index(0, CommsStatisticsModel::SentCompressionColumn).data().toString(), QStringLiteral("0.0% Saved"));
    EXPECT_EQ(rows.index(0, CommsStatisticsModel::StatusColumn).data().toString(), refused);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Comms: Links"));
    // Shown again, it is the same window.
    window->hide();
    monitor();
    EXPECT_EQ(view.GetStatisticsWindow(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DisplayCommsTest, TheLinkStateIconFollowsALinkWhoseRecordsComeFasterThanItsDelay)
{
    // Tried again every 100 ms, the refused link posts its status and error
    // records more often than the icon's 500 ms: the icon still shows the
    // failure while they keep coming.
    m_template->SetReconnectDelays({ std::chrono::milliseconds(100), kOtherDelay });
    AddAgent(QStringLiteral("gone"), testsupport::freeLoopbackPort());
    ErrorReportTimes reports;
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Links")), { QStringLiteral("gone") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    EXPECT_TRUE(WaitUntil([&] { return view.GetLinkState() == CDspStatusBar::kLinkFailed; }, 3000));
    // A loaded machine may have delivered fewer records by the time the icon
    // turned; the link goes on failing at its pace all the same.
    EXPECT_TRUE(WaitUntil([&] { return reports.times.size() >= 5U; }, 5000)) << "the link kept failing meanwhile";
}

TEST_F(DisplayCommsTest, LinksTheConsoleHasNoDescriptorsForFailWithTheReason)
{
    // Given its agents while the console can open no further descriptor,
    // each link of the display fails as a link that cannot connect does,
    // saying why, and the console goes on.
    AddAgent(QStringLiteral("first"), testsupport::freeLoopbackPort());
    AddAgent(QStringLiteral("second"), testsupport::freeLoopbackPort());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Links")), {});
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &previous), 0);
    const rlimit full { rlim_t(testsupport::lowestFreeDescriptor(::getpid())), previous.rlim_max };
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &full), 0);
    const auto agents = [&] {
        try {
            view.SetAgents({ QStringLiteral("first"), QStringLiteral("second") }, true);
            return std::string();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    }();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &previous), 0);
    ASSERT_EQ(agents, "") << "the console would end here";
    EXPECT_TRUE(WaitUntil([&] { return view.GetLinkState() == CDspStatusBar::kLinkFailed; }, 3000));
    const connections::CCommsStatistics statistics = view.BuildCommsStatistics();
    ASSERT_EQ(statistics.entries.size(), 2U);
    for (const connections::CCommsStatisticsEntry& row : statistics.entries)
        EXPECT_EQ(row.statusText, QStringLiteral("The link could not be started: Too many open files"))
            << row.title.toStdString();
}

TEST_F(DisplayCommsTest, AKeyMismatchIsLoggedOnceAndNeverTriedAgain)
{
    std::unique_ptr<FakeAgent> agent = StartAgent("another key");
    ASSERT_NE(agent, nullptr);
    AddAgent(QStringLiteral("locked"), agent->Port(), QStringLiteral("Wrong keys"));
    tw::test::LogCapture log(m_services.diagnosticLog());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Links")), { QStringLiteral("locked") });
    ASSERT_NE(frame, nullptr);
    const QString mismatch = QStringLiteral("Console <-> Agent security key mismatch.");
    ASSERT_TRUE(WaitUntil([&] { return Errors(log, mismatch).size() == 1; }, 5000));
    const CLogEntry& entry = *Errors(log, mismatch).front();
    EXPECT_EQ(entry.GetStatusCode(), 1);
    EXPECT_EQ(entry.GetLines().last(), QStringLiteral("Check the security keys"));
    EXPECT_EQ(entry.GetLines().first(), QStringLiteral("Agent .......: locked"));
    // Well past both delays: nothing more was tried.
    Pump(int(3 * kRefusedDelay.count()));
    EXPECT_EQ(Errors(log, mismatch).size(), 1U);
    EXPECT_EQ(Connections(*agent), 1U);
    CDspGridView& view = frame->GetGridView();
    EXPECT_FALSE(view.GetSendConnection(0)->IsAutoReconnect());
    const connections::CCommsStatistics statistics = view.BuildCommsStatistics();
    EXPECT_EQ(statistics.entries.front().state, connections::kStatisticsFailed);
    EXPECT_EQ(statistics.entries.front().statusText, mismatch);
}

TEST_F(DisplayCommsTest, AnAgentTheProfileRefusesIsTriedAgainAfterTheOtherDelay)
{
    std::unique_ptr<FakeAgent> agent = StartAgent(Key());
    ASSERT_NE(agent, nullptr);
    AddAgent(QStringLiteral("unix1"), agent->Port());
    // A session whose profile grants no kind of agent.
    LogOnAs(QStringLiteral("refused"), QStringLiteral("secret"), {});
    tw::test::LogCapture log(m_services.diagnosticLog());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Links")), { QStringLiteral("unix1") });
    ASSERT_NE(frame, nullptr);
    const QString refusal = QStringLiteral("No access to: UNIX (LINUX)");
    ASSERT_TRUE(WaitUntil([&] { return Connections(*agent) >= 2; }, 10000)) << "tried again";
    // The link logs the refusal with its lines; the display adds nothing.
    EXPECT_FALSE(log.WithTitle(refusal).empty());
    EXPECT_TRUE(Errors(log, refusal).empty());
    EXPECT_TRUE(frame->GetGridView().GetSendConnection(0)->IsAutoReconnect());
}

TEST_F(DisplayCommsTest, ADroppedLinkTakesTheAgentsRowsAndIsOpenedAgainSilently)
{
    std::unique_ptr<FakeAgent> agent = StartAgent(Key());
    ASSERT_NE(agent, nullptr);
    std::unique_ptr<FakeAgent> steady = StartAgent(Key());
    ASSERT_NE(steady, nullptr);
    AddAgent(QStringLiteral("flaky"), agent->Port());
    AddAgent(QStringLiteral("steady"), steady->Port());
    tw::test::LogCapture log(m_services.diagnosticLog());
    CDspFrame* frame
        = OpenOn(Definition(QStringLiteral("Links")), { QStringLiteral("flaky"), QStringLiteral("steady") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitUntil([&] { return view.Model().rowCount() == 2; }));

    const connections::CCommsStatistics before = view.BuildCommsStatistics();
    for (const connections::CCommsStatisticsEntry& row : before.entries) {
        EXPECT_EQ(row.state, connections::kStatisticsConnected) << row.title.toStdString();
        EXPECT_EQ(row.statusText, QStringLiteral("Connected OK"));
        EXPECT_GE(row.sentPackets, 3U) << "identity, type, script, results";
        EXPECT_GT(row.sentBytes, 0U);
        EXPECT_GT(row.sentWireBytes, 0U);
        EXPECT_GE(row.receivedPackets, 2U) << "type and results";
        EXPECT_GT(row.receivedBytes, 0U);
        EXPECT_GT(row.receivedWireBytes, 0U);
    }

    // The agent goes away; the requests of the next refreshes fail on its
    // link and the pair is opened again, first silently, then as refused.
    agent->Stop();
    agent.reset();
    ASSERT_TRUE(WaitUntil([&] {
        view.RefreshNow();
        return Column(view, 0) == QStringList { QStringLiteral("steady") };
    }));
    ASSERT_TRUE(WaitUntil([&] { return !Errors(log, QStringLiteral("Connection refused.")).empty(); }, 5000));
    for (const auto& entry : log.Entries())
        EXPECT_FALSE(entry->GetEntryCode() == kLogErrors && entry->GetTitle().startsWith(QStringLiteral("Links: "))
            && entry->GetTitle() != QStringLiteral("Links: Connection refused."))
            << entry->GetTitle().toStdString();
    EXPECT_TRUE(view.GetSendConnection(0)->IsAutoReconnect());
}

} // namespace display_comms_test
} // namespace tw::display
