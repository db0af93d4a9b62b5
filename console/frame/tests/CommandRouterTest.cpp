/*
 * Checks how a command finds the window that runs it and how its action gets its state. A trigger
 * or Execute goes to an interceptor if one takes the command, then to the active child's command
 * map, then to the frame's, and the privilege table can refuse it in either case. The update pass
 * follows the same route, so an action is enabled only if the window that would take the command
 * allows it. Windows and interceptor list what they ran, and the tests compare these lists. After
 * a change of privilege or active child the tests run a new pass before they read an action's
 * state.
 */
#include "console/frame/tests/SampleWindows.h"

#include <QTest>
#include <gtest/gtest.h>

namespace command_router_test {

using namespace sample_windows;

constexpr int kCopy = 57634;
constexpr int kCloseAll = 33541;
constexpr int kAgents = 32771; // needs DefineServers
// Given no handler in any window, so it shows what the router does when its search ends empty.
constexpr int kUnhandled = 32809;

class CommandRouterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.resize(800, 600);
        frame.show();
        first = frame.Open(WindowKind::Display, QStringLiteral("First"));
        second = frame.Open(WindowKind::Chart, QStringLiteral("Second"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The first child and the frame both handle this command and the second child does not, so
        // the list that grows tells which window the router chose.
        first->Handle(kCopy);
        frame.HandleInFrame(kCopy);
        frame.HandleInFrame(kCloseAll);
        frame.HandleInFrame(kAgents);
        for (int command : { kCopy, kCloseAll, kAgents, kUnhandled })
            frame.router.Bars().Action(command);
    }

    // The action that the frame's menus and bars show for the command; triggering it is the same
    // as the user choosing it.
    QAction* shown(int command) { return frame.router.Bars().Action(command); }

    FakeSession session;
    SampleFrame frame { session };
    SampleChild* first = nullptr;
    SampleChild* second = nullptr;
};

TEST_F(CommandRouterTest, FrameCommandReachesTheActiveChildThenTheFrame)
{
    frame.Activate(first);
    shown(kCopy)->trigger();
    EXPECT_EQ(first->ran, QList<int> { kCopy });
    // The first window with a handler ends the search: the frame handles the command too but must
    // not run it a second time.
    EXPECT_TRUE(frame.ran.isEmpty());

    // The second child has no handler: the frame takes the command.
    frame.Activate(second);
    shown(kCopy)->trigger();
    EXPECT_EQ(first->ran, QList<int> { kCopy });
    EXPECT_EQ(frame.ran, QList<int> { kCopy });

    // A command only the frame handles reaches it whichever child is active.
    frame.Activate(first);
    EXPECT_EQ(frame.router.Execute(kCloseAll), CommandRouter::Outcome::Ran);
    EXPECT_EQ(frame.ran, (QList<int> { kCopy, kCloseAll }));
    // NoHandler is reported apart from Disabled and Refused, which concern commands that some
    // window does take.
    EXPECT_EQ(frame.router.Execute(kUnhandled), CommandRouter::Outcome::NoHandler);
}

TEST_F(CommandRouterTest, UpdatePassFollowsTheWindowThatTakesTheCommand)
{
    bool copyAllowed = false;
    // The flag is captured by reference, so the test can change the child's answer later without
    // registering again.
    first->commands.OnUpdateCommand(kCopy, [&copyAllowed](QAction& action) {
        action.setCheckable(true);
        action.setChecked(true);
        action.setEnabled(copyAllowed);
    });
    frame.Activate(first);
    frame.router.UpdateCommandUI();
    EXPECT_FALSE(shown(kCopy)->isEnabled());
    // The child's handler decides more than enabling: its check mark reaches the action although
    // the command is disabled.
    EXPECT_TRUE(shown(kCopy)->isChecked());
    EXPECT_FALSE(shown(kUnhandled)->isEnabled());
    // Execute asks for the state itself, so a disabled command is stopped even when it does not
    // come through an action.
    EXPECT_EQ(frame.router.Execute(kCopy), CommandRouter::Outcome::Disabled);
    EXPECT_TRUE(first->ran.isEmpty());

    // The frame's idle timer runs the same pass.
    copyAllowed = true;
    // UpdateCommandUI is deliberately not called here; the wait processes events until the timer
    // has run the pass, for at most 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(kCopy)->isEnabled(); }, 10000));
    frame.Activate(second);
    frame.router.UpdateCommandUI();
    EXPECT_TRUE(shown(kCopy)->isEnabled());
    // The frame now takes the command and has no update handler, so the pass enables it and clears
    // the check mark the first child had set.
    EXPECT_FALSE(shown(kCopy)->isChecked());
}

TEST_F(CommandRouterTest, CommandWithoutItsPrivilegeIsDisabledAndRefused)
{
    frame.router.UpdateCommandUI();
    EXPECT_FALSE(shown(kAgents)->isEnabled());
    // The frame does have a handler for this command, so the outcome is Refused and not NoHandler.
    EXPECT_EQ(frame.router.Execute(kAgents), CommandRouter::Outcome::Refused);
    // A trigger that comes before the next update pass is refused as well.
    shown(kAgents)->setEnabled(true);
    // Qt ignores a trigger on a disabled action, so the action was enabled by hand to let the
    // trigger get as far as the router.
    shown(kAgents)->trigger();
    EXPECT_TRUE(frame.ran.isEmpty());

    session.granted.insert(Privilege::DefineServers);
    frame.router.UpdateCommandUI();
    EXPECT_TRUE(shown(kAgents)->isEnabled());
    shown(kAgents)->trigger();
    EXPECT_EQ(frame.ran, QList<int> { kAgents });
}

TEST_F(CommandRouterTest, UpdatePassOverOtherActionsOfAContextMenu)
{
    // A context menu's own items carry their command ids; the same pass
    // decides them as the frame's menu items.
    QAction copy;
    copy.setData(kCopy);
    QAction agents;
    agents.setData(kAgents);
    QAction unhandled;
    unhandled.setData(kUnhandled);
    // Carries no command id, so the pass has nothing to decide and must not enable it. It starts
    // disabled because a wrongly enabled action would otherwise go unnoticed.
    QAction plain;
    plain.setEnabled(false);
    frame.Activate(first);
    frame.router.UpdateCommands({ &copy, &agents, &unhandled, &plain });
    EXPECT_TRUE(copy.isEnabled());
    EXPECT_FALSE(agents.isEnabled());
    EXPECT_FALSE(unhandled.isEnabled());
    EXPECT_FALSE(plain.isEnabled());

    session.granted.insert(Privilege::DefineServers);
    frame.router.UpdateCommands({ &agents });
    EXPECT_TRUE(agents.isEnabled());
}

TEST(CommandPrivileges, TableGivesThePrivilegeOfACommand)
{
    const CommandPrivileges privileges;
    FakeSession session;
    EXPECT_EQ(privileges.PrivilegeOf(kAgents), Privilege::DefineServers);
    EXPECT_EQ(privileges.PrivilegeOf(34334), Privilege::DefineProxyServers);
    // "Select Favorites" on the selection bar's caption.
    EXPECT_EQ(privileges.PrivilegeOf(1004), Privilege::UseFavorites);
    // A display's "Add Snapshot" and its trending "Enable".
    EXPECT_EQ(privileges.PrivilegeOf(34293), Privilege::RecordDisplayData);
    EXPECT_EQ(privileges.PrivilegeOf(34265), Privilege::SetShowTrendingData);
    // A command without an entry needs no privilege, so it is permitted even in this session,
    // where nothing has been granted yet.
    EXPECT_FALSE(privileges.PrivilegeOf(kCopy).has_value());
    EXPECT_TRUE(privileges.IsPermitted(kCopy, session));
    EXPECT_FALSE(privileges.IsPermitted(kAgents, session));
    session.granted.insert(Privilege::DefineServers);
    EXPECT_TRUE(privileges.IsPermitted(kAgents, session));
}

// Takes the given commands, enabled while `enabled` says so.
class Interceptor final : public CommandInterceptor {
public:
    explicit Interceptor(QList<int> commands)
        : m_commands(std::move(commands))
    {
    }
    // Depends on the command alone, not on `enabled`, so a disabled interceptor still holds its
    // commands and they do not fall through to a window.
    bool Takes(int command) const override { return m_commands.contains(command); }
    void OnCommand(int command) override { ran << command; }
    void OnUpdateCommand(int, QAction& action) override { action.setEnabled(enabled); }

    QList<int> ran;
    bool enabled = true;

private:
    QList<int> m_commands;
};

TEST_F(CommandRouterTest, AnInterceptorTakesItsCommandsAheadOfEveryWindowWithinThePrivileges)
{
    // One command that windows handle as well, one that needs a privilege and one that no window
    // handles.
    Interceptor interceptor({ kCopy, kAgents, kUnhandled });
    frame.router.SetInterceptor(&interceptor);
    frame.Activate(first);
    shown(kCopy)->trigger();
    EXPECT_EQ(interceptor.ran, QList<int> { kCopy });
    EXPECT_TRUE(first->ran.isEmpty());
    EXPECT_TRUE(frame.ran.isEmpty());
    EXPECT_EQ(frame.router.Execute(kUnhandled), CommandRouter::Outcome::Ran) << "no window needs a handler";

    interceptor.enabled = false;
    frame.router.UpdateCommandUI();
    EXPECT_FALSE(shown(kCopy)->isEnabled());
    // The first child could run this command, yet the outcome is Disabled: once the interceptor
    // takes it, the windows are not tried.
    EXPECT_EQ(frame.router.Execute(kCopy), CommandRouter::Outcome::Disabled);

    // The privilege table still gates what it takes.
    interceptor.enabled = true;
    frame.router.UpdateCommandUI();
    EXPECT_TRUE(shown(kCopy)->isEnabled());
    EXPECT_FALSE(shown(kAgents)->isEnabled());
    EXPECT_EQ(frame.router.Execute(kAgents), CommandRouter::Outcome::Refused);

    // Other commands are routed as before.
    EXPECT_EQ(frame.router.Execute(kCloseAll), CommandRouter::Outcome::Ran);
    EXPECT_EQ(frame.ran, QList<int> { kCloseAll });
    // Copy ran just once, as the disabled attempt did not count, and the refused command never
    // reached the interceptor.
    EXPECT_EQ(interceptor.ran, (QList<int> { kCopy, kUnhandled }));
    // The router holds a plain pointer to a local object, while the frame belongs to the fixture
    // and outlives this body, so the pointer is cleared before the interceptor goes.
    frame.router.SetInterceptor(nullptr);
}

} // namespace command_router_test
