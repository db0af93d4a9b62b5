// The built-in displays in their windows: Machines, Agent Connections,
// Events and Ping against the project's agent in both of its modes (a
// private event-log folder, message files under the agent's registry), the
// fake agent's platforms filling the same displays, and what silence, a
// closed link, a lying record length and a forged index leave in them.

#include "console/core/tests/LogCapture.h"
#include "console/display/ui/tests/DisplayRefreshFixture.h"

#include "agent/fake/FakeAgent.h"
#include "agent/tests/AgentProcess.h"
#include "agent/tests/AgentTestClient.h"
#include "common/net/AgentOpcodes.h"
#include "console/archive/tests/ArchiveOdbcFolder.h"
#include "console/display/DisplayTypeNames.h"
#include "console/settings/CEventsPrefs.h"
#include "console/settings/CPrefs.h"
#include "platform/eventlog/EventLogFile.h"
#include "platform/icmp/IcmpEcho.h"
#include "platform/registry/Registry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>

namespace tw::display {
namespace built_in_displays_test {

using agent::fake::FakeAgent;
using agent::fake::FakeAgentOptions;
using agent::fake::FakeRule;
using agent::testing::AgentProcess;
namespace opcode = net::agent::opcode;

// The shared base of these tests. A test defines its agents by name and port, OpenBuiltIn opens a
// display on the names it is given, and Cell and WaitForCell read what the replies have put into
// the grid. Replies arrive while events are being handled, so a test first waits for a cell or a
// count that only an answer can bring, and compares the other cells after that.
class BuiltInDisplaysFixture : public test::DisplayRefreshFixture {
protected:
    // A new display of that type on the agents.
    CDspFrame* OpenBuiltIn(int type, const QStringList& agents)
    {
        // OpenBuiltInDisplay takes only the type, so the agents have to be in m_choice before it
        // is called. An empty list is allowed and opens the display on no agent.
        m_choice = StartParameters { agents, {}, {}, {} };
        CDspFrame* frame = m_template->OpenBuiltInDisplay(type);
        QApplication::processEvents();
        return frame;
    }
    // The text of a shown row's cell.
    static QString Cell(const CDspGridView& view, int row, int cell)
    {
        return view.GetFormat().GetCellText(row, cell).toString();
    }
    // Looks at the first row only. The row count is tested before the cell, so that row 0 is not
    // read from an empty grid. The condition is called again at each look, so it should only
    // inspect the text.
    bool WaitForCell(const CDspGridView& view, int cell, const std::function<bool(const QString&)>& good)
    {
        return WaitUntil([&] { return view.GetFormat().GetRowCount() > 0 && good(Cell(view, 0, cell)); });
    }
};

// Each test here runs once per mode string of the instantiation below. The console and the agent
// share Key(), and the event log is a folder that both the test and the agent process use, which
// is how a test can add records while the agent runs.
class RealAgentDisplaysTest : public BuiltInDisplaysFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The agent in the test's mode, with the console's key, defined as "box".
    bool StartAgent(std::vector<std::string> lines = {})
    {
        // The mode and the log folder go after the test's own lines: StartAgent({ "event_logs
        // Application" }) in the unix run gives "event_logs Application", "mode unix", then
        // "eventlog_folder" with its path.
        lines.push_back(std::string("mode ") + GetParam());
        lines.push_back("eventlog_folder " + m_logs.path().string());
        // The member is set before anything can fail, because the callers print m_agent->Output()
        // when this method returns false.
        m_agent = std::make_unique<AgentProcess>(lines);
        if (!m_agent->SetKey(0, Key()) || !m_agent->Start())
            return false;
        // The port is read only after a successful start, and the console learns of the agent
        // last. The third text is the description that the Machines display shows in cell 13.
        AddAgent(QStringLiteral("box"), m_agent->Port(), QStringLiteral("the test box"));
        return true;
    }
    // 32 from a client of the test's own.
    void SetTracing(bool on)
    {
        // This link is separate from the display's own. An ASSERT in here ends this helper only:
        // the failure is recorded, but the calling test goes on.
        agent::testing::AgentTestClient client(m_agent->Port());
        ASSERT_TRUE(client.SecureLink({ Key() }).secured);
        client.Request(opcode::kTracing).PutCount1(on ? 1 : 0);
        ASSERT_TRUE(client.SendOnly());
        // SendOnly waits for no answer, so a request that has one follows on the same link. When
        // Transact returns, the tracing request has gone ahead of it, and the caller's next
        // refresh can expect the new setting.
        client.Request(opcode::kAgentType);
        ASSERT_TRUE(client.Transact()) << "the 32 went before";
    }
    void Append(const std::string& text, std::uint32_t age)
    {
        // The log is opened anew for each record, so a test can append both before the agent
        // starts and while it is running.
        auto log = eventlog::EventLogFile::OpenLog(m_logs.path(), "Application", true);
        ASSERT_TRUE(log) << log.status().message();
        eventlog::NewEvent event;
        // The age is in seconds before now: 300 makes a record five minutes old, 0 makes it
        // current. The tests append their oldest record first, so record numbers and times rise
        // together.
        event.timeGenerated = std::uint32_t(std::time(nullptr)) - age;
        // The identifier and the source name below lead to the description. The archive test
        // repeats 0x40000010 in its message file and Copier as the last part of its registry key,
        // so a change here has to be made there too.
        event.eventId = 0x40000010;
        event.type = eventlog::kWarning;
        event.sourceName = "Copier";
        event.computerName = "BOX";
        event.strings = { text };
        ASSERT_TRUE(log->Append(event, event.timeGenerated));
    }

    // Declared before m_agent and so destroyed after it: the agent's process object goes first,
    // then the folder it was given.
    testsupport::TempFolder m_logs { "tw-display-logs" };
    std::unique_ptr<AgentProcess> m_agent;
};

TEST_P(RealAgentDisplaysTest, MachinesShowTheAgentAndItsTracing)
{
    ASSERT_TRUE(StartAgent()) << m_agent->Output();
    CDspFrame* frame = OpenBuiltIn(CDspGridView::kMachines, { QStringLiteral("box") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // Cell 8 is the one to wait for because the version comes with the agent's own answer. A row
    // alone proves nothing, since it can show the link's status before any answer. Once the
    // version is there, the other cells are compared without a wait.
    ASSERT_TRUE(WaitForCell(view, 8, [](const QString& text) { return text.startsWith(u"Tarnwell agent "); }))
        << Cell(view, 0, 3).toStdString();
    EXPECT_EQ(Cell(view, 0, 0), QStringLiteral("box"));
    EXPECT_TRUE(Cell(view, 0, 3).contains(u"Linux")) << "the operating system: " << Cell(view, 0, 3).toStdString();
    EXPECT_FALSE(Cell(view, 0, 5).isEmpty()) << "the local time";
    EXPECT_EQ(Cell(view, 0, 10), QStringLiteral("UTC (+0000)"));
    EXPECT_FALSE(Cell(view, 0, 9).isEmpty()) << "the build date";
    EXPECT_EQ(Cell(view, 0, 13), QStringLiteral("the test box"));
    EXPECT_TRUE(Cell(view, 0, 14).startsWith(QString::fromLatin1(GetParam()) + QStringLiteral(" mode")));
    // toUInt sets the flag to false for empty text or text that is no number, so an elapsed time
    // of 0 passes and a blank cell does not.
    bool number = false;
    Cell(view, 0, 7).toUInt(&number);
    EXPECT_TRUE(number) << "the elapsed time: " << Cell(view, 0, 7).toStdString();
    // The history must reach 1 with the first answer and 2 after the refresh below. Both are lower
    // limits, so an additional answer in between does no harm.
    const CHistoryRing* ring = view.GetFormat().GetRowEntry(0)->GetCell(15)->GetHistory();
    ASSERT_NE(ring, nullptr);
    EXPECT_GE((*ring)[1], 1u) << "the elapsed history";
    EXPECT_EQ(Cell(view, 0, 11), QStringLiteral("No"));

    // The cell read No before this, so Yes can only come from the switch. It shows what the agent
    // last answered, which is why each switch is followed by a RefreshNow and a wait.
    SetTracing(true);
    view.RefreshNow();
    EXPECT_TRUE(WaitForCell(view, 11, [](const QString& text) { return text == u"Yes"; }));
    EXPECT_GE((*view.GetFormat().GetRowEntry(0)->GetCell(15)->GetHistory())[1], 2u);
    SetTracing(false);
    view.RefreshNow();
    EXPECT_TRUE(WaitForCell(view, 11, [](const QString& text) { return text == u"No"; }));
}

TEST_P(RealAgentDisplaysTest, AgentConnectionsListThisConsole)
{
    ASSERT_TRUE(StartAgent()) << m_agent->Output();
    CDspFrame* frame = OpenBuiltIn(CDspGridView::kAgentConnections, { QStringLiteral("box") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitForCell(view, 3, [](const QString& user) { return user == u"tester"; }))
        << Cell(view, 0, 3).toStdString();
    EXPECT_EQ(view.GetFormat().GetRowCount(), 1) << "the display's one link";
    EXPECT_EQ(Cell(view, 0, 0), QStringLiteral("box"));
    EXPECT_FALSE(Cell(view, 0, 1).isEmpty()) << "the workstation";
    EXPECT_EQ(Cell(view, 0, 2), QStringLiteral("127.0.0.1"));
    // Accepts a form such as 05-MAR-2024 14:03:09; the value itself depends on when the test runs.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-[A-Z]{3}-\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(Cell(view, 0, 4))
                    .hasMatch())
        << Cell(view, 0, 4).toStdString();
    EXPECT_TRUE(Cell(view, 0, 5).startsWith(u"00:00:")) << Cell(view, 0, 5).toStdString();
    // The window's title may carry the mark " *" at this moment, while the name the agent lists
    // does not have it, so the mark is taken out before the two are compared.
    EXPECT_EQ(Cell(view, 0, 6), frame->windowTitle().remove(QStringLiteral(" *")));
}

TEST_P(RealAgentDisplaysTest, EventsShowTheAppendedRecordsNewestFirstAndArchiveThem)
{
    // A data source of this test's own in the program's ODBC configuration,
    // defined over a database file in the test's work folder.
    static int databases = 0;
    // The counter outlives a single test. When both modes run in one process, they get Display
    // Security 1 and Display Security 2, so the SELECT at the end finds only the rows of its own
    // run.
    const QString source = QStringLiteral("Display Security %1").arg(++databases);
    archive::test::sharedOdbcFolder();
    m_services.prefs().SetText(settings::kOdbcSecurityLogs, source);
    // Opening fails where the ODBC driver is not available. The test then runs with archiving off,
    // still checks the window, and skips only the database part.
    const bool archiving = m_services.odbcSecurity().Open();
    settings::CEventsPrefs prefs;
    prefs.SetDefaults();
    prefs.SetSaveOdbc(archiving);
    // The preferences have to be in the store before the display is opened, since the window gets
    // them from there and not from this object.
    prefs.LoadSave(m_services.settingsStore(), true);
    Append("first", 300);
    Append("second", 200);
    // The title differs on purpose from the record's computer name BOX and the console's name box,
    // so the archived rows show which of the three is used as MACHINENAME.
    ASSERT_TRUE(StartAgent({ "event_logs Application", "title EVENTBOX" })) << m_agent->Output();
    // The record's only string replaces %1, and the line end of the message becomes a blank in the
    // cell. With "second" the result is "Copied second. ", including the blank at the end.
    m_logs.write("copier.msg", "TWMSG 1\n0x40000010 Copied %1.\\r\\n\n");
    // This needs the folder of m_agent, so it comes after StartAgent. It also has to be finished
    // before the display opens, because the first events are asked for then and their descriptions
    // depend on this key.
    registry::Registry machine(m_agent->Folder().file("machine"));
    const std::string key = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Copier";
    ASSERT_TRUE(machine.createKey(key));
    ASSERT_TRUE(machine.setValue(key, { "EventMessageFile", registry::ValueType::String, m_logs.file("copier.msg") }));

    CDspFrame* frame = OpenBuiltIn(CDspGridView::kEvents, { QStringLiteral("box") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    EXPECT_TRUE(frame->windowTitle().startsWith(archiving ? u"Events, Archive=On" : u"Events, Archive=Off"))
        << frame->windowTitle().toStdString();
    // GetRowCount counts the rows on show, so each look brings the grid up to date first. The
    // tests that wait on GetEntryCount count the stored entries and do without this.
    ASSERT_TRUE(WaitUntil([&] {
        view.RefreshGrid();
        return view.GetFormat().GetRowCount() == 2;
    }));
    EXPECT_EQ(Cell(view, 0, 10), QStringLiteral("Copied second. ")) << "the newest first";
    EXPECT_EQ(Cell(view, 1, 10), QStringLiteral("Copied first. "));
    EXPECT_EQ(Cell(view, 0, 2), QStringLiteral("#BMP(192)"));
    EXPECT_EQ(Cell(view, 0, 1), QStringLiteral("Application"));

    Append("third", 0);
    view.RefreshNow();
    ASSERT_TRUE(WaitUntil([&] {
        view.RefreshGrid();
        return view.GetFormat().GetRowCount() == 3;
    }));
    EXPECT_EQ(Cell(view, 0, 10), QStringLiteral("Copied third. "));
    if (!archiving)
        GTEST_SKIP() << "the security database did not open here; the rows were not archived";
    QProcess sqlite;
    // The file is named after the data source, such as "Display Security 1.db". The sqlite3
    // program has to be on the path: if it cannot start, waitForFinished returns false and the
    // test fails.
    sqlite.start(QStringLiteral("sqlite3"),
        { m_services.programFolders().GetCommonWorkFolder() + u'/' + source + QStringLiteral(".db"),
            QStringLiteral("SELECT MACHINENAME, LOGFILE, RECORDNUMBER FROM NTEVENTLOG ORDER BY RECORDNUMBER") });
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    // Three rows, each record once: the refresh that brought the third record did not archive the
    // first two again. The order by record number makes the comparison exact.
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(),
        QByteArray("EVENTBOX|Application|1\nEVENTBOX|Application|2\nEVENTBOX|Application|3"));
}

TEST_P(RealAgentDisplaysTest, AnAgentThatRestartsSendsItsNewestEventsAgainAndEachIsShownOnce)
{
    settings::CEventsPrefs prefs;
    prefs.SetDefaults();
    prefs.LoadSave(m_services.settingsStore(), true);
    Append("first", 300);
    Append("second", 200);
    ASSERT_TRUE(StartAgent({ "event_logs Application" })) << m_agent->Output();
    CDspFrame* frame = OpenBuiltIn(CDspGridView::kEvents, { QStringLiteral("box") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(WaitUntil([&] { return view.GetFormat().GetEntryCount() == 2; }));

    // The restarted agent serves the display's new link as a new console:
    // its first answer is the newest records again, the two shown included.
    m_agent->Stop();
    // The console's definition of the agent holds this port number, so the display can only find
    // the restarted agent if it listens on the same port.
    const std::uint16_t port = m_agent->Port();
    ASSERT_TRUE(m_agent->Start()) << m_agent->Output();
    ASSERT_EQ(m_agent->Port(), port) << "the agent is back on its port";
    Append("third", 0);
    // RefreshNow is repeated because an early one may still meet the broken link. The wait accepts
    // more than three entries, so that duplicates fail the exact count below and do not just run
    // into the time limit.
    ASSERT_TRUE(WaitUntil([&] {
        view.RefreshNow();
        return view.GetFormat().GetEntryCount() >= 3;
    }));
    // Gives late duplicates half a second to arrive before the count has to be exactly three.
    Pump(500);
    view.RefreshGrid();
    ASSERT_EQ(view.GetFormat().GetEntryCount(), 3);
    EXPECT_EQ(Cell(view, 0, 14), QStringLiteral("third"));
    EXPECT_EQ(Cell(view, 1, 14), QStringLiteral("second"));
    EXPECT_EQ(Cell(view, 2, 14), QStringLiteral("first"));
}

TEST_P(RealAgentDisplaysTest, TheStoreLimitsKeepTheNewestEntries)
{
    settings::CEventsPrefs prefs;
    prefs.SetDefaults();
    prefs.SetMaxEntries(10);
    prefs.SetRemoveAfter(3600);
    prefs.LoadSave(m_services.settingsStore(), true);
    // The ages run from 120 down to 109 seconds, far below the 3600 after which entries are
    // removed. Only the limit of 10 entries can take any away, so the two limits are not mixed up
    // in the result.
    for (std::uint32_t i = 0; i < 12; ++i)
        Append("event " + std::to_string(i), 120 - i);
    ASSERT_TRUE(StartAgent({ "event_logs Application" })) << m_agent->Output();
    CDspFrame* frame = OpenBuiltIn(CDspGridView::kEvents, { QStringLiteral("box") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // All 12 are stored at first: arriving entries are not cut to the limit. The timer only has to
    // be active, as the limits are applied by a direct call below and the test need not wait for
    // it.
    ASSERT_TRUE(WaitUntil([&] { return view.GetFormat().GetEntryCount() == 12; }));
    EXPECT_NE(view.findChild<QTimer*>(QStringLiteral("1012")), nullptr);
    EXPECT_TRUE(view.findChild<QTimer*>(QStringLiteral("1012"))->isActive());
    view.ApplyEventsLimits();
    // Two of the 12 go, event 0 and event 1. Row 0 is then event 11 and row 9 is event 2.
    ASSERT_EQ(view.GetFormat().GetEntryCount(), 10);
    EXPECT_EQ(view.GetFormat().GetRowCount(), 10);
    EXPECT_EQ(Cell(view, 0, 14), QStringLiteral("event 11")) << "the newest stays first";
    EXPECT_EQ(Cell(view, 9, 14), QStringLiteral("event 2")) << "the two oldest went";
}

TEST_P(RealAgentDisplaysTest, APingOfTheLoopbackReadsOk)
{
    {
        // The trial socket lives in a block of its own, so it is closed again before the agent and
        // the display start.
        const Result<icmp::IcmpEcho> probe = icmp::IcmpEcho::Open();
        if (!probe)
            GTEST_SKIP() << "no ICMP socket may be opened here: " << probe.status().message();
    }
    ASSERT_TRUE(StartAgent()) << m_agent->Output();
    CDspFrame* frame = OpenBuiltIn(CDspGridView::kPing, { QStringLiteral("box") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // Waits for any status, not for OK, so that a ping that fails shows its own text in the
    // comparison below.
    ASSERT_TRUE(WaitForCell(view, 7, [](const QString& status) { return !status.isEmpty(); }));
    EXPECT_EQ(Cell(view, 0, 7), QStringLiteral("OK"));
    EXPECT_EQ(Cell(view, 0, 2), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Cell(view, 0, 9), QStringLiteral("0"));
}

// The parameter is also the end of the test's name, so a new mode string may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, RealAgentDisplaysTest, ::testing::Values("unix", "windows"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

class FakeAgentDisplaysTest : public BuiltInDisplaysFixture {
protected:
    // Gives null if the agent does not start. The caller owns the agent and has to keep it for as
    // long as its displays are to be answered.
    std::unique_ptr<FakeAgent> Start(std::uint32_t word)
    {
        FakeAgentOptions options;
        options.keys = { Key() };
        options.typeWord = word;
        options.computer = "HOST";
        options.displayAnswers = true;
        auto agent = std::make_unique<FakeAgent>(options);
        return agent->Start() ? std::move(agent) : nullptr;
    }
};

TEST_F(FakeAgentDisplaysTest, EachPlatformFillsTheDisplays)
{
    const struct {
        std::uint32_t word;
        const char* system;
    } platforms[] = {
        { agent::fake::kWordVms, "OpenVMS V7.3-2" },
        { agent::fake::kWordAs400, "OS/400 V5R2M0" },
        { agent::fake::kWordMvs, "z/OS 1.4" },
        { agent::fake::kWordTandem, "NonStop Kernel G06.24" },
        { agent::fake::kWordWindowsNt, "Windows NT 4.0 (Build 1381: Service Pack 6)" },
    };
    for (const auto& platform : platforms) {
        const auto agent = Start(platform.word);
        ASSERT_NE(agent, nullptr);
        // The name is built from the type word, so each platform gets an agent of its own and its
        // displays cannot show rows of the one before.
        const QString name = QStringLiteral("host%1").arg(platform.word);
        AddAgent(name, agent->Port());
        CDspFrame* machines = OpenBuiltIn(CDspGridView::kMachines, { name });
        ASSERT_NE(machines, nullptr);
        EXPECT_TRUE(WaitForCell(machines->GetGridView(), 3, [&](const QString& os) {
            return os == QString::fromLatin1(platform.system);
        })) << platform.system;
        CDspFrame* lines = OpenBuiltIn(CDspGridView::kAgentConnections, { name });
        EXPECT_TRUE(WaitForCell(lines->GetGridView(), 3, [](const QString& user) { return user == u"operator"; }));
        CDspFrame* events = OpenBuiltIn(CDspGridView::kEvents, { name });
        CDspGridView& view = events->GetGridView();
        EXPECT_TRUE(WaitUntil([&] { return view.GetFormat().GetEntryCount() == 3; })) << platform.system;
        // The windows are closed while this round's agent still exists; it is destroyed at the end
        // of the loop body. The next platform starts with no display open.
        m_frame->Windows().CloseAll();
    }
}

TEST_F(FakeAgentDisplaysTest, SilenceAndAClosedLinkLeaveTheirRows)
{
    const auto agent = Start(agent::fake::kWordWindowsNt);
    ASSERT_NE(agent, nullptr);
    // The link itself comes up as usual and only the machine request stays unanswered, which
    // separates an agent that is silent from one that cannot be reached.
    agent->AddRule({ opcode::kMachineInfo, {}, agent::fake::FakeAction::Silence, {}, 0, std::chrono::milliseconds(0) });
    AddAgent(QStringLiteral("nt"), agent->Port());
    CDspFrame* machines = OpenBuiltIn(CDspGridView::kMachines, { QStringLiteral("nt") });
    ASSERT_NE(machines, nullptr);
    CDspGridView& silent = machines->GetGridView();
    // The link's status shows where the machine's facts would be.
    ASSERT_TRUE(WaitForCell(silent, 2, [](const QString& host) { return host.startsWith(u"Host socket = "); }));
    // An answer that should not come cannot be waited for, so the test allows it 300 ms before it
    // checks that the version is still empty.
    Pump(300);
    EXPECT_TRUE(Cell(silent, 0, 8).isEmpty()) << "no version: the agent said nothing";
    EXPECT_FALSE(Cell(silent, 0, 3).isEmpty());

    CDspFrame* lines = OpenBuiltIn(CDspGridView::kAgentConnections, { QStringLiteral("nt") });
    CDspGridView& view = lines->GetGridView();
    // The row has to be there first. Otherwise the count of 0 below would also be met by a display
    // that was never filled. The closing rule is added only after this for the same reason.
    ASSERT_TRUE(WaitUntil([&] { return view.GetFormat().GetRowCount() == 1; }));
    agent->AddRule({ opcode::kAgentLines, {}, agent::fake::FakeAction::Close, {}, 0, std::chrono::milliseconds(0) });
    // The next sends on the closed link fail: the agent's rows go.
    EXPECT_TRUE(WaitUntil([&] {
        view.RefreshNow();
        return view.GetFormat().GetRowCount() == 0;
    })) << "the failed link takes the rows";
}

TEST_F(FakeAgentDisplaysTest, ALyingLengthOrAForgedIndexIsDropped)
{
    tw::test::LogCapture log;
    const auto agent = Start(agent::fake::kWordWindowsNt);
    ASSERT_NE(agent, nullptr);
    agent->AddRule(
        { opcode::kDisplayData, {}, agent::fake::FakeAction::LyingLength, {}, 0, std::chrono::milliseconds(0) });
    agent->AddRule(
        { opcode::kMachineInfo, {}, agent::fake::FakeAction::ForgedIndex, {}, 0, std::chrono::milliseconds(0) });
    AddAgent(QStringLiteral("nt"), agent->Port());
    CDspFrame* events = OpenBuiltIn(CDspGridView::kEvents, { QStringLiteral("nt") });
    ASSERT_NE(events, nullptr);
    // A dropped reply leaves nothing in the grid to wait for, so its log line is the sign that it
    // has arrived. Only then does the count of 0 entries mean anything.
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& entry : log.Entries())
            if (entry->GetLines().value(0).contains(u"was dropped: its record does not read"))
                return true;
        return false;
    }));
    EXPECT_EQ(events->GetGridView().GetFormat().GetEntryCount(), 0);

    CDspFrame* machines = OpenBuiltIn(CDspGridView::kMachines, { QStringLiteral("nt") });
    CDspGridView& view = machines->GetGridView();
    // Here the connections' count of dropped replies is the sign. The short pump after it leaves
    // time for a reply that got through all the same to reach the view.
    ASSERT_TRUE(WaitUntil([&] { return m_services.connectionsContext().GetDroppedReplies() > 0; }));
    Pump(200);
    EXPECT_TRUE(Cell(view, 0, 8).isEmpty()) << "the forged reply filled no row";
    EXPECT_EQ(view.GetReplyCount(), 0u);
}

// A built-in display is no custom display of its type's name: opening a
// custom display of that name gives a window of its own, which opening it
// again then activates.
TEST_F(BuiltInDisplaysFixture, ACustomDisplayNamedAsABuiltInTypeOpensItsOwnWindow)
{
    for (const int type : { CDspGridView::kMachines, CDspGridView::kAgentConnections, CDspGridView::kPing }) {
        CDspFrame* builtIn = OpenBuiltIn(type, {});
        ASSERT_NE(builtIn, nullptr);
        QString name;
        // The name is looked up from the type, so the custom definition carries exactly the text
        // under which the program knows the built-in display.
        ASSERT_TRUE(CDisplayTypeNames().Lookup(std::uint32_t(type), name));
        const customdisplay::CCusDspDef definition = Definition(name, { QStringLiteral("# {{NO_AGENT_SCRIPTS") });

        CDspFrame* custom = OpenOn(definition, {});
        ASSERT_NE(custom, nullptr) << name.toStdString();
        EXPECT_NE(custom, builtIn) << name.toStdString();
        EXPECT_EQ(custom->GetGridView().GetDisplayType(), CDspGridView::kCustom) << name.toStdString();
        EXPECT_EQ(builtIn->GetGridView().GetDisplayType(), type) << name.toStdString();
        // The same definition has to lead back to the custom window already open, and not to the
        // built-in one or to a third.
        EXPECT_EQ(OpenOn(definition, {}), custom) << name.toStdString();
        m_frame->Windows().CloseAll();
    }
}

} // namespace built_in_displays_test
} // namespace tw::display
