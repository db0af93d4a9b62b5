// The alarm processor on an injected clock: the repeat rules with the
// once-only marker file, the outstanding list with its numbers, notices,
// cancels and expiry, the display window while an alarm is away, and the
// keys of display and agent alarms.

#include "console/alarms/tests/AlarmProcessorBed.h"

#include "console/core/LogEntry.h"
#include "console/display/RefreshAlarms.h"
#include "testing/ProcessesAtOnce.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_processor_test {

using test::AlarmProcessorBed;

// Gives each test a fresh processor bed and a listener. An alarm takes two steps: a raise puts it
// on the recording queue, and OnAlarmReturn makes or refreshes its outstanding record. Tests that
// call RaiseForEntry themselves look at the alarm between the steps; RaiseAndReturn does both at
// once.
class AlarmProcessorTest : public ::testing::Test {
protected:
    // The hex digits are kDiskKey, the key of "Disk" raised for srv1 with status "low". Another
    // title or server gives another key, so this path fits that one alarm.
    QString OnceOnlyFile() const
    {
        return bed.folders.GetWorkFolder() + QStringLiteral("/ALARM_ONCE_ONLY_948E2BD5.txt");
    }
    // The marker outlives the processor and would hold back "Disk" in the next test that raises it
    // once only. Removing a file that does not exist just returns false, so tests without a marker
    // need no special case.
    void TearDown() override { QFile::remove(OnceOnlyFile()); }

    // The sequence numbers of the outstanding alarms, oldest first.
    QList<quint32> Numbers() const
    {
        QList<quint32> numbers;
        for (const COutstandingAlarm& record : bed.processor.GetOutstandingAlarms())
            numbers.append(record.sequenceNumber);
        return numbers;
    }

    AlarmProcessorBed bed;
    // Declared after the bed and so destroyed before it; the processor has to cope with a listener
    // that goes first.
    test::Listener listener;
};

TEST_F(AlarmProcessorTest, EveryTimeRaisesOnEachEvaluationAndKnowsTheSecondAsARepeat)
{
    bed.processor.AddListener(&listener);
    // Repeats of 0 sets neither repeat bit, so no evaluation is held back.
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    const display::CDspEntry* entry = bed.Entry(QStringLiteral("srv1"));
    bed.processor.RaiseForEntry(disk, bed.format, *entry);
    // Raised before the first one is back: the key is remembered at the raise, not at the return,
    // which is why the second alarm already has raisedBefore set.
    bed.processor.RaiseForEntry(disk, bed.format, *entry);
    ASSERT_EQ(bed.queue.Count(), 2u);
    EXPECT_EQ(bed.queue.windows, (std::vector<quint32> { 7, 7 }));
    auto first = bed.queue.Take();
    auto second = bed.queue.Take();
    EXPECT_EQ(first->alarmKey, AlarmProcessorBed::kDiskKey);
    EXPECT_FALSE(first->raisedBefore);
    EXPECT_TRUE(second->raisedBefore);

    // Back twice, one record: the second refreshes it (code 2).
    bed.processor.OnAlarmReturn(std::move(first));
    bed.Advance(10);
    bed.processor.OnAlarmReturn(std::move(second));
    ASSERT_EQ(bed.processor.GetOutstandingCount(), 1);
    const COutstandingAlarm& record = bed.processor.GetOutstandingAlarms().front();
    // The record takes the time of the return. Both alarms were raised 10 seconds earlier, yet the
    // refreshed record shows the current time.
    EXPECT_EQ(record.raiseTime, bed.clock.now().toSecsSinceEpoch());
    // Code 0 announces a new record and 2 a refreshed one. Codes() first delivers events still
    // posted to the listener, so read it rather than the bare field.
    EXPECT_EQ(listener.Codes(), (QList<qint64> { 0, 2 }));
}

TEST_F(AlarmProcessorTest, AnIntervalOfFiveMinutesSuppressesUntil300SecondsWhateverTheClockIsSetTo)
{
    bed.processor.AddListener(&listener);
    // The low bits hold minutes: 5 gives 300 seconds.
    CAlarmDefinition disk = AlarmProcessorBed::Disk(CAlarmDefinition::kRepeatInterval | 5);
    const display::CDspEntry* entry = bed.Entry(QStringLiteral("srv1"));
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *entry));
    const qint64 raisedAt = bed.clock.now().toSecsSinceEpoch();

    bed.Advance(299);
    EXPECT_FALSE(bed.RaiseAndReturn(disk, *entry));
    // A suppressed raise puts nothing on the queue but still touches the existing record and sends
    // code 2.
    EXPECT_EQ(bed.processor.GetOutstandingAlarms().front().raiseTime, raisedAt + 299) << "the raise time is refreshed";
    EXPECT_EQ(listener.Codes(), (QList<qint64> { 0, 2 }));

    // 300 seconds after the raise, though only 1 second after the refresh: the interval counts
    // from the last real raise, so suppressed evaluations do not extend it.
    bed.Advance(1);
    bed.processor.RaiseForEntry(disk, bed.format, *entry);
    ASSERT_EQ(bed.queue.Count(), 1u);
    // This alarm is dropped without being returned, yet the raises below are suppressed. The
    // interval therefore starts again at the raise itself and does not wait for OnAlarmReturn.
    EXPECT_TRUE(bed.queue.Take()->raisedBefore);

    // The interval runs on however the clock is set meanwhile.
    for (const qint64 step : { -3600, 3600 }) {
        // Step changes the date and time without letting time pass, so neither step brings the end
        // of the interval nearer; the Advance(300) below does.
        bed.Step(step);
        bed.processor.RaiseForEntry(disk, bed.format, *entry);
        EXPECT_EQ(bed.queue.Count(), 0u) << step;
    }
    bed.Advance(300);
    bed.processor.RaiseForEntry(disk, bed.format, *entry);
    EXPECT_EQ(bed.queue.Count(), 1u);
}

TEST_F(AlarmProcessorTest, AnIntervalOfTheMostMinutesSuppressesTheRaiseAnHourLater)
{
    // 268,435,455 minutes: 510 years.
    CAlarmDefinition disk = AlarmProcessorBed::Disk(CAlarmDefinition::kRepeatInterval | 0x0FFFFFFF);
    const display::CDspEntry* entry = bed.Entry(QStringLiteral("srv1"));
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *entry));
    // The interval is 16,106,127,300 seconds, too many for 32 bits. Wrapped into a signed 32-bit
    // number it would be negative, and the alarm would be raised again at once.
    bed.Advance(3600);
    EXPECT_FALSE(bed.RaiseAndReturn(disk, *entry));
}

// A display cancels at the end of a refresh what the refresh did not raise
// again: a raise in the same second as the last one, returned or held back
// by the repeat rules, still counts.
TEST_F(AlarmProcessorTest, ARaiseInTheSameSecondChangesTheStampTheDisplayCompares)
{
    for (const std::uint32_t repeat : { 0U, CAlarmDefinition::kRepeatInterval | 5 }) {
        // A bed of its own for each case, so the key and record of the first do not carry over to
        // the second.
        AlarmProcessorBed raising;
        CAlarmDefinition disk = AlarmProcessorBed::Disk(repeat);
        const display::CDspEntry* entry = raising.Entry(QStringLiteral("srv1"));
        ASSERT_TRUE(raising.RaiseAndReturn(disk, *entry));
        // Numbers and stamps as a display would note them at the start of a refresh; the second
        // pair below is the state at its end.
        QList<quint32> startNumbers;
        QList<quint32> startStamps;
        raising.processor.GetDisplayAlarms(5, startNumbers, startStamps);
        ASSERT_EQ(startNumbers.size(), 1);

        // With repeats 0 the alarm is raised and returned again; with the interval it is held
        // back. The record must be marked as raised again either way.
        EXPECT_EQ(raising.RaiseAndReturn(disk, *entry), repeat == 0);
        QList<quint32> endNumbers;
        QList<quint32> endStamps;
        raising.processor.GetDisplayAlarms(5, endNumbers, endStamps);
        EXPECT_EQ(endNumbers, startNumbers);
        // The clock has not moved between the two reads, so a stamp made from the time in seconds
        // would be equal here and the display would cancel a live alarm.
        EXPECT_NE(endStamps, startStamps) << repeat;
        EXPECT_TRUE(display::AlarmsNotRaisedAgain(startNumbers, startStamps, endNumbers, endStamps).isEmpty());
    }
}

TEST_F(AlarmProcessorTest, BothRepeatBitsFollowTheInterval)
{
    CAlarmDefinition disk
        = AlarmProcessorBed::Disk(CAlarmDefinition::kRepeatInterval | CAlarmDefinition::kRepeatOnce | 5);
    const display::CDspEntry* entry = bed.Entry(QStringLiteral("srv1"));
    EXPECT_TRUE(bed.RaiseAndReturn(disk, *entry));
    // No marker is written when the interval bit is set too; with one, the raise after 360 seconds
    // below would be held back for good.
    EXPECT_FALSE(QFile::exists(OnceOnlyFile()));
    bed.Advance(60);
    EXPECT_FALSE(bed.RaiseAndReturn(disk, *entry));
    bed.Advance(300);
    EXPECT_TRUE(bed.RaiseAndReturn(disk, *entry));
}

TEST_F(AlarmProcessorTest, OnceOnlyWritesItsFileAndStaysSuppressedAfterACancelAndARestart)
{
    // With an empty work folder OnceOnlyFile() would name a file in the root directory.
    ASSERT_FALSE(bed.folders.GetWorkFolder().isEmpty());
    CAlarmDefinition disk = AlarmProcessorBed::Disk();
    const display::CDspEntry* entry = bed.Entry(QStringLiteral("srv1"));
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *entry));
    QFile marker(OnceOnlyFile());
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    const QByteArray text = marker.readAll();
    EXPECT_TRUE(text.startsWith("Alarm ..: Title .......: Disk\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n\nEntry ..: Server ..: srv1\nEntry ..: Status ..: low\n")) << text.toStdString();

    bed.Advance(60);
    EXPECT_FALSE(bed.RaiseAndReturn(disk, *entry));
    // Cancelling removes the record and the remembered key, so from here the marker file alone
    // holds the alarm back.
    bed.processor.CancelAlarms(Numbers(), false);
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 0);
    EXPECT_FALSE(bed.RaiseAndReturn(disk, *entry)) << "the key is forgotten, the file is not";

    // Another console on the same work folder.
    AlarmProcessorBed restarted;
    CAlarmDefinition again = AlarmProcessorBed::Disk();
    EXPECT_FALSE(restarted.RaiseAndReturn(again, *restarted.Entry(QStringLiteral("srv1"))));
    EXPECT_TRUE(QFile::exists(OnceOnlyFile())) << "never deleted";
}

// Consoles on one work folder raise a once-only alarm at the same moment:
// exactly one of them raises it.
TEST_F(AlarmProcessorTest, OnceOnlyRaisedByConsolesAtOnceIsRaisedOnce)
{
    constexpr int kRounds = 400;
    constexpr int kConsoles = 4;
    const QString folder = bed.folders.GetWorkFolder();
    for (int round = 0; round < kRounds; ++round) {
        // Each console that raised the alarm leaves a file of its own, because a variable changed
        // in another process would not reach this one.
        const auto raisedFile
            = [&](int console) { return folder + QStringLiteral("/raised-%1-%2").arg(round).arg(console); };
        EXPECT_TRUE(testsupport::RunsInProcessesAtOnce(kConsoles, [&](int console) {
            // Built inside the process, so no console has a remembered key and the marker file
            // decides between them.
            AlarmProcessorBed other;
            CAlarmDefinition disk = AlarmProcessorBed::Disk();
            if (other.RaiseAndReturn(disk, *other.Entry(QStringLiteral("srv1"))))
                QFile(raisedFile(console)).open(QIODevice::WriteOnly);
            return true;
        }));
        // Removing a file both counts it and clears it for the next round, as remove returns true
        // just for a file that was there.
        int raised = 0;
        for (int console = 0; console < kConsoles; ++console)
            raised += QFile::remove(raisedFile(console)) ? 1 : 0;
        EXPECT_EQ(raised, 1) << "round " << round;
        // A marker left behind would suppress all four consoles in the next round and make its
        // count 0, so a failure here ends the test.
        ASSERT_TRUE(QFile::remove(OnceOnlyFile()));
    }
}

TEST_F(AlarmProcessorTest, AnAlarmThatExpiresAfterAnHourGoesAtTheFirstExpiryAtLeast3600SecondsLater)
{
    bed.processor.AddListener(&listener);
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));
    CAlarmDefinition lasting = AlarmProcessorBed::Disk(0);
    lasting.SetTitle(QStringLiteral("Lasting"));
    lasting.SetExpiration(60); // the flag clear: never
    ASSERT_TRUE(bed.RaiseAndReturn(lasting, *bed.Entry(QStringLiteral("srv2"))));
    // The record holds the bare minutes; the flag that makes them count is not part of the value.
    ASSERT_EQ(bed.processor.GetOutstandingAlarms().front().expiration, 60u);

    // Neither alarm goes at 3599 seconds. At 3600 the limit is reached and counts as expired, but
    // the record leaves the list when ExpireAlarms is called, not by the passing of time.
    bed.Advance(3599);
    bed.processor.ExpireAlarms();
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 2);
    bed.Advance(1);
    bed.processor.ExpireAlarms();
    ASSERT_EQ(bed.processor.GetOutstandingCount(), 1);
    EXPECT_EQ(bed.processor.GetOutstandingAlarms().front().title, QStringLiteral("Lasting"));
    // Expiry forgets the key along with the record.
    EXPECT_FALSE(bed.processor.IsKnownKey(AlarmProcessorBed::kDiskKey));
    // Two new records, then one removal as code 1. The first ExpireAlarms call found nothing to
    // remove and sent nothing.
    EXPECT_EQ(listener.Codes(), (QList<qint64> { 0, 0, 1 }));
}

TEST_F(AlarmProcessorTest, SettingTheClockNeitherExpiresAnAlarmNorPutsItsExpiryOff)
{
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetExpiration(CAlarmDefinition::kExpires | 60);
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));

    // After both steps the clock reads 3600 seconds later than at the raise, with no time passed.
    // An expiry worked out from date and time would drop the alarm at the second step.
    for (const qint64 step : { -3600, 7200 }) {
        bed.Step(step);
        bed.processor.ExpireAlarms();
        EXPECT_EQ(bed.processor.GetOutstandingCount(), 1) << step;
    }
    // Now a full hour really passes, and the earlier steps have not put the end off.
    bed.Advance(3600);
    bed.processor.ExpireAlarms();
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 0);
}

TEST_F(AlarmProcessorTest, AnAlarmThatExpiresAfterThousandsOfYearsStaysTheHourAfterItsRaise)
{
    // The most minutes the alarm editor takes: 4,085 years.
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetExpiration(CAlarmDefinition::kExpires | 0x7FFFFFFF);
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));
    // 0x7FFFFFFF minutes are 128,849,018,820 seconds. Cut to a signed 32-bit number that would be
    // -60, already over, so the alarm must survive this call before any time has passed as well as
    // the one an hour later.
    bed.processor.ExpireAlarms();
    bed.Advance(3600);
    bed.processor.ExpireAlarms();
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 1);
}

TEST_F(AlarmProcessorTest, RecordsAreNumberedFromOneWithTheirEntrysAgentAndKey)
{
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    for (const char* server : { "srv1", "srv2", "srv3" })
        ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QString::fromLatin1(server))));
    EXPECT_EQ(Numbers(), (QList<quint32> { 1, 2, 3 }));
    const COutstandingAlarm& first = bed.processor.GetOutstandingAlarms().front();
    // Agent name and entry key are both srv1 because the format's single key column is also the
    // agent's column.
    EXPECT_EQ(first.agentName, QStringLiteral("srv1"));
    EXPECT_EQ(first.entryKey, QStringLiteral("srv1"));
    EXPECT_EQ(first.displayId, 5u);
    EXPECT_EQ(first.level, 2);
    EXPECT_EQ(first.title, QStringLiteral("Disk"));
    EXPECT_EQ(first.entryText, (QStringList { QStringLiteral("Server ..: srv1"), QStringLiteral("Status ..: low") }));

    // Numbers are never reused.
    bed.processor.CancelAlarms({ 2 }, false);
    // The same alarm for the same server as the cancelled number 2, yet it becomes 4 and goes to
    // the end, so the list stays in ascending order.
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv2"))));
    EXPECT_EQ(Numbers(), (QList<quint32> { 1, 3, 4 }));
}

TEST_F(AlarmProcessorTest, CancelsKeepTheAlarmsThatDoNotCancelAutomaticallyWhenAskedTo)
{
    bed.processor.AddListener(&listener);
    CAlarmDefinition automatic = AlarmProcessorBed::Disk(0);
    CAlarmDefinition manual = AlarmProcessorBed::Disk(0);
    manual.SetTitle(QStringLiteral("Manual"));
    manual.SetAutoCancel(false);
    ASSERT_TRUE(bed.RaiseAndReturn(automatic, *bed.Entry(QStringLiteral("srv1"))));
    // Same entry as above, but the title is part of the key, so this makes a second record instead
    // of refreshing the first.
    ASSERT_TRUE(bed.RaiseAndReturn(manual, *bed.Entry(QStringLiteral("srv1"))));

    // True spares alarms with automatic cancel off: 1 goes, 2 stays, and 99, which no record has,
    // is passed over.
    bed.processor.CancelAlarms({ 1, 2, 99 }, true);
    EXPECT_EQ(Numbers(), QList<quint32> { 2 });
    // Numbers nobody has cancel nothing and tell nobody.
    bed.processor.CancelAlarms({ 99 }, false);
    EXPECT_EQ(listener.Codes(), (QList<qint64> { 0, 0, 1 }));

    // A display's cancel leaves them too, whatever it asks.
    bed.processor.CancelDisplayAlarms(5, false);
    EXPECT_EQ(Numbers(), QList<quint32> { 2 });
    QList<quint32> numbers;
    QList<quint32> stamps;
    bed.processor.GetDisplayAlarms(5, numbers, stamps);
    EXPECT_EQ(numbers, QList<quint32> { 2 });
    // Stamps count for each record by itself: "Manual" was the second alarm to come back but has
    // been raised once, so its stamp is 1.
    EXPECT_EQ(stamps, QList<quint32> { 1 });
    // Display 6 has no alarms; both lists still hold the values of display 5 and must be emptied.
    bed.processor.GetDisplayAlarms(6, numbers, stamps);
    EXPECT_TRUE(numbers.isEmpty() && stamps.isEmpty());
}

TEST_F(AlarmProcessorTest, TheLastCancelHidesTheIndicatorsThePreferencesShow)
{
    bed.prefs.SetValue(settings::kAlarmsShow, 3); // status bar and dialog bar
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv1"))));
    ASSERT_TRUE(bed.RaiseAndReturn(disk, *bed.Entry(QStringLiteral("srv2"))));
    // One record is left, so the indicators stay up.
    bed.processor.CancelAlarms({ 1 }, false);
    EXPECT_EQ(bed.windows.barHidden, 0);
    bed.processor.CancelAlarms({ 2 }, false);
    EXPECT_EQ(bed.windows.barHidden, 1);
    EXPECT_EQ(bed.windows.marqueeClosed, 1);
    // Nothing has the number 7, but the list is empty after the call, and that alone triggers the
    // hiding. Hiding must therefore be harmless when repeated.
    bed.processor.CancelAlarms({ 7 }, false);
    EXPECT_EQ(bed.windows.barHidden, 2) << "an empty list hides them again";
}

TEST_F(AlarmProcessorTest, ADestroyedListenerGetsNothingAndAListenerCountsOnce)
{
    auto gone = std::make_unique<test::Listener>();
    bed.processor.AddListener(gone.get());
    bed.processor.AddListener(&listener);
    bed.processor.AddListener(&listener);
    // The return value is the number of listeners reached: two, as adding the same one again
    // changes nothing.
    EXPECT_EQ(bed.processor.NotifyListeners(0), 2);
    // Destroyed without RemoveListener; the processor must drop it by itself and not send to a
    // dead object.
    gone.reset();
    EXPECT_EQ(bed.processor.NotifyListeners(1), 1);
    bed.processor.RemoveListener(&listener);
    EXPECT_EQ(bed.processor.NotifyListeners(1), 0);
    // The notices sent before the removal still arrive; the one after it does not.
    EXPECT_EQ(listener.Codes(), (QList<qint64> { 0, 1 }));
}

TEST_F(AlarmProcessorTest, TheWindowShowsTheAlarmIconAndCannotCloseWhileTheAlarmIsAway)
{
    test::StubWindow window;
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetWindow(&window);
    // While the alarm is on the queue the window has one pending alarm, and a closing window would
    // leave the alarm with a dead pointer.
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("srv1")));
    EXPECT_EQ(window.alarmIcons, 1);
    EXPECT_EQ(window.iconsGivenBack, 0) << "no icon of its own: it keeps the alarm icon";
    EXPECT_EQ(window.pending.Count(), 1);
    std::unique_ptr<CRaisedAlarm> raised = bed.queue.Take();
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->displayTitle, QStringLiteral("Disks on srv1"));
    EXPECT_EQ(raised->definition.GetWindow(), nullptr) << "the copy points at no window";
    // The window travels in the raised alarm itself, not in its copy of the definition.
    EXPECT_EQ(raised->window, &window);

    // Ignored or completed, the window is let go.
    raised->ignore = true;
    bed.processor.OnAlarmReturn(std::move(raised));
    EXPECT_EQ(window.pending.Count(), 0);
    EXPECT_EQ(bed.processor.GetOutstandingCount(), 0);

    // A raised alarm dropped on its way lets the window go as well.
    bed.processor.RaiseForEntry(disk, bed.format, *bed.Entry(QStringLiteral("srv1")));
    EXPECT_EQ(window.pending.Count(), 1);
    // Destroying the raised alarm releases the pending token it carries, so the count falls
    // without OnAlarmReturn.
    bed.queue.Take().reset();
    EXPECT_EQ(window.pending.Count(), 0);
}

TEST_F(AlarmProcessorTest, TheRaisedAlarmCarriesCopiesOfItsEntry)
{
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    display::CDspEntry* entry = bed.Entry(QStringLiteral("srv1"));
    bed.processor.RaiseForEntry(disk, bed.format, *entry);
    // The display takes new data meanwhile.
    entry->SetCellText(0, u"changed");
    bed.format.RemoveAllEntries();
    std::unique_ptr<CRaisedAlarm> raised = bed.queue.Take();
    ASSERT_EQ(raised->entries.size(), 1u);
    EXPECT_EQ(raised->entries[0].cells, (QStringList { QStringLiteral("srv1"), QStringLiteral("low") }));
    EXPECT_EQ(raised->entries[0].codes, (QStringList { QStringLiteral("SV"), QStringLiteral("ST") }));
    EXPECT_EQ(raised->entries[0].Agent(), QStringLiteral("srv1"));
    EXPECT_EQ(raised->entryText, (QStringList { QStringLiteral("Server ..: srv1"), QStringLiteral("Status ..: low") }));
    // The same columns in a second form, title and value parted by a tab instead of the dotted
    // label.
    EXPECT_EQ(raised->entryTabs, (QStringList { QStringLiteral("Server\tsrv1"), QStringLiteral("Status\tlow") }));
}

TEST_F(AlarmProcessorTest, DisplayAlarmsOfTwoDisplaysShareAKeyAndAgentAlarmsFollowTheirValues)
{
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetRaiseMode(5); // some entries met, per display
    const display::CDspEntry* entry = bed.Entry(QStringLiteral("srv1"));
    bed.processor.RaiseForDisplay(disk, 5, QStringLiteral("Disks A"), bed.format, { entry }, {});
    // Display number and title differ from the first raise but are not part of the key, so this
    // one counts as raised before.
    bed.processor.RaiseForDisplay(disk, 6, QStringLiteral("Disks B"), bed.format, { entry }, {});
    ASSERT_EQ(bed.queue.Count(), 2u);
    const auto a = bed.queue.Take();
    const auto b = bed.queue.Take();
    EXPECT_EQ(a->alarmKey, b->alarmKey);
    EXPECT_TRUE(b->raisedBefore);
    // An alarm for a whole display carries no entry copies; the entries appear in its text, after
    // the heading lines compared here.
    EXPECT_TRUE(a->entries.empty());
    EXPECT_EQ(a->entryText.mid(0, 3),
        (QStringList { QStringLiteral("Display ...: Disks A"), QStringLiteral("Entries ...: Which raised the alarm."),
            QStringLiteral("---") }));

    disk.SetRaiseMode(2); // some entries met, per agent
    bed.processor.RaiseForAgent(
        disk, 5, QStringLiteral("Disks A"), 0, QStringLiteral("srv1"), bed.format, { entry }, {});
    // Same server as the entry above but another status, the one difference between the two agent
    // alarms.
    display::CDspEntry* changed = bed.Entry(QStringLiteral("srv1"), QStringLiteral("empty"));
    bed.processor.RaiseForAgent(
        disk, 5, QStringLiteral("Disks A"), 0, QStringLiteral("srv1"), bed.format, { changed }, {});
    auto first = bed.queue.Take();
    const auto second = bed.queue.Take();
    EXPECT_NE(first->alarmKey, second->alarmKey) << "a shown value of the agent's entries is in the key";
    EXPECT_EQ(first->agentName, QStringLiteral("srv1"));
    EXPECT_EQ(first->entryText.mid(0, 2),
        (QStringList { QStringLiteral("Display ...: Disks A"), QStringLiteral("Agent .....: srv1") }));
    // One record, without an agent column or entry key of its own.
    bed.processor.OnAlarmReturn(std::move(first));
    // The two display alarms and the second agent alarm were never handed back, so this is the
    // single record. The raised alarm named srv1 as its agent, but that name is not carried into
    // the record.
    ASSERT_EQ(bed.processor.GetOutstandingCount(), 1);
    EXPECT_TRUE(bed.processor.GetOutstandingAlarms().front().agentName.isEmpty());
    EXPECT_TRUE(bed.processor.GetOutstandingAlarms().front().entryKey.isEmpty());
}

} // namespace alarm_processor_test
} // namespace tw::alarms
