// The completion of a returned alarm: the archive row in a private SQLite
// archive, the event in the syslog datagram, the Alarms-tab entry, the
// sound, the restore, the refresh and the indicators; an ignored alarm does
// none of them and still lets its display window go.

#include "console/alarms/tests/AlarmProcessorBed.h"

#include "console/archive/tests/ArchiveOdbcFolder.h"
#include "console/core/LogEntry.h"
#include "console/core/SyslogEventSink.h"
#include "console/core/tests/LogCapture.h"
#include "console/core/tests/SyslogPeer.h"
#include "console/settings/PrefsTable.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_actions_test {

using test::AlarmProcessorBed;

// gtest builds a new fixture for each test, so recorded sounds, windows and events do not carry
// over. The log is declared first and therefore outlives the bed, since members are destroyed in
// reverse order.
class AlarmActionsTest : public ::testing::Test {
protected:
    // "Disk" with every quick action.
    static CAlarmDefinition AllQuickActions(std::int32_t level = 2)
    {
        // The level is a parameter because the event type and the log icon depend on it; the
        // default 2 is an Error. Refresh is not among these settings: it is a mark on the raised
        // alarm.
        CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
        disk.SetLevel(level);
        disk.SetArchive(true);
        disk.SetEventLog(true);
        disk.SetLogfile(true);
        disk.SetPlaySound(true);
        disk.SetSoundFile(QStringLiteral("/usr/share/sounds/alarm.wav"));
        disk.SetRestoreUserInterface(true);
        return disk;
    }

    tw::test::LogCapture log;
    AlarmProcessorBed bed;
};

TEST_F(AlarmActionsTest, AReturnedAlarmRunsTheQuickActionsAndShowsTheIndicatorsThePreferencesAskFor)
{
    // With 7 the marquee, the bar and the browser are each shown once;
    // ActionsThatAreNotAskedForDoNothing sets 0 and expects none of them.
    bed.prefs.SetValue(settings::kAlarmsShow, 7);
    CAlarmDefinition disk = AllQuickActions();
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));

    ASSERT_EQ(bed.events.Entries().size(), 1u);
    const tools::EventEntry& event = bed.events.Entries().front();
    EXPECT_EQ(event.type, tools::EventType::Error);
    EXPECT_EQ(event.category, 2);
    // The syslog test below meets the same number in decimal: 0x40000002 is 1073741826.
    EXPECT_EQ(event.eventId, 0x40000002u);
    ASSERT_EQ(event.strings.size(), 1);
    // The whole alarm travels as one string of tab-separated labels and values, with the entry's
    // own columns last. Only the start and the end are compared.
    EXPECT_TRUE(event.strings[0].startsWith(QStringLiteral("\r\n\tTitle\tDisk\r\n\tType\tError\r\n")));
    EXPECT_TRUE(event.strings[0].endsWith(QStringLiteral("\r\n\t\r\n\tServer\tsrv1\r\n\tStatus\tlow")))
        << event.strings[0].toStdString();

    const auto entries = log.WithTitle(QStringLiteral("Alarm: Disk"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogAlarms);
    EXPECT_EQ(entries[0]->GetStatusCode(), 1);
    const QStringList lines = entries[0]->GetLines();
    // The headings stand at 0 and 7, six alarm fields at 1 to 6 and the entry's two columns at 8
    // and 9. The indents checked below follow this: 0 at the headings, 1 elsewhere.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Alarm"));
    EXPECT_EQ(lines[1], QStringLiteral("Title .......: Disk"));
    EXPECT_EQ(lines[7], QStringLiteral("Entry / Test Criteria"));
    EXPECT_EQ(lines.mid(8), (QStringList { QStringLiteral("Server ..: srv1"), QStringLiteral("Status ..: low") }));
    const QList<std::uint32_t> indents = entries[0]->GetIndents();
    EXPECT_EQ(indents, (QList<std::uint32_t> { 0, 1, 1, 1, 1, 1, 1, 0, 1, 1 }));

    EXPECT_EQ(bed.sounds.played, QStringList { QStringLiteral("/usr/share/sounds/alarm.wav") });
    EXPECT_EQ(bed.windows.restored, 1);
    EXPECT_EQ(bed.windows.marqueeShown, 1);
    EXPECT_EQ(bed.windows.barShown, 1);
    EXPECT_EQ(bed.windows.browserShown, 1);
    EXPECT_TRUE(bed.windows.refreshed.isEmpty());
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 1);
}

TEST_F(AlarmActionsTest, TheLevelChoosesTheLogIconAndTheEventType)
{
    struct Case {
        std::int32_t level;
        int status;
        tools::EventType type;
    };
    // The status codes do not follow the level: Warning is level 1 but status 3, Error is level 2
    // but status 1. Level 3 lies past the named levels and is treated like 0.
    const Case cases[] = { { 0, 0, tools::EventType::Information }, { 1, 3, tools::EventType::Warning },
        { 2, 1, tools::EventType::Error }, { 3, 0, tools::EventType::Information } };
    for (const Case& test : cases) {
        CAlarmDefinition disk = AllQuickActions(test.level);
        // The log and the events persist through the loop. A title of its own lets each level find
        // exactly one log entry, while back() picks the latest event.
        disk.SetTitle(QStringLiteral("Level %1").arg(test.level));
        ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));
        const auto entries = log.WithTitle(QStringLiteral("Alarm: Level %1").arg(test.level));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->GetStatusCode(), test.status) << test.level;
        EXPECT_EQ(bed.events.Entries().back().type, test.type) << test.level;
    }
}

TEST_F(AlarmActionsTest, ActionsThatAreNotAskedForDoNothing)
{
    bed.prefs.SetValue(settings::kAlarmsShow, 0);
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));
    EXPECT_TRUE(bed.events.Entries().empty());
    EXPECT_TRUE(log.WithTitle(QStringLiteral("Alarm: Disk")).empty());
    EXPECT_TRUE(bed.sounds.played.isEmpty());
    EXPECT_EQ(bed.windows.restored, 0);
    EXPECT_EQ(bed.windows.marqueeShown + bed.windows.barShown + bed.windows.browserShown, 0);
    // Even an alarm without any action counts as outstanding after its return; an ignored one does
    // not.
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 1);
}

TEST_F(AlarmActionsTest, AnIgnoredAlarmDoesNothingButLetItsWindowGo)
{
    bed.prefs.SetValue(settings::kAlarmsShow, 7);
    test::StubWindow window;
    CAlarmDefinition disk = AllQuickActions();
    disk.SetWindow(&window);
    // Raising and returning are separate steps here, so that the marks can be set on the alarm
    // after it leaves the queue and before it comes back.
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("srv1")));
    std::unique_ptr<CRaisedAlarm> raised = bed.queue.Take();
    ASSERT_NE(raised, nullptr);
    // Raising adds one to the window's pending count. The return has to take it off even for an
    // ignored alarm, or the count would stay at 1.
    EXPECT_EQ(window.pending.Count(), 1);
    raised->ignore = true;
    // The refresh mark is set as well, to show that ignore wins over it.
    raised->refresh = true;
    bed.processor.OnAlarmReturn(std::move(raised));
    EXPECT_EQ(window.pending.Count(), 0);
    EXPECT_TRUE(bed.events.Entries().empty());
    EXPECT_TRUE(log.WithTitle(QStringLiteral("Alarm: Disk")).empty());
    EXPECT_TRUE(bed.sounds.played.isEmpty());
    EXPECT_EQ(bed.windows.restored + bed.windows.marqueeShown + bed.windows.barShown + bed.windows.browserShown, 0);
    EXPECT_TRUE(bed.windows.refreshed.isEmpty());
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 0);
}

TEST_F(AlarmActionsTest, AScriptsRefreshMarkRefreshesTheDisplaysOfTheAlarm)
{
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("srv1")));
    std::unique_ptr<CRaisedAlarm> raised = bed.queue.Take();
    raised->refresh = true;
    bed.processor.OnAlarmReturn(std::move(raised));
    EXPECT_EQ(bed.windows.refreshed, QStringList { QStringLiteral("Disk") });
}

TEST_F(AlarmActionsTest, TheEventReachesTheSyslogSocketAsOneDatagram)
{
    tools::test::SyslogPeer peer;
    ASSERT_TRUE(peer.bound());
    tools::SyslogEventSink sink(QStringLiteral("Tarnwell"), peer.path());
    // This sink takes the place of the bed's event log, which is why bed.events stays empty at the
    // end.
    bed.processor.SetEventLog(&sink);
    CAlarmDefinition disk = AllQuickActions();
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));
    const QString datagram = QString::fromUtf8(peer.receive());
    // A syslog priority is the facility times 8 plus the severity: 11 is 1 * 8 + 3, a user-level
    // message of severity error, which fits level 2.
    EXPECT_TRUE(datagram.startsWith(QStringLiteral("<11>Tarnwell["))) << datagram.toStdString();
    EXPECT_TRUE(datagram.contains(QStringLiteral("]: [category 2, event 1073741826] \r\n\tTitle\tDisk\r\n")))
        << datagram.toStdString();
    EXPECT_TRUE(bed.events.Entries().empty()) << "the services' log got nothing";
}

TEST_F(AlarmActionsTest, TheArchiveRowHoldsTheTitleAndTheLevel)
{
    // The data source the archive defines and its database file go with the
    // test, so the next archive opened under the name starts afresh.
    const archive::test::KeptDataSources sources;
    const QString database = bed.folders.GetCommonWorkFolder() + QStringLiteral("/Tarnwell Archive.db");
    // The archive is closed before its file is removed. The guard also runs when an ASSERT leaves
    // the test early.
    const auto removed = qScopeGuard([&] {
        bed.archive.Close();
        QFile::remove(database);
    });
    ASSERT_TRUE(bed.archive.Open());
    CAlarmDefinition disk = AllQuickActions();
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));
    QProcess sqlite;
    // A separate process reads the row while the archive is still open, so the row must already be
    // committed. If the sqlite3 tool cannot be started, waitForFinished returns false and the test
    // fails.
    sqlite.start(QStringLiteral("sqlite3"),
        { database, QStringLiteral("SELECT ALARMTITLE, ALARMLEVEL, ALARMDESCRIPTION FROM ALARMDATA_EX") });
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    // By default sqlite3 separates columns with "|". The level is stored by name, so 2 reads back
    // as "Error".
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), QByteArray("Disk|Error|Corrective action may be required."))
        << sqlite.readAllStandardError().toStdString();
}

} // namespace alarm_actions_test
} // namespace tw::alarms
