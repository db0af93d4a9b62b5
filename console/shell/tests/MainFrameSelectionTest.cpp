// The main frame's selection panes over the real authorization server: a
// custom display double-clicked in the Displays tree opens and shows the
// project's agent's rows in both agent modes, the "Select User" commands,
// and the requests of the panes the build does not hold yet.

#include "console/display/ui/CDspGridView.h"
#include "console/frame/CCaptionControlBar.h"
#include "console/html/ui/CHtmlHelpDlg.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/tests/SelectionPaneSteps.h"
#include "console/selection/tests/TreeDump.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/CSelectUserDlg.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/shell/tests/AgentDisplaysFixture.h"
#include "console/ui/CMyXTOutBarCtrl.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw::shell {
namespace main_frame_selection_test {

using selection::CSelectionDlg;
using selection::CSelectOptionBarTreeCtrl;

QModelIndex Find(const CSelectOptionBarTreeCtrl& tree, const QStringList& path)
{
    return selection::test::FindNode(tree.Model(), path);
}

// Expanding the tree first gives the node a visible place to be clicked. The events are handled
// twice, because what the first pass delivers may post further messages, such as the request that
// opens the display.
void DoubleClick(CSelectOptionBarTreeCtrl& tree, const QModelIndex& node)
{
    tree.expandAll();
    selection::test::DoubleClickNode(tree, node);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class MainFrameSelectionTest : public test::AgentDisplaysFixture {
protected:
    QStringList NotAvailableNow() { return NotAvailable(m_log); }

    // The capture starts when the fixture is built, before the test's body runs, so
    // NotAvailableNow returns the lines of the whole test and not just the latest ones.
    tw::test::LogCapture m_log { m_services.diagnosticLog() };
};

class MainFrameSelectionAgentTest : public MainFrameSelectionTest, public ::testing::WithParamInterface<bool> { };

TEST_P(MainFrameSelectionAgentTest, ADisplayDoubleClickedInTheDisplaysTreeShowsTheAgentsRows)
{
    // The parameter chooses the agent's mode: false leaves the configuration empty, which is the
    // Unix case, and true adds the Windows mode and its module folder.
    std::vector<std::string> config;
    if (GetParam())
        config = { "mode windows", "module_folder " + agent::testing::AgentProcess::ModuleFolder() };
    StartAgentDisplays(config, QStringLiteral("Storage"));
    const auto frame = MakeDisplayFrame();

    CSelectionDlg& pane = *frame->GetSelectionBar();
    frame->ShowPane(CMainFrame::kSelectionPane);
    QCoreApplication::processEvents();
    ASSERT_EQ(pane.parentWidget(), frame->PaneBar(CMainFrame::kSelectionPane)->ClientArea());
    pane.RefreshTree();
    CSelectOptionBarTreeCtrl& tree = selection::test::OpenCategory(pane, selection::kDisplaysCategory);
    DoubleClick(
        tree, Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Storage"), QStringLiteral("Disks") }));
    DoubleClick(tree, Find(tree, { QStringLiteral("Standard"), QStringLiteral("Services") }));

    ExpectBothDisplays(*frame);
    // Closes the display windows while the frame that holds them is still complete, ahead of its
    // destructor.
    frame->Windows().CloseAll();
}

INSTANTIATE_TEST_SUITE_P(BothModes, MainFrameSelectionAgentTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Windows" : "Unix"; });

TEST_F(MainFrameSelectionTest, TheSelectUserCommandsOpenTheirModeAndWantTheirPrivileges)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"),
        { int(Privilege::ManageOtherUsersMappings), int(Privilege::ManageOtherUsersSettings) });
    const auto frame = MakeFrame();
    QStringList titles;
    // The dialog runs inside Execute, which does not return until it is closed. The timer is
    // therefore set before the command, and this function is called from the dialog's own event
    // loop, where it notes the title and rejects the dialog.
    const auto closeDialog = [&titles] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<selection::CSelectUserDlg*>(window);
                dialog != nullptr && dialog->isVisible()) {
                titles << dialog->windowTitle();
                dialog->reject();
            }
        }
    };
    // The titles must come in the order of the commands. The third command adds none, so the
    // expected list has two entries for three commands.
    for (const int command : { 33877, 33876, 33875 }) {
        QTimer::singleShot(0, closeDialog);
        frame->Router().Execute(command);
    }
    // The agents' command wants privilege 39, which the profile lacks.
    EXPECT_EQ(titles,
        (QStringList {
            QStringLiteral("Library Mappings: Select User"), QStringLiteral("Program Settings: Select User") }));
}

TEST_F(MainFrameSelectionTest, TheRequestsOfPartsNotBuiltSaySoAndAPageShowsInTheHelpViewer)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    const auto frame = MakeFrame();
    Send(*frame, RegisteredMessage::CreateDOS, 0, Own(0));
    Send(*frame, RegisteredMessage::CreateVNC, 0, Own(0));
    EXPECT_EQ(NotAvailableNow(),
        (QStringList { QStringLiteral("Starting a DOS command from the selection bar is not part of this build."),
            QStringLiteral("Starting a remote desktop from the selection bar is not part of this build.") }));

    // With the web browser allowed, as the start-up's first step leaves it.
    frame->OnRegStart(1, 0);
    // The first step has queued the message for the second. Removing it leaves the browser allowed
    // without running the remaining start-up steps.
    QCoreApplication::removePostedEvents(frame.get(), MessageRegistry::type(RegisteredMessage::Start));
    frame->ShowHtmlPage(QStringLiteral("Alarms"), { QStringLiteral("<html><body>Full disk</body></html>") });
    ASSERT_NE(frame->HelpViewer(), nullptr);
    EXPECT_EQ(frame->HelpViewer()->windowTitle(), QStringLiteral("Alarms"));
}

TEST_F(MainFrameSelectionTest, TheDefinitionsManagersRefillTheMainPaneWhileTheFrameLives)
{
    LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
    {
        const auto frame = MakeFrame();
        definitions::SelectionTreeRefresh* refresh = m_services.definitionsManagerContext().selection;
        ASSERT_NE(refresh, nullptr);
        customdisplay::CCusDspDef display;
        display.SetTitle(QStringLiteral("Disks"));
        // Added after the frame was made, so the tree can show it only if the refresh through the
        // managers' context really refills the pane.
        m_services.customDisplays().Add(display);
        refresh->RefreshTree();
        const CSelectOptionBarTreeCtrl& tree = *frame->GetSelectionBar()->Tree(selection::kDisplaysCategory);
        EXPECT_TRUE(Find(tree, { QStringLiteral("Own Library"), QStringLiteral("Disks") }).isValid());
    }
    // The context holds a plain pointer to the refresher. It has to be null once the frame is
    // gone, or a definitions manager would call into a destroyed object.
    EXPECT_EQ(m_services.definitionsManagerContext().selection, nullptr);
}

} // namespace main_frame_selection_test
} // namespace tw::shell
