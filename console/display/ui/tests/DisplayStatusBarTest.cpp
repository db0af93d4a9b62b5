// A display keeps its frame's status bar up to date: the agents and their
// replies, the interval, the lines shown and the state of its links.

#include "console/display/ui/CDspSelServers.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/display/ui/tests/DisplayScriptsFixture.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw::display {
namespace display_status_bar_test {

using Bar = CDspStatusBar;

// Opens displays against the fake agent and compares the status bar with what the view holds after
// a refresh, a change of agents or a change of selection. The scripts fixture supplies the agent,
// whose default reply is the single row "disk". Link states and modal dialogs settle in their own
// time, so the tests wait for those conditions instead of reading them straight after the call. A
// display has to be made the active MDI window before its bar is clicked or its buttons are
// checked.
class DisplayStatusBarTest : public test::DisplayScriptsFixture { };

TEST_F(DisplayStatusBarTest, TheBarFollowsTheRefreshTheRowsAndTheLinks)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // Port 1 of the loopback refuses: that link fails, and stays failed
    // until it is tried again.
    AddAgent(QStringLiteral("nowhere"), 1);
    // With 30 seconds before a new try, the failed link is not tried again while the test looks at
    // it.
    m_template->SetReconnectDelays({ std::chrono::seconds(30), std::chrono::seconds(30) });
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Watched")), { QStringLiteral("srv1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    CDspStatusBar& bar = frame->GetStatusBar();
    ASSERT_TRUE(Refreshed(view));
    // The default reply makes one row, so the pane reads "Ln 1" and its tip uses the singular.
    EXPECT_EQ(bar.GetPaneText(Bar::LinesPane), QStringLiteral("Ln 1"));
    EXPECT_TRUE(bar.GetPane(Bar::LinesPane)->toolTip().contains(QStringLiteral("Displaying 1 line")));
    EXPECT_EQ(bar.GetPaneText(Bar::AgentsPane), QStringLiteral("Agents: 1"));
    EXPECT_EQ(bar.GetBarTip(Bar::kAgentsBarId), QStringLiteral("1 agent selected, 1 reply received"));
    EXPECT_EQ(bar.GetPaneText(Bar::IntervalPane), QStringLiteral("Int: 30s"));
    ASSERT_TRUE(WaitUntil([&] { return bar.GetButtonPicture(Bar::kLinkStatus) == ui::IDB_COMMS_CONNECTED; }));
    EXPECT_EQ(view.GetLinkState(), Bar::kAllConnected);

    view.SetAgents({ QStringLiteral("srv1"), QStringLiteral("nowhere") }, true);
    ASSERT_TRUE(WaitUntil([&] { return view.GetLinkState() == Bar::kLinkFailed; }));
    // The failed state has two pictures because it blinks, and either may be showing at this
    // moment.
    const int picture = bar.GetButtonPicture(Bar::kLinkStatus);
    EXPECT_TRUE(picture == ui::IDB_COMMS_FAILED || picture == ui::IDB_COMMS_FAILED_BLINK) << picture;
    // The pane counts the agents selected, not those connected, so the unreachable one is
    // included.
    EXPECT_EQ(bar.GetPaneText(Bar::AgentsPane), QStringLiteral("Agents: 2"));
}

TEST_F(DisplayStatusBarTest, ClickingTheAgentsBarChoosesTheDisplaysAgents)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // Both names lead to the same fake agent, so after the change it answers twice and the display
    // shows two "disk" rows.
    AddAgent(QStringLiteral("srv2"), agent.Port());
    CDspFrame* frame = OpenOn(Definition(QStringLiteral("Chosen")), { QStringLiteral("srv1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    ASSERT_TRUE(Refreshed(view));
    QStringList shown;
    // The selection runs modally once the click reached the view.
    QTimer answer;
    // The click at the end does not return while the dialog is open, so the dialog has to be
    // answered from a timer started beforehand. It looks every 20 ms and does nothing until the
    // selection is visible.
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, &view, [&] {
        auto* selection = view.findChild<CDspSelServers*>();
        if (selection == nullptr || !selection->isVisible())
            return;
        // The timer stops before the dialog is touched, so the answer is given only once even if
        // events are processed meanwhile.
        answer.stop();
        // The names are read before srv2 is added, which shows that the dialog opened with the
        // display's present agents.
        shown = selection->SelectedNames();
        selection->AvailableList().SelectByColumnText({ QStringLiteral("srv2") }, 1);
        selection->AddSelected();
        selection->accept();
    });
    answer.start();
    // Only the active display's bars take clicks.
    auto* placed = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    ASSERT_NE(placed, nullptr);
    placed->mdiArea()->setActiveSubWindow(placed);
    ASSERT_TRUE(frame->GetStatusBar().IsActive());
    QTest::mouseClick(frame->GetStatusBar().GetAgentsBar(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return view.GetAgents().size() == 2; }));
    EXPECT_EQ(shown, QStringList { QStringLiteral("srv1") });
    ASSERT_TRUE(Refreshed(view, 2)) << "refreshed on the new agents";
    EXPECT_EQ(Column(view, 1), (QStringList { QStringLiteral("disk"), QStringLiteral("disk") }));
}

// The buttons that act on the selected entries follow the selection also
// when a refresh takes the selected entry away without changing how many
// rows there are.
TEST_F(DisplayStatusBarTest, TheSelectionButtonsFollowARefreshThatReplacesTheSelectedEntry)
{
    agent::fake::FakeAgent& agent = StartAgent();
    AddAgent(QStringLiteral("srv1"), agent.Port());
    // The name is the entry's key: another name is another entry.
    customdisplay::CCusDspDef keyed = test::MakeDefinition({ { "NA", "Name", 0, 0, 1, 1 } });
    // The title, interval and main script are taken from the usual definition, so the refresh
    // works as in the other tests and the key column is what matters here.
    const customdisplay::CCusDspDef plain = Definition(QStringLiteral("Replaced"));
    keyed.SetTitle(plain.GetTitle());
    keyed.SetRefreshInterval(plain.GetRefreshInterval());
    keyed.SetMainScriptUNIX(plain.GetMainScriptUNIX());
    keyed.SetEditableFlag(1);
    CDspFrame* frame = OpenOn(keyed, { QStringLiteral("srv1") });
    ASSERT_NE(frame, nullptr);
    CDspGridView& view = frame->GetGridView();
    CDspStatusBar& bar = frame->GetStatusBar();
    ASSERT_TRUE(Refreshed(view));
    auto* placed = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    ASSERT_NE(placed, nullptr);
    placed->mdiArea()->setActiveSubWindow(placed);
    ASSERT_TRUE(bar.IsActive());
    view.selectRow(0);
    // The button has to be enabled first, otherwise finding it disabled after the refresh would
    // prove nothing.
    ASSERT_TRUE(bar.GetButton(Bar::kMore)->isEnabled());

    // One row replaces one row, so the row count stays at 1. Buttons updated only when that count
    // changes would wrongly stay enabled.
    SetReply({ QStringLiteral("NA : tape"), QStringLiteral("@") });
    view.RefreshNow();
    // The wait is on the new name, since neither the row count nor the reply count need differ
    // from before.
    ASSERT_TRUE(WaitUntil([&] { return Column(view, 1) == QStringList { QStringLiteral("tape") }; }));
    ASSERT_TRUE(view.selectionModel()->selectedRows().isEmpty()) << "the chosen entry is gone";
    for (const int id : { Bar::kTracing, Bar::kSetTime, Bar::kMore })
        EXPECT_FALSE(bar.GetButton(id)->isEnabled()) << id;
}

} // namespace display_status_bar_test
} // namespace tw::display
