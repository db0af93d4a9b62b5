// The alarm report window offscreen over a recording alarm processor, which
// keeps its outstanding alarms as the real one tells them and posts
// "RegisteredMessage::NewData" to its listeners when they change.

#include "console/alarms/ui/CAlarmFrame.h"

#include "console/alarms/tests/ListedAlarms.h"
#include "console/alarms/ui/AlarmReportHost.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/frame/CCommandTexts.h"
#include "console/frame/DisplayDocument.h"
#include "console/frame/WindowRegistry.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/reports/reportctrl/ui/CReportColumnList.h"
#include "console/ui/tests/MemorySettingsStore.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_frame_test {

using shell::COutstandingAlarm;
using View = CAlarmReportView;

// Host double for the commands the alarm window passes outward. The two bars are plain flags, and
// the calls without a readable state are appended to lists, so a test sees both that a command
// arrived and with which arguments.
class RecordingHost final : public AlarmReportHost {
public:
    bool IsStatusWindowVisible() const override { return banner; }
    void ToggleStatusWindow() override { banner = !banner; }
    bool IsAlarmBarVisible() const override { return statusBar; }
    void ShowAlarmBar(bool show) override { statusBar = show; }
    void ShowSettings(int page) override { settingsPages.append(page); }
    // Records the request and leaves the child where it is, so tests check the arguments and not
    // the resulting geometry.
    void PlaceChildFrame(
        QWidget& child, int corner, int widthPercent, int heightPercent, int cascade, bool noChange) override
    {
        placed.append({ &child, corner, widthPercent, heightPercent, cascade, noChange });
    }

    // The window pointer is kept for identity only. The record does not own the child and does not
    // keep it alive.
    struct Placement {
        QWidget* window;
        int corner, width, height, cascade;
        bool noChange;
    };
    // The bars start in opposite states, so a single trigger of either command is visible as a
    // change: the banner goes to true, the status bar to false.
    bool banner = false;
    bool statusBar = true;
    QList<int> settingsPages;
    QList<Placement> placed;
};

// A display window as the registry holds it, with its display id.
class DisplayWindow final : public QWidget, public shell::DisplayDocument {
public:
    explicit DisplayWindow(quint32 id)
        : m_id(id)
    {
    }
    quint32 GetDisplayId() const override { return m_id; }

private:
    quint32 m_id;
};

// Each test gets its own alarms, host, settings, clock and MDI area. Tests fill
// m_alarms.outstanding before Open when the first list should already hold rows, and call Tell
// after later changes.
class CAlarmFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_area.resize(1000, 700);
        m_area.show();
    }
    // Closes the windows while every fixture member still exists. Destructors would come too late
    // for that, as members go in reverse order, with m_context and m_area before m_windows.
    void TearDown() override { m_windows.CloseAll(); }

    // Builds an alarm by its age against the fixed clock. A negative secondsAgo gives an alarm
    // raised in the future, and expiration counts minutes, with 0 for an alarm that does not
    // expire.
    COutstandingAlarm Alarm(quint32 sequence, const QString& title, qint64 secondsAgo, qint32 level = 2,
        quint32 expiration = 0, quint32 displayId = 0) const
    {
        COutstandingAlarm alarm;
        alarm.sequenceNumber = sequence;
        alarm.title = title;
        alarm.description = { QStringLiteral("Disk is full."), QStringLiteral("Free some space.") };
        alarm.entryText = { QStringLiteral("Name ..: C:"), QStringLiteral("Free ..: 0") };
        alarm.displayTitle = QStringLiteral("Disks");
        alarm.agentName = QStringLiteral("srv1");
        alarm.entryKey = QStringLiteral("C:");
        alarm.level = level;
        // The raise moment is stored twice, as wall-clock seconds and as a steady-clock reading.
        // Both must describe the same age, because the expiry text follows the wall clock while
        // ages have to survive a change of it.
        alarm.raiseTime = m_clock.now().toSecsSinceEpoch() - secondsAgo;
        alarm.raisedAt = m_clock.steadyNow() - std::chrono::seconds(secondsAgo);
        alarm.expiration = expiration;
        alarm.displayId = displayId;
        return alarm;
    }
    // Opens the window through the document frame's own Open, so it is registered and wrapped in
    // an MDI sub-window as in the program. Posted events are delivered before returning, as no
    // event loop runs between the lines of a test.
    CAlarmFrame& Open()
    {
        const Result<CAlarmFrame*> opened = shell::CDocumentFrame::Open<CAlarmFrame>(
            m_area, m_windows, shell::WindowKind::Alarms, QString(), m_context, m_texts);
        // EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
        // function that returns a reference.
        EXPECT_TRUE(opened.isOk());
        QCoreApplication::sendPostedEvents();
        return **opened;
    }
    // Tells the listeners and lets the window take the news.
    void Tell()
    {
        // The news reaches the listeners as a posted event, so without the next line the window
        // would still show its old list.
        m_alarms.Tell(0);
        QCoreApplication::sendPostedEvents();
    }
    // Walks the rows as displayed and maps each one to its item. After a sort the result is
    // therefore in visible order, while item indexes keep the order in which the alarms were
    // listed.
    static QStringList Column(const View& view, int column)
    {
        QStringList texts;
        const reports::CReportCtrl& control = view.GetReportCtrl();
        for (int row = 0; row < control.GetItemCount(); ++row)
            texts.append(control.GetItemText(control.GetItemFromRow(row), column));
        return texts;
    }
    // The state of an action is only as fresh as its last update, so the update is run for this
    // one action before the state is read.
    static bool Enabled(View& view, int command)
    {
        QAction* action = view.Commands().Action(command);
        view.Commands().UpdateCommandUI({ action }, true);
        return action->isEnabled();
    }
    // Refreshes the action first, as Enabled does, so that the mark shows the present state of the
    // view or host and not that of an earlier update.
    static bool Checked(View& view, int command)
    {
        QAction* action = view.Commands().Action(command);
        view.Commands().UpdateCommandUI({ action }, true);
        return action->isChecked();
    }

    // A fixed moment makes ages and expiry times exact, so the tests can compare whole strings.
    definitions::test::FixedClock m_clock { QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) };
    test::ListedAlarms m_alarms;
    RecordingHost m_host;
    ui::test::MemorySettingsStore m_settings;
    tw::test::RecordedBoxes m_boxes;
    shell::ReceiverRegistry m_receivers;
    shell::WindowRegistry m_windows { m_receivers };
    shell::CCommandTexts m_texts;
    QMdiArea m_area;
    // Must stay the last member: it is initialised from the ones above, and members are built in
    // the order of their declaration. Tests may still change it before calling Open.
    AlarmReportContext m_context { m_alarms, m_windows, m_host, m_settings, m_clock, m_boxes };
};

TEST_F(CAlarmFrameTest, NoAlarmsSayNoneAndDisableCancelAll)
{
    CAlarmFrame& frame = Open();
    View& view = frame.View();
    // The empty title has one space before the bracket, the counted title used in the other tests
    // has two. The comparisons are exact, so the difference matters.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Alarms (None)"));
    EXPECT_EQ(view.GetReportCtrl().GetEmptyText(), QStringLiteral("There are no current alarms"));
    EXPECT_EQ(view.GetReportCtrl().GetItemCount(), 0);
    EXPECT_FALSE(Enabled(view, View::ID_CANCEL_ALL));
    EXPECT_FALSE(Enabled(view, View::ID_CANCEL));
    EXPECT_TRUE(m_alarms.listeners.contains(&view));
    // QToolBar::actions() also returns separators, so adding or removing one changes this number
    // just as a button does.
    EXPECT_EQ(frame.ToolBar().actions().size(), 13);
    EXPECT_EQ(view.Commands().Action(View::ID_CANCEL_ALL)->toolTip(), QStringLiteral("Cancel All"));
}

TEST_F(CAlarmFrameTest, RowsShowTheAlarmsTheirAgesAndExpiry)
{
    // The three alarms cover a day-long age with a bar character in the title, an age one second
    // short of an hour with an expiry, and a raise time 20 seconds ahead of the clock.
    m_alarms.outstanding = { Alarm(7, QStringLiteral("Disk | full"), 90061, 2, 0),
        Alarm(8, QStringLiteral("Memory"), 3599, 1, 30), Alarm(9, QStringLiteral("Future"), -20, 0, 0) };
    CAlarmFrame& frame = Open();
    View& view = frame.View();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Alarms  (3)"));
    EXPECT_EQ(frame.TabTitle(), QStringLiteral("Alarms  (3)"));
    EXPECT_EQ(Column(view, View::kAlarmColumn),
        (QStringList { QStringLiteral("Disk | full"), QStringLiteral("Memory"), QStringLiteral("Future") }));
    // 90061 seconds are 86400 + 3600 + 60 + 1, hence one day and 01:01:01. The alarm from the
    // future gives -20 seconds, which is shown as zero and not as a negative age.
    EXPECT_EQ(Column(view, View::kAgeColumn),
        (QStringList { QStringLiteral("1 01:01:01"), QStringLiteral("00:59:59"), QStringLiteral("00:00:00") }));
    const QStringList expires = Column(view, View::kExpiresColumn);
    EXPECT_EQ(expires.value(0), QStringLiteral("- never -"));
    // Expiry counts from the raise time, not from now: 14:03:09 less 3599 seconds is 13:03:10, and
    // 30 minutes later is 13:33:10. That is already past, yet the alarm stays listed until the
    // processor drops it.
    EXPECT_EQ(expires.value(1),
        QLocale().toString(
            QDateTime::fromSecsSinceEpoch(m_clock.now().toSecsSinceEpoch() - 3599 + 30 * 60), QLocale::ShortFormat));
    EXPECT_EQ(Column(view, View::kServerColumn).value(0), QStringLiteral("srv1"));
    EXPECT_EQ(Column(view, View::kEntryColumn).value(0), QStringLiteral("C:"));
    EXPECT_EQ(Column(view, View::kDisplayColumn).value(0), QStringLiteral("Disks"));
    const reports::CReportCtrl& control = view.GetReportCtrl();
    // The pictures follow the level as 2 * level + 2, so levels 2, 1 and 0 give 6, 4 and 2.
    EXPECT_EQ(control.GetItemImage(0, 0), 6);
    EXPECT_EQ(control.GetItemImage(1, 0), 4);
    EXPECT_EQ(control.GetItemImage(2, 0), 2);
    // Item data holds the alarm's sequence number. It identifies the alarm when its position in
    // the list changes.
    EXPECT_EQ(control.GetItemData(1), 8);
    EXPECT_EQ(control.GetColumnWidth(View::kFixedColumn), 0);
    EXPECT_TRUE(Enabled(view, View::ID_CANCEL_ALL));
}

TEST_F(CAlarmFrameTest, TheFormatDecidesThePreviewAndIsStored)
{
    m_alarms.outstanding = { Alarm(1, QStringLiteral("Disk"), 10) };
    CAlarmFrame& frame = Open();
    View& view = frame.View();
    EXPECT_EQ(view.GetLevel(), View::kBrief);
    // Asks the control for the preview height alone, anew on each call, so the same lambda can be
    // used after every change of format.
    const auto preview = [&view] {
        reports::CReportItem item;
        item.mask = reports::RVIM_PREVIEW;
        item.item = 0;
        view.GetReportCtrl().GetItem(item);
        return item.previewHeight;
    };
    const int brief = preview();
    EXPECT_GT(brief, 4);
    // Each line ends with a carriage return, the last one included. The entry text stays out of
    // the brief format and appears as the second part, indented by four spaces, only after the
    // switch to full.
    EXPECT_EQ(
        view.BuildItemTexts(m_alarms.outstanding.front()).main, QStringLiteral("Disk is full.\rFree some space.\r"));
    EXPECT_TRUE(view.BuildItemTexts(m_alarms.outstanding.front()).second.isEmpty());
    view.Commands().Action(View::ID_FULL)->trigger();
    EXPECT_GT(preview(), brief);
    EXPECT_EQ(
        view.BuildItemTexts(m_alarms.outstanding.front()).second, QStringLiteral("    Name ..: C:\r    Free ..: 0\r"));
    // The format is written when the command runs, not when the window closes. The fallback of -1
    // would show up here if nothing had been stored.
    EXPECT_EQ(m_settings.GetInt(QLatin1StringView(View::kLevelKey), -1), View::kFull);
    EXPECT_TRUE(Checked(view, View::ID_FULL));
    view.Commands().Action(View::ID_BASIC)->trigger();
    EXPECT_EQ(preview(), 0);
    EXPECT_TRUE(Checked(view, View::ID_BASIC));
    EXPECT_FALSE(Checked(view, View::ID_FULL));

    // Renders the window into a pixmap so that the painting code runs once offscreen. The picture
    // itself is not compared.
    frame.grab();
}

TEST_F(CAlarmFrameTest, SelectedAlarmsStaySelectedAcrossRefreshes)
{
    m_alarms.outstanding
        = { Alarm(1, QStringLiteral("A"), 10), Alarm(2, QStringLiteral("B"), 10), Alarm(3, QStringLiteral("C"), 10) };
    CAlarmFrame& frame = Open();
    reports::CReportCtrl& control = frame.View().GetReportCtrl();
    control.SelectItem(2, false);
    // The new alarm goes to the front and moves C from item 2 to item 3. A selection kept by index
    // would now sit on B, so the checks below hold only if it follows the sequence number.
    m_alarms.outstanding.push_front(Alarm(4, QStringLiteral("D"), 1));
    Tell();
    ASSERT_EQ(control.GetItemCount(), 4);
    EXPECT_EQ(control.GetFirstSelectedItem(), 3);
    EXPECT_EQ(control.GetItemData(3), 3);
    EXPECT_EQ(control.GetNextSelectedItem(3), reports::kNoItem);
    EXPECT_TRUE(Enabled(frame.View(), View::ID_DESELECT_ALL));
    frame.View().Commands().Action(View::ID_DESELECT_ALL)->trigger();
    EXPECT_EQ(control.GetFirstSelectedItem(), reports::kNoItem);
}

TEST_F(CAlarmFrameTest, CancelAndCancelAllAskAndCancelWhatIsStillOutstanding)
{
    m_alarms.outstanding
        = { Alarm(1, QStringLiteral("A"), 10), Alarm(2, QStringLiteral("B"), 10), Alarm(3, QStringLiteral("C"), 10) };
    CAlarmFrame& frame = Open();
    View& view = frame.View();
    view.GetReportCtrl().SelectItem(0, false);
    // The second argument adds to the selection, so A and B are both highlighted when the command
    // asks.
    view.GetReportCtrl().SelectItem(1, true);
    m_alarms.outstanding.erase(std::next(m_alarms.outstanding.begin())); // B went between the refresh and the command
    // Answers are used up in order: the first Cancel is refused and must send nothing, the second
    // is confirmed.
    m_boxes.Answer({ BoxAnswer::No, BoxAnswer::Yes });
    ASSERT_TRUE(Enabled(view, View::ID_CANCEL));
    view.Commands().Action(View::ID_CANCEL)->trigger();
    EXPECT_TRUE(m_alarms.cancels.isEmpty());
    view.Commands().Action(View::ID_CANCEL)->trigger();
    ASSERT_EQ(m_alarms.cancels.size(), 1);
    // Two rows were highlighted, but only A is sent, since B was no longer outstanding when the
    // command ran.
    EXPECT_EQ(m_alarms.cancels[0].first, QList<quint32> { 1 });
    EXPECT_FALSE(m_alarms.cancels[0].second);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Column(view, View::kAlarmColumn), QStringList { QStringLiteral("C") });
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Alarms  (1)"));

    m_boxes.Answer({ BoxAnswer::Yes });
    ASSERT_TRUE(Enabled(view, View::ID_CANCEL_ALL));
    view.Commands().Action(View::ID_CANCEL_ALL)->trigger();
    ASSERT_EQ(m_alarms.cancels.size(), 2);
    // Cancel All names the sequence numbers still outstanding, here just C, and does not send an
    // empty list as a sign for all.
    EXPECT_EQ(m_alarms.cancels[1].first, QList<quint32> { 3 });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Alarms (None)"));
    // The refused question is recorded as well, which is why the first text appears twice.
    EXPECT_EQ(m_boxes.boxes(),
        (QStringList { QStringLiteral("question:Cancel|Really cancel the highlighted entries ?"),
            QStringLiteral("question:Cancel|Really cancel the highlighted entries ?"),
            QStringLiteral("question:Cancel|Really cancel ALL entries ?") }));
}

TEST_F(CAlarmFrameTest, ADoubleClickAfterSortingOpensTheDisplayOfTheRowsAlarm)
{
    // The titles are in reverse alphabetical order so that sorting swaps the rows: Alpha is item 1
    // in row 0, Zeta item 0 in row 1. Using the row number as an item index would open the wrong
    // display.
    m_alarms.outstanding
        = { Alarm(1, QStringLiteral("Zeta"), 10, 2, 0, 11), Alarm(2, QStringLiteral("Alpha"), 10, 2, 0, 22) };
    std::array<DisplayWindow*, 2> displays { new DisplayWindow(11), new DisplayWindow(22) };
    std::array<QMdiSubWindow*, 2> subs {};
    for (std::size_t i = 0; i < displays.size(); ++i) {
        // The sub-window takes over the display widget, so the area deletes what was created with
        // new above.
        subs[i] = m_area.addSubWindow(displays[i]);
        subs[i]->show();
        ASSERT_TRUE(m_windows.Add(displays[i], shell::WindowKind::Display).isOk());
    }
    CAlarmFrame& frame = Open();
    auto* own = qobject_cast<QMdiSubWindow*>(frame.parentWidget());
    ASSERT_NE(own, nullptr);
    // Gives the list room and lets the layout settle, so that the row rectangles used for the
    // clicks lie within the viewport.
    own->resize(800, 500);
    m_area.setActiveSubWindow(own);
    QCoreApplication::processEvents();
    reports::CReportCtrl& control = frame.View().GetReportCtrl();
    control.SortItems(View::kAlarmColumn, true);
    ASSERT_EQ(
        Column(frame.View(), View::kAlarmColumn), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Zeta") }));

    QRect row;
    ASSERT_TRUE(control.GetRowRect(0, 1, row));
    QTest::mouseDClick(control.viewport(), Qt::LeftButton, {}, row.center());
    // Row 0 is Alpha, whose alarm names display 22, the second window.
    EXPECT_EQ(m_area.activeSubWindow(), subs[1]);

    m_area.setActiveSubWindow(own);
    // The display opened from a maximized alarm window has to come up maximized too. Row 1 is Zeta
    // with display 11, the first window.
    own->showMaximized();
    ASSERT_TRUE(control.GetRowRect(1, 1, row));
    QTest::mouseDClick(control.viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(m_area.activeSubWindow(), subs[0]);
    EXPECT_TRUE(subs[0]->isMaximized());

    // The display is taken out of the registry but its window stays in the area. The lookup goes
    // by the registry, so activation reports failure and leaves the alarm window in front.
    m_windows.Remove(displays[0]);
    m_area.setActiveSubWindow(own);
    EXPECT_FALSE(frame.View().ActivateDisplay(control.GetItemFromRow(1)));
    EXPECT_EQ(m_area.activeSubWindow(), own);
}

TEST_F(CAlarmFrameTest, ClosingHidesTheWindowAndItComesBackWithItsList)
{
    m_alarms.outstanding = { Alarm(1, QStringLiteral("A"), 10) };
    CAlarmFrame& frame = Open();
    // A QPointer turns null when its object is deleted, which tells a hidden window from a
    // destroyed one.
    QPointer<CAlarmFrame> kept(&frame);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame.parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(m_windows.Windows(shell::WindowKind::Alarms).size(), 1);
    m_alarms.outstanding.push_back(Alarm(2, QStringLiteral("B"), 10));
    // The hidden window goes on listening, so the second alarm is in the list by the time it is
    // shown again.
    Tell();
    sub->show();
    EXPECT_EQ(frame.View().GetReportCtrl().GetItemCount(), 2);
}

TEST_F(CAlarmFrameTest, TheBarsOptionsAutofitAndFieldChooserCommands)
{
    m_alarms.outstanding = { Alarm(1, QStringLiteral("A rather long alarm title"), 10) };
    CAlarmFrame& frame = Open();
    View& view = frame.View();
    EXPECT_TRUE(Checked(view, View::ID_STATUS_BAR));
    view.Commands().Action(View::ID_STATUS_BAR)->trigger();
    EXPECT_FALSE(m_host.statusBar);
    view.Commands().Action(View::ID_BANNER)->trigger();
    EXPECT_TRUE(m_host.banner);
    EXPECT_TRUE(Checked(view, View::ID_BANNER));
    view.Commands().Action(View::ID_OPTIONS)->trigger();
    EXPECT_EQ(m_host.settingsPages, QList<int> { 0 });

    reports::CReportCtrl& control = view.GetReportCtrl();
    const int fitted = control.GetColumnWidth(View::kAlarmColumn);
    // The width is changed by hand before autofit is switched off. The refresh by Tell must then
    // leave the 20 alone, while switching autofit on again restores the fitted width at once,
    // without waiting for another refresh.
    control.SetColumnWidth(View::kAlarmColumn, 20);
    view.Commands().Action(View::ID_AUTOFIT)->trigger();
    EXPECT_FALSE(view.IsAutofit());
    Tell();
    EXPECT_EQ(control.GetColumnWidth(View::kAlarmColumn), 20);
    view.Commands().Action(View::ID_AUTOFIT)->trigger();
    EXPECT_EQ(control.GetColumnWidth(View::kAlarmColumn), fitted);

    EXPECT_FALSE(frame.ColumnChooser().isVisible());
    EXPECT_EQ(frame.ColumnChooser().windowTitle(), QStringLiteral("Field Chooser"));
    view.Commands().Action(CAlarmFrame::ID_COLUMN_CHOOSER)->trigger();
    EXPECT_TRUE(frame.ColumnChooser().isVisible());
    // The column list is found by its object name. It must be tied to this window's own control,
    // or the chooser would act on another list.
    auto* list = frame.ColumnChooser().findChild<reports::CReportColumnList*>(QStringLiteral("1630"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetReportCtrl(), &control);

    // Posts the placement message to the frame itself. The 2 arrives at the host as the cascade
    // value, while the 80 and 70 percent are supplied by the frame.
    QCoreApplication::postEvent(&frame,
        new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::OptPosn), 2, 0));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(m_host.placed.size(), 1);
    EXPECT_EQ(m_host.placed[0].window, &frame);
    EXPECT_EQ(m_host.placed[0].width, 80);
    EXPECT_EQ(m_host.placed[0].height, 70);
    EXPECT_EQ(m_host.placed[0].cascade, 2);
    EXPECT_FALSE(m_host.placed[0].noChange);
}

TEST_F(CAlarmFrameTest, TheSimpleInterfaceDisablesOptions)
{
    // Has to be set before Open, which hands the context to the window.
    m_context.simpleUi = true;
    CAlarmFrame& frame = Open();
    EXPECT_FALSE(Enabled(frame.View(), View::ID_OPTIONS));
}

TEST_F(CAlarmFrameTest, TheRefreshTimerBringsTheAgesUpToDate)
{
    m_alarms.outstanding = { Alarm(1, QStringLiteral("A"), 10) };
    CAlarmFrame& frame = Open();
    auto* timer = frame.View().findChild<QTimer*>(QStringLiteral("1012"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), View::kRefreshMs);
    // The timer is fired by hand instead of waiting for its interval, and Tell is not called, so
    // only the timer can have refreshed the row. An age of 10 seconds plus 50 gives 00:01:00.
    m_clock.Set(m_clock.now().addSecs(50));
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_EQ(Column(frame.View(), View::kAgeColumn), QStringList { QStringLiteral("00:01:00") });
}

TEST_F(CAlarmFrameTest, AgesKeepCountingWhenTheClockIsSet)
{
    m_alarms.outstanding = { Alarm(1, QStringLiteral("A"), 10) };
    CAlarmFrame& frame = Open();
    auto* timer = frame.View().findChild<QTimer*>(QStringLiteral("1012"));
    ASSERT_NE(timer, nullptr);
    // The steps add up: the clock reads 13:03:09 after the first and 15:03:09 after the second. An
    // age taken from the wall clock would show 00:00:00 and then 01:00:10, but the alarm is still
    // 10 seconds old both times.
    for (const qint64 step : { -3600, 7200 }) {
        m_clock.Step(m_clock.now().addSecs(step));
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        EXPECT_EQ(Column(frame.View(), View::kAgeColumn), QStringList { QStringLiteral("00:00:10") }) << step;
    }
}

} // namespace alarm_frame_test
} // namespace tw::alarms
