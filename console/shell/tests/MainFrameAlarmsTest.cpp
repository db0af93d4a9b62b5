// The main frame's part in the alarms: a raised alarm posted back with
// "RegisteredMessage::Return" is completed, the alarm bar counts the
// outstanding alarms, timer 1018 expires them, and the indicators and the
// restore follow the alarm and its preferences.

#include "console/alarms/tests/AlarmProcessorBed.h"
#include "console/alarms/ui/CAlarmFrame.h"
#include "console/core/LogEntry.h"
#include "console/core/tests/LogCapture.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/shell/ui/CMarqueeBar.h"
#include "console/shell/ui/CMarqueeDlg.h"
#include "console/shell/ui/CMarqueeStatusBar.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tw::shell {
namespace main_frame_alarms_test {

using alarms::CAlarmDefinition;
using alarms::test::AlarmProcessorBed;

// Drives a main frame through an alarm's life without the alarms thread. The processor hands
// raised alarms to m_queue, which holds them and records the window named for each;
// RaiseAndPostBack takes the alarm out and posts it to that window, and the tests then read the
// processor's count and the frame's bars and windows. A frame must exist before the helper runs,
// since the message needs a live receiver.
class MainFrameAlarmsTest : public test::MainFrameFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below use m_services and the log-on.
        MainFrameFixture::SetUp();
        LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
        m_format.SetFixedColumns({ alarms::test::kDiskColumns, 2 });
        m_services.alarmProcessor().SetQueue(&m_queue);
    }
    // m_queue belongs to this class and is destroyed before the base fixture's members, so the
    // processor must let go of it here.
    void TearDown() override { m_services.alarmProcessor().SetQueue(nullptr); }

    // Raises the alarm for a new entry of server `server` and posts it
    // back to the window the processor names, as the alarms thread does.
    void RaiseAndPostBack(CAlarmDefinition& alarm, const QString& server)
    {
        display::CDspEntry* entry = m_format.NewEntry(0);
        entry->SetCellText(0, server);
        entry->SetCellText(1, QStringLiteral("low"));
        m_format.AddEntry(entry);
        m_services.alarmProcessor().RaiseForEntry(alarm, m_format, *entry);
        std::unique_ptr<alarms::CRaisedAlarm> raised = m_queue.Take();
        // A failed ASSERT leaves only this helper; the calling test runs on to its own checks.
        ASSERT_NE(raised, nullptr);
        // Ownership of the alarm moves into the message. windows.back() is the window recorded by
        // the raise just above, even when earlier raises left theirs in the list.
        m_services.receivers().post(
            m_queue.windows.back(), MessageRegistry::type(RegisteredMessage::Return), 0, 0, std::move(raised));
        // The second pass delivers events that were posted while the first pass handled the
        // message.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // value(0) gives an empty string when the marquee has no lines, where an index would be out of
    // range.
    static QString BarText(const CMainFrame& frame) { return frame.AlarmBar()->Marquee().Lines().value(0); }

    display::CDspBaseFormat m_format;
    alarms::test::RecordingQueue m_queue;
};

TEST_F(MainFrameAlarmsTest, AReturnedAlarmIsCompletedAndTheBarCountsItUntilTimer1018ExpiresIt)
{
    tw::test::LogCapture log(m_services.diagnosticLog());
    const auto frame = MakeFrame();
    // Nothing is recorded before the first raise, so front() below belongs to that raise.
    EXPECT_EQ(m_queue.windows.size(), 0u);
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetLogfile(true);
    RaiseAndPostBack(disk, QStringLiteral("srv1"));
    // The frame's id is obtained by adding it again, so the check relies on add() answering a
    // known receiver with the id it already has.
    EXPECT_EQ(m_queue.windows.front(), m_services.receivers().add(frame.get())) << "back to the main window";
    EXPECT_EQ(m_services.alarmProcessor().GetOutstandingCount(), 1);
    EXPECT_EQ(BarText(*frame), QStringLiteral("There is 1 outstanding alarm"));
    const auto entries = log.WithTitle(QStringLiteral("Alarm: Disk"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogAlarms);

    RaiseAndPostBack(disk, QStringLiteral("srv2"));
    EXPECT_EQ(BarText(*frame), QStringLiteral("There are 2 outstanding alarms"));

    // 60 minutes after the raise, the expiry timer's run cancels them.
    m_clock.Set(m_clock.now().addSecs(3599));
    // The clock did not move between the two raises, so both are 3599 seconds old here and still
    // count. One second more makes 3600, and the same run then removes both.
    frame->OnTimer(CMainFrame::kExpireAlarmsTimer);
    EXPECT_EQ(m_services.alarmProcessor().GetOutstandingCount(), 2);
    m_clock.Set(m_clock.now().addSecs(1));
    frame->OnTimer(CMainFrame::kExpireAlarmsTimer);
    QApplication::processEvents();
    EXPECT_EQ(m_services.alarmProcessor().GetOutstandingCount(), 0);
    EXPECT_EQ(BarText(*frame), QStringLiteral("There are no outstanding alarms"));
}

TEST_F(MainFrameAlarmsTest, TheIndicatorsThePreferencesAskForShowAndARestoreBringsTheFrameBack)
{
    m_services.prefs().SetValue(settings::kAlarmsShow, 7);
    const auto frame = MakeFrame();
    frame->show();
    // Minimised on purpose, so that the alarm's restore has something to undo.
    frame->showMinimized();
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetRestoreUserInterface(true);
    RaiseAndPostBack(disk, QStringLiteral("srv1"));
    EXPECT_FALSE(frame->isMinimized());
    ASSERT_NE(frame->StatusWindow(), nullptr);
    EXPECT_TRUE(frame->StatusWindow()->isVisible()) << "the marquee dialog";
    EXPECT_TRUE(frame->IsAlarmBarVisible());
    ASSERT_NE(frame->AlarmReport(), nullptr) << "the alarm browser";
    EXPECT_TRUE(frame->AlarmReport()->isVisible());

    // The last cancel hides them again.
    QList<quint32> numbers;
    QList<quint32> stamps;
    // Only the numbers are used to cancel; the stamps are filled because the call asks for both
    // lists.
    m_services.alarmProcessor().GetDisplayAlarms(0, numbers, stamps);
    ASSERT_EQ(numbers.size(), 1);
    m_services.alarmProcessor().CancelAlarms(numbers, false);
    // No events are run after the cancel, so the bar and the dialog must be hidden by the time
    // CancelAlarms returns.
    EXPECT_FALSE(frame->IsAlarmBarVisible());
    EXPECT_FALSE(frame->StatusWindow()->isVisible());
}

TEST_F(MainFrameAlarmsTest, AnAlarmForAFrameThatHasGoneIsFreedAndLetsItsWindowGo)
{
    alarms::test::StubWindow window;
    CAlarmDefinition disk = AlarmProcessorBed::Disk(0);
    disk.SetWindow(&window);
    // Kept outside the block, because the id is needed after the frame is destroyed.
    quint32 frameId = 0;
    {
        const auto frame = MakeFrame();
        frameId = m_services.receivers().add(frame.get());
        display::CDspEntry* entry = m_format.NewEntry(0);
        entry->SetCellText(0, QStringLiteral("srv1"));
        m_format.AddEntry(entry);
        m_services.alarmProcessor().RaiseForEntry(disk, m_format, *entry);
    }
    std::unique_ptr<alarms::CRaisedAlarm> raised = m_queue.Take();
    ASSERT_NE(raised, nullptr);
    // The alarm still holds its window after the frame has gone. The refused post takes ownership
    // and destroys the alarm, which brings this count from 1 to 0.
    EXPECT_EQ(window.pending.Count(), 1);
    EXPECT_FALSE(m_services.receivers().post(
        frameId, MessageRegistry::type(RegisteredMessage::Return), 0, 0, std::move(raised)));
    EXPECT_EQ(window.pending.Count(), 0);
    EXPECT_EQ(m_services.alarmProcessor().GetOutstandingCount(), 0);
}

} // namespace main_frame_alarms_test
} // namespace tw::shell
