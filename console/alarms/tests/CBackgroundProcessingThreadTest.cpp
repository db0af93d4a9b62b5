/*
 * Runs the background thread through its queue: alarm, report, trend and Perl items go in, an exit
 * item ends the thread, and results come back as posted events. Most tests hold the thread inside
 * one item, by the gate runner or a script waiting for a mark file, so that the queue behind it
 * can be counted without a race. They then let the item go, queue the exit and wait for the end
 * before reading the counters. Posted events reach a window only when the test's own thread
 * handles them. A second fixture sends trend items to a real archive.
 */
#include "console/alarms/CBackgroundProcessingThread.h"
#include "console/alarms/tests/BackgroundTestBed.h"
#include "console/archive/tests/ArchiveDatabaseFixture.h"
#include "console/core/tests/LogCapture.h"
#include "console/display/RefreshCountdown.h"
#include "console/scripts/tests/ProcessProbe.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace tw::alarms {
namespace cbackground_processing_thread_test {

using namespace test;
using shell::RegisteredMessage;

// The members are built in this order and destroyed in reverse. The thread comes last because it
// refers to the receivers and the script context, so it is gone before they are.
class BackgroundThreadTest : public ::testing::Test {
protected:
    std::unique_ptr<CountedAlarm> Alarm() { return std::make_unique<CountedAlarm>(freed); }
    // The context number comes back with the result, which tells the test whose script ran.
    CBackgroundWorkItem::PerlScript Script(const QStringList& lines, quint64 context)
    {
        return { QStringLiteral("Waiting"), QString(), lines, {}, context, {} };
    }
    // Needed before a check that a window got nothing: without it, a post still waiting would go
    // unnoticed.
    void Deliver() { QCoreApplication::sendPostedEvents(); }

    tw::test::LogCapture log;
    PerlBed perl;
    shell::ReceiverRegistry receivers;
    ResultWindow window;
    quint32 windowId = receivers.add(&window);
    std::atomic<int> freed { 0 };
    GateRunner gate;
    // The two null pointers leave the thread without an archive, so trend items cannot be stored
    // in these tests.
    CBackgroundProcessingThread thread { { receivers, perl.t.context, nullptr, nullptr } };
};

TEST_F(BackgroundThreadTest, AnExitItemGoesToTheHeadAndFreesTheItemsWaiting)
{
    thread.SetAlarmRunner(&gate);
    // The thread has not started, so nothing can take an item and the counts are exact.
    for (int i = 0; i < 3; ++i)
        thread.QueueAlarm(windowId, Alarm());
    EXPECT_EQ(thread.GetQueueCount(), 3);
    thread.QueueExit();
    // The one item left is the exit item itself.
    EXPECT_EQ(thread.GetQueueCount(), 1);
    EXPECT_EQ(freed, 3) << "the waiting items are freed as the exit item is queued";

    // Queued behind the exit item, it is never run.
    thread.QueueAlarm(windowId, Alarm());
    EXPECT_EQ(thread.GetQueueCount(), 2);
    ASSERT_TRUE(thread.StartThread().isOk());
    // The thread takes the exit item first and ends, leaving the alarm behind it unrun.
    ASSERT_TRUE(thread.WaitForEnd(kPatience));
    EXPECT_EQ(thread.GetQueueCount(), 0) << "the ended thread's leftovers are freed";
    EXPECT_EQ(freed, 4);
    // One queued after the end waits unrun until the thread is ended again.
    thread.QueueAlarm(windowId, Alarm());
    EXPECT_EQ(thread.GetQueueCount(), 1);
    // Waiting for a thread that has already ended succeeds and empties the queue again.
    EXPECT_TRUE(thread.WaitForEnd(kPatience));
    EXPECT_EQ(freed, 5);
    EXPECT_EQ(gate.runs, 0);
    Deliver();
    // Alarms freed without having run are not sent back to their window.
    EXPECT_TRUE(window.returned.isEmpty());
}

TEST_F(BackgroundThreadTest, TheQueueCountLeavesOutTheRunningItem)
{
    thread.SetAlarmRunner(&gate);
    ASSERT_TRUE(thread.StartThread().isOk());
    thread.QueueAlarm(windowId, Alarm());
    // The event resets itself, so each wait stands for one item that has started. Once it returns,
    // the item has left the queue and the count is steady until the test releases it.
    ASSERT_TRUE(gate.entered.wait(kPatience));
    EXPECT_EQ(thread.GetQueueCount(), 0);
    thread.QueueAlarm(windowId, Alarm());
    thread.QueueAlarm(windowId, Alarm());
    EXPECT_EQ(thread.GetQueueCount(), 2);
    gate.release.set();
    // The first item has ended and the second has started, which leaves just the third waiting.
    ASSERT_TRUE(gate.entered.wait(kPatience));
    EXPECT_EQ(thread.GetQueueCount(), 1);
    gate.release.set();
    ASSERT_TRUE(gate.entered.wait(kPatience));
    EXPECT_EQ(thread.GetQueueCount(), 0) << "while the last item runs";
    gate.release.set();

    // Each raised alarm comes back to the window it names once it has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.returned.size() == 3; }, kPatience));
    EXPECT_EQ(gate.runs, 3);
    thread.QueueExit();
    EXPECT_TRUE(thread.WaitForEnd(kPatience));
}

TEST_F(BackgroundThreadTest, AnItemWithoutItsOwnerIsDroppedWithOneLine)
{
    // No alarm runner is set, and the thread has neither a report generator nor an archive, so
    // each kind of item lacks the part that would handle it.
    ASSERT_TRUE(thread.StartThread().isOk());
    thread.QueueAlarm(windowId, Alarm());
    thread.QueueReport(std::make_unique<ReportItemData>());
    thread.QueueTrend(std::make_unique<CTrendingRecord>());
    QStringList lines;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll reads the log afresh; without the clearing, lines found by an earlier poll
            // would be counted twice.
            lines.clear();
            for (const CLogEntry* entry : log.WithTitle(QStringLiteral("Not available")))
                lines += entry->GetLines();
            return lines.size() == 3;
        },
        kPatience));
    // The exit waits until all three lines are in the log, because it would free items still in
    // the queue before they could be reported.
    thread.QueueExit();
    ASSERT_TRUE(thread.WaitForEnd(kPatience));
    // The dropped alarm is freed but does not return to its window.
    EXPECT_EQ(freed, 1);
    Deliver();
    EXPECT_TRUE(window.returned.isEmpty());
    EXPECT_TRUE(window.scriptStates.isEmpty()) << "no report ran";
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("The alarm processor is not part of this build: an alarm item was dropped."),
            QStringLiteral("The report generator is not part of this build: a report item was dropped."),
            QStringLiteral("The trending archive is not part of this build: a trend item was dropped.") }));
}

TEST_F(BackgroundThreadTest, APerlResultGoesToItsWindowAndAWindowGoneGetsNothing)
{
    // The script states go to the main window, which here is the same window that takes the second
    // result.
    perl.t.context.SetMainWindow(&receivers, windowId);
    perl.t.inputs.traceScripts = true;
    perl.t.inputs.traceOutput = true;
    ResultWindow gone;
    const quint32 goneId = receivers.add(&gone);
    ASSERT_TRUE(thread.StartThread().isOk());
    // This script blocks, which gives the test time to remove its window while the run is under
    // way.
    thread.QueuePerl(goneId, RegisteredMessage::DisplayData, 3,
        Script(perl.BlockingScript(QStringLiteral("started"), QStringLiteral("go")), 11));
    ASSERT_TRUE(QTest::qWaitFor([&] { return perl.Exists(QStringLiteral("started")); }, kPatience));
    // The id is gone before the script ends, so its result no longer has a receiver.
    receivers.remove(goneId);

    // The script turns its own path into that of the data file beside it and prints that file,
    // which shows how the data lines reach a script. It then prints the secret on a line of its
    // own and one line to the error stream.
    CBackgroundWorkItem::PerlScript kept { QStringLiteral("Kept"), QStringLiteral("x"),
        { QStringLiteral("my $name = $0; $name =~ s/Script\\.pl$/Data.txt/;"),
            QStringLiteral("open(my $in, '<', $name) or die; print while <$in>;"),
            QStringLiteral("print \"\\ns3cret\\n\"; print STDERR \"trouble\\n\";") },
        { QStringLiteral("one"), QStringLiteral("two") }, 42, {} };
    // The secret stays in the output handed to the window but must not show in the traces written
    // to the log.
    kept.secrets.Add(QStringLiteral("s3cret"));
    thread.QueuePerl(windowId, RegisteredMessage::DisplayData, 5, kept);
    perl.Touch(QStringLiteral("go"));
    // Items run in order, so a result from the second script means the first run is over as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.contexts.isEmpty(); }, kPatience));

    Deliver();
    EXPECT_TRUE(gone.contexts.isEmpty());
    EXPECT_EQ(window.contexts, QList<quint64> { 42 });
    EXPECT_EQ(window.lParams, QList<qint64> { 5 });
    EXPECT_EQ(window.outputs.value(0),
        (QStringList { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("s3cret") }));
    // The states checked next hold one pair of 1 and 0 for each run, the one whose window is gone
    // included.
    EXPECT_EQ(window.errors.value(0), QStringList { QStringLiteral("trouble") });
    // Both runs told the main window, by posts.
    EXPECT_EQ(window.scriptStates, (QList<qint64> { 1, 0, 1, 0 }));
    int traces = 0;
    for (const auto& entry : log.Entries()) {
        // The blocking script is traced too, under its own title, so the count is limited to the
        // titles of the second one.
        if (!entry->GetTitle().startsWith(QStringLiteral("\"Kept (x)\" - PERL")))
            continue;
        ++traces;
        EXPECT_TRUE(entry->GetLines().filter(QStringLiteral("s3cret")).isEmpty()) << entry->GetTitle().toStdString();
    }
    EXPECT_EQ(traces, 3) << "script, errors and output";
    thread.QueueExit();
    EXPECT_TRUE(thread.WaitForEnd(kPatience));
    EXPECT_TRUE(perl.Leftovers().isEmpty());
}

TEST_F(BackgroundThreadTest, TwoHundredAndFiftyItemsBehindABlockedPerlItemHoldBackRefreshes)
{
    ASSERT_TRUE(thread.StartThread().isOk());
    thread.QueuePerl(windowId, RegisteredMessage::DisplayData, 1,
        Script(perl.BlockingScript(QStringLiteral("started"), QStringLiteral("go")), 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return perl.Exists(QStringLiteral("started")); }, kPatience));
    // Context 100 marks the fillers, so a filler that ran by mistake would show up beside the 7 of
    // the blocked script.
    for (int i = 0; i < display::kPerlQueueLimit - 1; ++i)
        thread.QueuePerl(windowId, RegisteredMessage::DisplayData, 1, Script({ QStringLiteral("print 1;") }, 100));
    // The limit is 250 and the loop stops one short. The blocked script is already running, so the
    // queue holds 249.
    EXPECT_EQ(thread.GetQueueCount(), 249);
    // The interval falls due now.
    const display::CountdownState due { 2, 3, 0, 0 };
    EXPECT_FALSE(display::CountdownSecond(due, 1, thread.GetQueueCount()).skipped) << "the running item is not counted";
    // This makes 250 waiting items, the first count at which a due refresh is skipped.
    thread.QueuePerl(windowId, RegisteredMessage::DisplayData, 1, Script({ QStringLiteral("print 1;") }, 100));
    EXPECT_TRUE(display::CountdownSecond(due, 1, thread.GetQueueCount()).skipped);

    // The 250 waiting items go and the exit item alone remains, so refreshes are allowed again
    // even though the script is still blocked.
    thread.QueueExit();
    EXPECT_FALSE(display::CountdownSecond(due, 1, thread.GetQueueCount()).skipped)
        << "the exit freed the waiting items";
    perl.Touch(QStringLiteral("go"));
    ASSERT_TRUE(thread.WaitForEnd(kPatience));
    Deliver();
    EXPECT_EQ(window.contexts, QList<quint64> { 7 }) << "only the blocked item ran";
}

TEST_F(BackgroundThreadTest, AThreadClosedDuringAPerlRunEndsItAndLeavesNothing)
{
    ASSERT_TRUE(thread.StartThread().isOk());
    QStringList script = perl.SleepingChildScript(QStringLiteral("child"));
    // The child's mark is written before "started", so both process ids can be read once "started"
    // exists. Nothing creates the mark "never", so the script cannot end by itself.
    script += perl.BlockingScript(QStringLiteral("started"), QStringLiteral("never"));
    thread.QueuePerl(windowId, RegisteredMessage::DisplayData, 1, Script(script, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return perl.Exists(QStringLiteral("started")); }, kPatience));
    const qint64 interpreter = scripts::test::PidInFile(perl.Mark(QStringLiteral("started")));
    const qint64 child = scripts::test::PidInFile(perl.Mark(QStringLiteral("child")));
    ASSERT_TRUE(scripts::test::ProcessAlive(interpreter));
    ASSERT_TRUE(scripts::test::ProcessAlive(child));
    thread.SetAlarmRunner(&gate);
    // This alarm waits behind the script and is the one record freed when the exit item is queued.
    thread.QueueAlarm(windowId, Alarm());

    thread.QueueExit();
    EXPECT_EQ(freed, 1);
    // The short wait is meant to run out: the exit item takes effect only after the running item
    // has ended.
    EXPECT_FALSE(thread.WaitForEnd(200)) << "the running item is not interrupted by the exit item";
    EXPECT_TRUE(scripts::test::ProcessAlive(interpreter));
    // Ends the script at once; the thread then finds the exit item and stops.
    thread.EndRunningItem();
    ASSERT_TRUE(thread.WaitForEnd(kPatience));
    EXPECT_EQ(thread.GetQueueCount(), 0);
    EXPECT_FALSE(scripts::test::ProcessAlive(interpreter));
    // The child is polled for, since its end may be seen a little later than that of the
    // interpreter.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scripts::test::ProcessAlive(child); }, kPatience))
        << "the script's own children end too";
    EXPECT_TRUE(perl.Leftovers().isEmpty()) << perl.Leftovers().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(gate.runs, 0);
}

// Trend items against a real archive (SQLite).
class TrendItemTest : public archive::test::ArchiveDatabaseFixture {
protected:
    // Every record is for "C:", so records differ by display, column, value and time alone.
    static std::unique_ptr<CTrendingRecord> Record(
        const char* display, const char* column, double value, const QDateTime& time)
    {
        return std::make_unique<CTrendingRecord>(CTrendingRecord {
            QString::fromLatin1(display), QStringLiteral("C:"), QString::fromLatin1(column), value, time });
    }
    // Returns the stored values as text and drops their times. A failed read is reported here,
    // since an empty list would not tell it from a column without data.
    QStringList Values(const char* display, const char* column)
    {
        QList<qint64> times;
        QStringList values;
        EXPECT_TRUE(Archive().GetTrendingData(QString::fromLatin1(display), QStringLiteral("C:"),
            QString::fromLatin1(column), std::numeric_limits<double>::max(), 0, 0, 0x7F, times, values));
        return values;
    }
};

TEST_P(TrendItemTest, ATrendItemTakesThePlaceOfItsTwinOnlyAndReachesTheArchive)
{
    ASSERT_TRUE(Archive().Open());
    scripts::test::ScriptTestContext context;
    // The counter and the gate are declared before the thread so that they outlive it.
    std::atomic<int> freed { 0 };
    GateRunner gate;
    CBackgroundProcessingThread thread({ m_receivers, context.context, &Archive(), &m_notice });
    thread.SetAlarmRunner(&gate);
    ASSERT_TRUE(thread.StartThread().isOk());
    // Holds the thread inside an alarm, so the trend items below meet each other in the queue.
    thread.QueueAlarm(0, std::make_unique<CountedAlarm>(freed));
    ASSERT_TRUE(gate.entered.wait(kPatience));

    const QDateTime first(QDate(2024, 5, 6), QTime(10, 0, 0));
    // The fourth record replaces the first: same display, instance and column, though a minute
    // later. "disks" differs by case and "Free" by column, so both stay, and four calls leave
    // three items.
    thread.QueueTrend(Record("Disks", "Used", 1, first));
    thread.QueueTrend(Record("disks", "Used", 3, first));
    thread.QueueTrend(Record("Disks", "Free", 4, first));
    thread.QueueTrend(Record("Disks", "Used", 2, first.addSecs(60)));
    EXPECT_EQ(thread.GetQueueCount(), 3);
    // The items before it have run once the marker starts.
    thread.QueueAlarm(0, std::make_unique<CountedAlarm>(freed));
    // Lets the first alarm end. The next start seen is the marker's, after the three trend items.
    // The exit must not be queued earlier, because it would free those still waiting.
    gate.release.set();
    ASSERT_TRUE(gate.entered.wait(kPatience));
    gate.release.set();
    thread.QueueExit();
    ASSERT_TRUE(thread.WaitForEnd(kPatience));

    // The 1 is missing: the record that was replaced did not reach the archive.
    EXPECT_EQ(Values("Disks", "Used"), QStringList { QStringLiteral("2.000000") });
    EXPECT_EQ(Values("disks", "Used"), QStringList { QStringLiteral("3.000000") });
    EXPECT_EQ(Values("Disks", "Free"), QStringList { QStringLiteral("4.000000") });
    // The archive indicator was posted: nothing reached the window until
    // its thread took its events.
    EXPECT_EQ(m_receiver.Count(), 0);
    // Delivers the posts meant for this receiver only.
    QCoreApplication::sendPostedEvents(&m_receiver);
    EXPECT_EQ(m_receiver.Count(), 3) << "one for each trend item that ran";
}

// Tests written with TEST_P run only once they are given a parameter; here that is the SQLite
// backend alone.
INSTANTIATE_TEST_SUITE_P(
    Sqlite, TrendItemTest, ::testing::Values(archive::test::Backend::Sqlite), archive::test::BackendName);

} // namespace cbackground_processing_thread_test
} // namespace tw::alarms
