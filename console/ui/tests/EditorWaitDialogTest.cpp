/*
 * Runs the wait window against real child processes and checks what Wait() returns: true once the
 * process has ended or Done is pressed, false after Cancel or Escape. A test starts a sleep, hands
 * its action to whenOpen and then calls Wait(), which blocks. The action runs from the event loop
 * inside Wait(), so it has to be queued first.
 */
#include "console/ui/EditorWaitDialog.h"

#include "console/ui/BusyState.h"

#include "testing/ChildProcess.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace editor_wait_dialog_test {

using namespace std::chrono_literals;
using tw::testsupport::ChildProcess;
using tw::ui::CBaseDialog;
using tw::ui::EditorWaitDialog;

// An editor stand-in: sleeps until it is stopped or its time is up.
bool startEditor(ChildProcess& editor, const char* seconds)
{
    tw::testsupport::ChildSpec spec;
    spec.arguments = { "/bin/sleep", seconds };
    return editor.start(spec);
}

// Runs `act` on the wait window once it is open.
void whenOpen(const std::function<void(EditorWaitDialog&)>& act)
{
    // Fires on the first pass of the event loop. When no wait window is the active modal widget by
    // then, the action is dropped without a failure. The lambda holds a copy of `act`, so a
    // temporary may be passed.
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<EditorWaitDialog*>(QApplication::activeModalWidget()); dialog != nullptr)
            act(*dialog);
    });
}

TEST(EditorWaitDialog, EndsWhenTheEditorProcessEnds)
{
    ChildProcess editor;
    ASSERT_TRUE(startEditor(editor, "30"));
    bool busy = false;
    whenOpen([&](EditorWaitDialog&) {
        // Read while the window is open, since the busy state must be over again when Wait() has
        // returned.
        busy = tw::ui::IsProgramBusy();
        editor.stop();
    });
    EXPECT_TRUE(EditorWaitDialog(nullptr, editor.pid(), 0ms).Wait());
    EXPECT_TRUE(busy);
    EXPECT_FALSE(tw::ui::IsProgramBusy());
}

TEST(EditorWaitDialog, AnEditorThatEndsByItselfOrIsAlreadyGoneEndsTheWait)
{
    ChildProcess editor;
    ASSERT_TRUE(startEditor(editor, "0.2"));
    EXPECT_TRUE(EditorWaitDialog(nullptr, editor.pid(), 0ms).Wait());
    // The number is kept for a second dialog, which gets it after wait() has collected the exit
    // code and the process no longer exists.
    const pid_t gone = editor.pid();
    EXPECT_EQ(editor.wait(), 0);
    EXPECT_TRUE(EditorWaitDialog(nullptr, gone, 0ms).Wait());
}

TEST(EditorWaitDialog, CancelAndEscapeStopTheWaitAndLeaveTheEditorRunning)
{
    for (const bool escape : { false, true }) {
        ChildProcess editor;
        ASSERT_TRUE(startEditor(editor, "30"));
        whenOpen([escape](EditorWaitDialog& dialog) {
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(qobject_cast<QPushButton*>(dialog.GetDlgItem(CBaseDialog::IDCANCEL)), Qt::LeftButton);
        });
        EXPECT_FALSE(EditorWaitDialog(nullptr, editor.pid(), 0ms).Wait()) << escape;
        EXPECT_TRUE(editor.isRunning());
        editor.stop();
    }
}

TEST(EditorWaitDialog, AnEditorEndingWithinTheLauncherTimeWaitsForDone)
{
    ChildProcess editor;
    ASSERT_TRUE(startEditor(editor, "0"));
    const pid_t gone = editor.pid();
    ASSERT_EQ(editor.wait(), 0);
    // Gone at once: a launcher handed the file on; Done ends the wait.
    whenOpen([](EditorWaitDialog& dialog) {
        auto* done = qobject_cast<QPushButton*>(dialog.GetDlgItem(CBaseDialog::IDOK));
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->isVisible());
        QTest::mouseClick(done, Qt::LeftButton);
    });
    // With an hour of launcher time the end of the process falls within it, so the wait goes on
    // until Done is clicked; the 0ms of the other tests lets the end of the process suffice.
    EXPECT_TRUE(EditorWaitDialog(nullptr, gone, 1h).Wait());
}

} // namespace editor_wait_dialog_test
