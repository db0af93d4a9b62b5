// The display status bar offscreen: its strips, bars, texts and tips, the
// blinking link button on an injected period, the inactive look, and the
// clicks that reach the windows of its frame.

#include "console/display/ui/CDspStatusBar.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tw::display {
namespace cdsp_status_bar_test {

using Bar = CDspStatusBar;

// A window that notes the registered messages it receives: their names and
// lParam values.
class Recorder : public QWidget {
public:
    using QWidget::QWidget;
    // A registered message is noted as "name:lParam" and goes no further in this window; other
    // events keep QWidget's handling, which layout and painting need.
    bool event(QEvent* event) override
    {
        if (auto* message = dynamic_cast<shell::RegisteredMessageEvent*>(event)) {
            received
                << QStringLiteral("%1:%2").arg(shell::MessageRegistry::nameOf(message->type())).arg(message->lParam());
            return true;
        }
        return QWidget::event(event);
    }
    // In order of arrival, so a test can compare the whole list or look at its last entry.
    QStringList received;
};

// Builds the nesting the bar works in: a main window holds the frame, and the frame holds a view
// and the bar. The three windows around the bar are recorders, so a test can tell which of them a
// click reached.
class CDspStatusBarTest : public ::testing::Test {
protected:
    CDspStatusBarTest()
    {
        m_main.resize(1000, 200);
        auto* layout = new QVBoxLayout(m_frame);
        m_view = new Recorder(m_frame);
        layout->addWidget(m_view, 1);
        // The blink period is 20 ms here, so the blinking test sees several changes within a short
        // wait.
        m_bar = new CDspStatusBar(m_frame, std::chrono::milliseconds(20));
        layout->addWidget(m_bar);
        auto* outer = new QVBoxLayout(&m_main);
        outer->addWidget(m_frame);
        m_main.show();
        QApplication::processEvents();
    }

    // Declared first because the frame is created as its child. The other widgets belong to it
    // through their parents and go with it.
    Recorder m_main;
    Recorder* m_frame = new Recorder(&m_main);
    Recorder* m_view = nullptr;
    CDspStatusBar* m_bar = nullptr;
};

TEST_F(CDspStatusBarTest, TheStripsOfANewAnEventsAndAPlaybackDisplay)
{
    const QList<int> standard { Bar::kMenu, Bar::kOptions, Bar::kConnections, Bar::kTracing, Bar::kSetTime,
        Bar::kSelectAlarm, Bar::kSelectFilter, Bar::kRefresh, Bar::kColumns, Bar::kLinkStatus, Bar::kMore };
    EXPECT_EQ(m_bar->StripButtons(), standard);
    EXPECT_EQ(m_bar->GetButton(Bar::kMenu)->size(), QSize(24, 24));
    // Eleven buttons of 24 are 264, less 4 gives a pane of 260.
    EXPECT_EQ(m_bar->GetPane(Bar::ButtonsPane)->width(), int(standard.size()) * 24 - 4);
    EXPECT_EQ(m_bar->GetButtonTip(Bar::kTracing), QStringLiteral("Enable / disable tracing on the agents"));

    // An events display adds three buttons, customize, add event and erase, each at its own place
    // in the strip and not at the end. Switching back has to restore the standard order exactly.
    m_bar->SetEventsDisplay(true);
    const QList<int> events { Bar::kMenu, Bar::kOptions, Bar::kConnections, Bar::kCustomize, Bar::kTracing,
        Bar::kSetTime, Bar::kSelectAlarm, Bar::kSelectFilter, Bar::kRefresh, Bar::kColumns, Bar::kLinkStatus,
        Bar::kAddEvent, Bar::kErase, Bar::kMore };
    EXPECT_EQ(m_bar->StripButtons(), events);
    m_bar->SetEventsDisplay(false);
    EXPECT_EQ(m_bar->StripButtons(), standard);

    // Set before playback starts, so that the 5 passed afterwards can be told from the 3 that has
    // to stay.
    m_bar->SetAgentsSelected(3);
    m_bar->SetRefreshInterval(60, 1);
    m_bar->SetPlayback();
    EXPECT_EQ(m_bar->StripButtons(), (QList<int> { Bar::kSelectFilter, Bar::kColumns, Bar::kMore }));
    m_bar->SetAgentsSelected(5);
    EXPECT_EQ(m_bar->GetAgentsSelected(), 3) << "ignored in playback";
    // A count or an interval that arrives during playback must not bring its hidden pane back.
    m_bar->SetAgentCount(5, QStringLiteral("Agents: 5"));
    m_bar->SetRefreshInterval(30, 1);
    EXPECT_TRUE(m_bar->GetPane(Bar::AgentsPane)->isHidden());
    EXPECT_TRUE(m_bar->GetPane(Bar::IntervalPane)->isHidden());
}

TEST_F(CDspStatusBarTest, TheBarsShowAgentsRepliesAndTheIntervalWithTheirTips)
{
    // Null until agents are first selected, so callers have to check it.
    EXPECT_EQ(m_bar->GetAgentsBar(), nullptr) << "made on first use";
    m_bar->SetAgentsSelected(1);
    ASSERT_NE(m_bar->GetAgentsBar(), nullptr);
    EXPECT_EQ(m_bar->GetAgentsBar()->objectName(), QStringLiteral("1082"));
    EXPECT_EQ(m_bar->GetPaneText(Bar::AgentsPane), QStringLiteral("Agents: 1"));
    EXPECT_EQ(m_bar->GetBarTip(Bar::kAgentsBarId), QStringLiteral("1 agent selected, 0 replies received"));
    m_bar->SetRepliesReceived(1);
    // With one agent the range is 0 to 2. One reply puts the position at 2, the end of the range,
    // one ahead of the number of replies.
    EXPECT_EQ(m_bar->GetAgentsBar()->GetPos(), 2) << "n agents fill 0 to n + 1";
    EXPECT_EQ(m_bar->GetBarTip(Bar::kAgentsBarId), QStringLiteral("1 agent selected, 1 reply received"));
    // A new selection starts counting replies again from 0.
    m_bar->SetAgentsSelected(2);
    EXPECT_EQ(m_bar->GetBarTip(Bar::kAgentsBarId), QStringLiteral("2 agents selected, 0 replies received"));

    // The pane groups the digits of the seconds and the tip does not: "1,800s" against "1800
    // seconds".
    m_bar->SetRefreshInterval(1800, 1);
    EXPECT_EQ(m_bar->GetPaneText(Bar::IntervalPane), QStringLiteral("Int: 1,800s"));
    EXPECT_EQ(m_bar->GetBarTip(Bar::kIntervalBarId),
        QStringLiteral("The display is automatically refreshed every 1800 seconds"));
    // The two panes keep the same width although their texts differ in length.
    EXPECT_EQ(m_bar->GetPane(Bar::AgentsPane)->width(), m_bar->GetPane(Bar::IntervalPane)->width());
    // The position is the number passed in, here 600 of 1800, not a percentage.
    m_bar->SetRefreshProgress(600);
    EXPECT_EQ(m_bar->GetIntervalBar()->GetPos(), 600);
    // An interval of 0 means no automatic refresh. The bar is hidden and its pane shrinks to
    // nothing, but the bar object stays and the next interval above 0 shows it again.
    m_bar->SetRefreshInterval(0, 1);
    EXPECT_TRUE(m_bar->GetIntervalBar()->isHidden());
    EXPECT_EQ(m_bar->GetPane(Bar::IntervalPane)->width(), 0);
    EXPECT_EQ(m_bar->GetBarTip(Bar::kIntervalBarId), QStringLiteral("The display is NOT automatically refreshed."));
    m_bar->SetRefreshInterval(90, 1);
    EXPECT_FALSE(m_bar->GetIntervalBar()->isHidden());
}

TEST_F(CDspStatusBarTest, TheLineCountOnlyGrowsAndItsTipCountsLines)
{
    QWidget* lines = m_bar->GetPane(Bar::LinesPane);
    EXPECT_TRUE(lines->toolTip().contains(QStringLiteral("Lines")));
    m_bar->SetLineCount(1);
    EXPECT_EQ(m_bar->GetPaneText(Bar::LinesPane), QStringLiteral("Ln 1"));
    EXPECT_TRUE(lines->toolTip().contains(QStringLiteral("Displaying 1 line")));
    // The comparison is case-sensitive, so this looks for the plural "lines" and would not notice
    // a capitalized "Lines" elsewhere in the tip.
    EXPECT_FALSE(lines->toolTip().contains(QStringLiteral("lines")));
    m_bar->SetLineCount(9);
    // Taken with one digit. Going to two digits has to widen the pane, and going back to one must
    // not narrow it again.
    const int narrow = lines->width();
    m_bar->SetLineCount(10);
    EXPECT_EQ(m_bar->GetPaneText(Bar::LinesPane), QStringLiteral("Ln 10"));
    EXPECT_TRUE(lines->toolTip().contains(QStringLiteral("Displaying 10 lines")));
    const int wide = lines->width();
    EXPECT_GT(wide, narrow);
    m_bar->SetLineCount(9);
    EXPECT_EQ(lines->width(), wide) << "a narrower text keeps the wider pane";
    // An index outside the panes is refused with false, at the upper end and below 0.
    EXPECT_FALSE(m_bar->SetPaneTip(5, QStringLiteral("x")));
    EXPECT_FALSE(m_bar->SetPaneTip(-1, QStringLiteral("x")));
    // Qt shows a tool tip that looks like markup as rich text, so the tag must not stand in the
    // tip as it was passed.
    EXPECT_TRUE(m_bar->SetPaneTip(Bar::MessagePane, QStringLiteral("<b>tip</b>")));
    EXPECT_FALSE(m_bar->GetPane(Bar::MessagePane)->toolTip().contains(QStringLiteral("<b>"))) << "shown as written";
    m_bar->SetStatusText(QStringLiteral("<b>ready</b>"));
    auto* message = static_cast<QLabel*>(m_bar->GetPane(Bar::MessagePane));
    // A QLabel left on automatic format would show "<b>ready</b>" in bold without its tags. Plain
    // text keeps them visible.
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(m_bar->GetStatusText(), QStringLiteral("<b>ready</b>"));
}

TEST_F(CDspStatusBarTest, TheLinkButtonBlinksWhileALinkHasFailed)
{
    // Both pictures of the state's blink show, one after the other, while
    // the state lasts (watched as events run, not sampled at set times).
    const auto blinks = [&](int picture, int blink) {
        // Starts empty on each call, so pictures seen in an earlier state do not count. The wait
        // ends as soon as both pictures have been seen, or fails after ten seconds.
        QList<int> seen;
        return QTest::qWaitFor(
            [&] {
                seen << m_bar->GetButtonPicture(Bar::kLinkStatus);
                return seen.contains(picture) && seen.contains(blink);
            },
            10000);
    };
    EXPECT_EQ(m_bar->GetButtonPicture(Bar::kLinkStatus), ui::IDB_COMMS_OTHER);
    m_bar->SetLinkState(Bar::kLinkFailed);
    EXPECT_TRUE(blinks(ui::IDB_COMMS_FAILED, ui::IDB_COMMS_FAILED_BLINK));
    // Connecting alone does not blink. It does here because the failure before it is remembered
    // until all links are connected.
    m_bar->SetLinkState(Bar::kLinksConnecting);
    EXPECT_TRUE(blinks(ui::IDB_COMMS_OTHER, ui::IDB_COMMS_OTHER_BLINK)) << "connecting again after a failure";
    m_bar->SetLinkState(Bar::kAllConnected);
    // Three blink periods of 20 ms, long enough for a timer that is still running to change the
    // picture.
    QTest::qWait(60);
    EXPECT_EQ(m_bar->GetButtonPicture(Bar::kLinkStatus), ui::IDB_COMMS_CONNECTED);
    // The blink timer is a child of the bar and is found by its object name.
    EXPECT_FALSE(m_bar->findChild<QTimer*>(QStringLiteral("100"))->isActive()) << "no blinking when connected";
    // Being fully connected has cleared the remembered failure, so the same state that blinked
    // above now keeps one picture.
    m_bar->SetLinkState(Bar::kLinksConnecting);
    QTest::qWait(60);
    EXPECT_EQ(m_bar->GetButtonPicture(Bar::kLinkStatus), ui::IDB_COMMS_OTHER) << "no failure seen since";
}

TEST_F(CDspStatusBarTest, AlarmAndFilterButtonsShowTheirNames)
{
    m_bar->SetAlarmName(QStringLiteral("Disk Space"));
    m_bar->SetAlarmState(Bar::kAlarmSet);
    EXPECT_EQ(m_bar->GetButtonPicture(Bar::kSelectAlarm), ui::IDB_STRIP_ALARM_SET);
    EXPECT_EQ(m_bar->GetButtonTip(Bar::kSelectAlarm), QStringLiteral("Alarm: Disk Space"));
    // Without a name, and with a state other than kAlarmSet, the button returns to its plain
    // picture and its prompt.
    m_bar->SetAlarmName(QString());
    m_bar->SetAlarmState(8);
    EXPECT_EQ(m_bar->GetButtonPicture(Bar::kSelectAlarm), ui::IDB_STRIP_ALARM);
    EXPECT_EQ(m_bar->GetButtonTip(Bar::kSelectAlarm), QStringLiteral("Select an alarm"));
    m_bar->SetFilterName(QStringLiteral("<i>No alpha</i>"));
    m_bar->SetFilterState(Bar::kFilterSet);
    EXPECT_EQ(m_bar->GetButtonPicture(Bar::kSelectFilter), ui::IDB_STRIP_FILTER_SET);
    EXPECT_FALSE(m_bar->GetButton(Bar::kSelectFilter)->toolTip().contains(QStringLiteral("<i>")));
    // The filter's name is still set here. The state alone takes it out of the tip, so the tip
    // depends on both.
    m_bar->SetFilterState(2);
    EXPECT_EQ(m_bar->GetButtonTip(Bar::kSelectFilter), QStringLiteral("Select a filter"));
}

TEST_F(CDspStatusBarTest, AnInactiveFrameLeavesOnlyTheLineCountEnabled)
{
    bool rows = false;
    // The bar asks these two callbacks when it works out which buttons to enable. The second
    // stands for "a whole row is selected" and reads the local flag by reference, so the test can
    // change the answer later.
    m_bar->SetViewState({ [] { return true; }, [&rows] { return rows; } });
    m_bar->SetAgentsSelected(2);
    m_bar->SetActive(true);
    EXPECT_TRUE(m_bar->GetButton(Bar::kRefresh)->isEnabled());
    EXPECT_TRUE(m_bar->GetButton(Bar::kMenu)->isEnabled());
    EXPECT_FALSE(m_bar->GetButton(Bar::kMore)->isEnabled()) << "no whole row selected";
    rows = true;
    // Changing the flag does not tell the bar anything; this call makes it ask again.
    m_bar->UpdateEnabling();
    EXPECT_TRUE(m_bar->GetButton(Bar::kMore)->isEnabled());
    // Read while the frame is active, to compare with the colour after it turns inactive.
    const QColor activeStart = m_bar->GetAgentsBar()->StartColor();

    m_bar->SetActive(false);
    for (const int id : m_bar->StripButtons())
        EXPECT_FALSE(m_bar->GetButton(id)->isEnabled()) << id;
    EXPECT_FALSE(m_bar->GetPane(Bar::AgentsPane)->isEnabled());
    EXPECT_TRUE(m_bar->GetPane(Bar::LinesPane)->isEnabled());
    EXPECT_NE(m_bar->GetAgentsBar()->StartColor(), activeStart) << "the inactive caption's colours";
}

TEST_F(CDspStatusBarTest, ClicksReachTheFrameAndEveryWindowBelowIt)
{
    // An inactive bar has its buttons disabled, and a disabled button ignores clicks.
    m_bar->SetActive(true);
    m_bar->SetAgentsSelected(1);
    m_bar->SetRefreshInterval(60, 1);
    QApplication::processEvents();
    QTest::mouseClick(m_bar->GetButton(Bar::kRefresh), Qt::LeftButton);
    // The messages arrive through the event queue, so the recorders hold them only after events
    // have run.
    QApplication::processEvents();
    EXPECT_EQ(m_frame->received, QStringList { QStringLiteral("RegisteredMessage::DspRefresh:0") });
    EXPECT_EQ(m_view->received, QStringList { QStringLiteral("RegisteredMessage::DspRefresh:0") });

    QTest::mouseClick(m_bar->GetButton(Bar::kOptions), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(m_main.received, QStringList { QStringLiteral("RegisteredMessage::DspOptions:0") });
    // Still the one refresh message from the click before.
    EXPECT_EQ(m_view->received.size(), 1) << "the options go to the main window only";

    m_frame->received.clear();
    m_view->received.clear();
    // This one click reaches the frame with lParam 0 and the view below it with lParam 1.
    QTest::mouseClick(m_bar->GetAgentsBar(), Qt::LeftButton);
    // The bar posts the click to itself, and the status bar to the frame.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(m_frame->received, QStringList { QStringLiteral("RegisteredMessage::DspServers:0") });
    EXPECT_EQ(m_view->received, QStringList { QStringLiteral("RegisteredMessage::DspServers:1") });
    QTest::mouseClick(m_bar->GetIntervalBar(), Qt::LeftButton);
    QApplication::processEvents();
    // The view's list already holds the servers message, so only its last entry is compared.
    EXPECT_EQ(m_view->received.last(), QStringLiteral("RegisteredMessage::DspInterval:1"));
}

} // namespace cdsp_status_bar_test
} // namespace tw::display
