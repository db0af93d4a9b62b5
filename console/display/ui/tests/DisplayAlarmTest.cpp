// An alarm fires and notifies: a custom display on the project's agent (in
// Windows NT mode, recording what it gets) with the alarm "Disk" raises at a
// refresh; the alarms thread runs the client script, the agent script and
// the mail; the main frame completes the alarm into the archive, the event
// log, the Alarms tab, the outstanding list and the alarm bar, and the
// display window may not close while the alarm is away.

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/tests/AlarmProcessorBed.h"
#include "console/alarms/tests/BackgroundTestBed.h"
#include "console/archive/tests/ArchiveOdbcFolder.h"
#include "console/core/LogEntry.h"
#include "console/core/SyslogEventSink.h"
#include "console/core/tests/LogCapture.h"
#include "console/core/tests/SyslogPeer.h"
#include "console/display/ui/tests/DisplayRefreshFixture.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/ui/CMarqueeBar.h"
#include "console/shell/ui/CMarqueeStatusBar.h"

#include "agent/tests/AgentProcess.h"
#include "platform/mail/tests/SmtpListener.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw::display {
namespace display_alarm_test {

using agent::testing::AgentProcess;
using alarms::CAlarmDefinition;

class DisplayAlarmTest : public test::DisplayRefreshFixture {
protected:
    void SetUp() override
    {
        DisplayRefreshFixture::SetUp();
        ASSERT_TRUE(m_syslog.bound());
        m_services.alarmProcessor().SetEventLog(&m_events);
        ASSERT_TRUE(m_services.odbcArchive().Open());
        ASSERT_TRUE(m_agent.SetKey(0, Key()));
        ASSERT_TRUE(m_agent.Start()) << m_agent.Output();
        AddAgent(QStringLiteral("web1"), m_agent.Port());
        ASSERT_TRUE(m_services.alarmsThread().StartThread());
        m_services.alarmProcessor().AddListener(&m_listener);
    }
    void TearDown() override
    {
        m_services.alarmProcessor().RemoveListener(&m_listener);
        m_services.alarmsThread().QueueExit();
        m_services.alarmsThread().WaitForEnd(alarms::test::kPatience);
        m_services.alarmProcessor().SetEventLog(nullptr);
        // The archive's database goes with the test, as the data source
        // defined for it does (m_sources), so the next archive opened under
        // the name starts afresh.
        m_services.odbcArchive().Close();
        QFile::remove(ArchiveDatabase());
        DisplayRefreshFixture::TearDown();
    }

    QString ArchiveDatabase()
    {
        return m_services.programFolders().GetCommonWorkFolder() + QStringLiteral("/Tarnwell Archive.db");
    }

    // "Disk": an error when a name is "disk", archived, in the event log
    // and the logfile, with a client script that waits for the test, a
    // Windows agent script and mail to ops.
    CAlarmDefinition Disk() const
    {
        CAlarmDefinition disk;
        disk.InitNew(QStringLiteral("tester"), m_clock.now());
        disk.SetTitle(QStringLiteral("Disk"));
        disk.SetRaiseMode(0);
        disk.SetLevel(2);
        alarms::CCriterion name;
        name.SetEnabled(true).SetDisplayType(2).SetColumnTitle(QStringLiteral("Name"));
        name.SetValueType(alarms::kValueText).SetMatch(0).SetValue(QStringLiteral("disk"));
        disk.SetTestFlags(0, alarms::kTestDo | alarms::kTestAll);
        disk.AddCriterion(0, name);
        disk.SetArchive(true);
        disk.SetEventLog(true);
        disk.SetLogfile(true);
        disk.SetRunClientScript(true);
        disk.SetClientScript(
            { QStringLiteral("select(undef, undef, undef, 0.05) until -e '%1';").arg(m_perl.Mark(QStringLiteral("go"))),
                QStringLiteral(
                    "print \"\\@{{on Client\\n\"; print \"client ran for $INPUT_SV\\n\"; print \"\\@{{off\\n\";") });
        disk.SetRunAgentScript(true);
        disk.SetAgentScript(alarms::kWindows, { QStringLiteral("print \"agent script for Disk\\n\";") });
        disk.SetMapiMail(true);
        disk.SetMailSubject(QStringLiteral("Disk alarm"));
        disk.AddMailRule(true, { true, true, true, true, true, true, true }, QStringLiteral("0000"),
            QStringLiteral("2359"), false, false, QStringLiteral("ops@example.test"));
        return disk;
    }
    // The agent's stored file that holds the line.
    std::string AgentFileWith(const std::string& line) const
    {
        const std::string folder = m_records.file("web1");
        if (!std::filesystem::exists(folder))
            return {};
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find("-file-") == std::string::npos)
                continue;
            const std::string text = m_records.read("web1/" + name);
            if (text.find(line) != std::string::npos)
                return text;
        }
        return {};
    }

    // The results requests the agent got.
    int ResultsRequests() const
    {
        int count = 0;
        const std::string folder = m_records.file("web1");
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                count += entry.path().filename().string().ends_with("-in-15.txt") ? 1 : 0;
        return count;
    }

    tw::test::LogCapture m_log { m_services.diagnosticLog() };
    // The data source the archive defines goes with the test.
    const archive::test::KeptDataSources m_sources;
    alarms::test::PerlBed m_perl;
    tools::test::SyslogPeer m_syslog;
    tools::SyslogEventSink m_events { QStringLiteral("Tarnwell"), m_syslog.path() };
    testsupport::TempFolder m_records { "tw-display-alarm" };
    AgentProcess m_agent { { "mode windows", "module_folder " + AgentProcess::ModuleFolder(),
        "record_folder " + m_records.file("web1") } };
    alarms::test::Listener m_listener;
};

TEST_F(DisplayAlarmTest, AnAlarmFiresAtARefreshAndNotifies)
{
    testsupport::SmtpListener listener;
    m_services.prefs().SetText(settings::kAlarmsSmtpAddress, QString::fromStdString(listener.host()));
    m_services.prefs().SetText(settings::kAlarmsSenderAddress, QStringLiteral("console@example.test"));
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Disks")), { QStringLiteral("web1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    // Set before the first reply, which raises it; its client script waits.
    ASSERT_EQ(view.GetReplyCount(), 0u);
    view.SetAlarm(Disk());
    ASSERT_TRUE(WaitUntil([&] { return view.GetReplyCount() == 1; }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return frame->GetPendingAlarmCount() == 1; }, 30000));
    EXPECT_FALSE(m_frame->Windows().Close(frame)) << "the display waits for its alarm";
    m_perl.Touch(QStringLiteral("go"));
    ASSERT_TRUE(WaitUntil([&] { return m_services.alarmProcessor().GetOutstandingCount() == 1; }, 30000));
    EXPECT_EQ(frame->GetPendingAlarmCount(), 0);

    // The client script's output.
    const auto client = m_log.WithTitle(QStringLiteral("Alarm: Disk (Management Console Script) Client"));
    ASSERT_EQ(client.size(), 1u);
    EXPECT_EQ(client[0]->GetLines(), QStringList { QStringLiteral("client ran for web1") });
    // The agent script in the agent's record folder.
    EXPECT_FALSE(AgentFileWith("print \"agent script for Disk\\n\";").empty());
    // The mail: the description, the trace and the entry.
    listener.Finish();
    ASSERT_EQ(listener.mails.size(), 1u);
    const std::string& mail = listener.mails[0].data;
    EXPECT_NE(mail.find("Subject: Disk alarm\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("\n\nCorrective action may be required.\n\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Match [1] Column title: \"Name\", value: \"disk\""), std::string::npos) << mail;
    EXPECT_NE(mail.find("\nAgent ..: web1\nName ...: disk\n"), std::string::npos) << mail;

    // The Alarms tab.
    const auto logged = m_log.WithTitle(QStringLiteral("Alarm: Disk"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]->GetEntryCode(), kLogAlarms);
    EXPECT_EQ(logged[0]->GetStatusCode(), 1);
    const QStringList lines = logged[0]->GetLines();
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Alarm"));
    EXPECT_EQ(lines[1], QStringLiteral("Title .......: Disk"));
    EXPECT_EQ(lines[7], QStringLiteral("Entry / Test Criteria"));
    EXPECT_EQ(lines.mid(8), (QStringList { QStringLiteral("Agent ..: web1"), QStringLiteral("Name ...: disk") }));
    // The event log.
    const QString datagram = QString::fromUtf8(m_syslog.receive());
    EXPECT_TRUE(datagram.startsWith(QStringLiteral("<11>Tarnwell["))) << datagram.toStdString();
    EXPECT_TRUE(datagram.contains(QStringLiteral("[category 2, event 1073741826] \r\n\tTitle\tDisk")))
        << datagram.toStdString();
    // The archive.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
        { ArchiveDatabase(), QStringLiteral("SELECT ALARMTITLE, ALARMLEVEL FROM ALARMDATA_EX") });
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), QByteArray("Disk|Error"));
    // The listeners and the alarm bar.
    QApplication::processEvents();
    EXPECT_EQ(m_listener.Codes(), QList<qint64> { 0 });
    EXPECT_EQ(m_frame->AlarmBar()->Marquee().Lines().value(0), QStringLiteral("There is 1 outstanding alarm"));

    EXPECT_TRUE(m_frame->Windows().Close(frame));
}

TEST_F(DisplayAlarmTest, AScriptsRefreshMarkRefreshesTheDisplayOfItsAlarmAtOnce)
{
    const int before = ResultsRequests();
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Disks")), { QStringLiteral("web1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_EQ(view.GetReplyCount(), 0u);
    CAlarmDefinition disk = Disk();
    disk.SetRunAgentScript(false);
    disk.SetMapiMail(false);
    disk.SetClientScript({ QStringLiteral("print \"{{REFRESH_DISPLAY}}\\n\";") });
    view.SetAlarm(disk);
    ASSERT_TRUE(WaitUntil([&] { return m_services.alarmProcessor().GetOutstandingCount() == 1; }, 30000));
    // The alarm's own refresh follows the one that raised it.
    EXPECT_TRUE(WaitUntil([&] { return ResultsRequests() >= before + 2; }, 30000)) << ResultsRequests();
}

} // namespace display_alarm_test
} // namespace tw::display
