/*
 * Exercises the frame's window registry through a sample frame and its child windows: lookup by
 * kind, slot, definition and window, the numbered window menu, and closing one window or all of
 * them. The fixture gives each test a fresh session and a frame that is already shown. Windows
 * made with frame.Open turn up in frame.windows, and their receiver ids are checked against
 * frame.receivers. The closing tests set refuseClose or onClose on a child before they close it,
 * then look at what the registry still holds.
 */
#include "console/frame/tests/SampleWindows.h"
#include "console/messages/tests/JobThread.h"

#include "console/messages/MessageRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace window_registry_test {

using namespace sample_windows;

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { frame.show(); }

    FakeSession session;
    // Built from the session, so it must stay declared after it; it is then also destroyed first.
    SampleFrame frame { session };
};

TEST_F(WindowRegistryTest, ListsAndFindsWindowsByKindAndSlot)
{
    // The first and the last window share the definition "CPU Usage" under different titles, so a
    // search by definition has two results to return.
    SampleChild* cpu = frame.Open(WindowKind::Display, QStringLiteral("CPU"), QStringLiteral("CPU Usage"));
    SampleChild* disks = frame.Open(WindowKind::Display, QStringLiteral("Disks"), QStringLiteral("Disk Space"));
    SampleChild* chart = frame.Open(WindowKind::Chart, QStringLiteral("Chart"));
    SampleChild* cpuAgain = frame.Open(WindowKind::Display, QStringLiteral("CPU 2"), QStringLiteral("CPU Usage"));
    ASSERT_TRUE(cpu && disks && chart && cpuAgain);

    const QList<OpenWindow> all = frame.windows.Windows();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].window, cpu);
    EXPECT_EQ(all[3].window, cpuAgain);
    EXPECT_EQ(frame.windows.Windows(WindowKind::Display).size(), 3);

    struct Case {
        WindowKind kind;
        int slot;
        SampleChild* window;
    };
    // Slots count within a kind, not over all windows: the chart is opened third but has slot 0 of
    // its kind, and cpuAgain, the fourth window, has slot 2 among the displays.
    for (const Case& c : { Case { WindowKind::Display, 0, cpu }, Case { WindowKind::Display, 1, disks },
             Case { WindowKind::Display, 2, cpuAgain }, Case { WindowKind::Chart, 0, chart },
             Case { WindowKind::Chart, 1, nullptr }, Case { WindowKind::LogFile, 0, nullptr } }) {
        const OpenWindow* found = frame.windows.Find(c.kind, c.slot);
        EXPECT_EQ(found != nullptr ? found->window.data() : nullptr, c.window) << c.slot;
    }

    const QList<OpenWindow> showingCpu
        = frame.windows.FindByDefinition(WindowKind::Display, QStringLiteral("CPU Usage"));
    ASSERT_EQ(showingCpu.size(), 2);
    EXPECT_EQ(showingCpu[0].window, cpu);
    EXPECT_EQ(showingCpu[1].window, cpuAgain);
    EXPECT_TRUE(frame.windows.FindByDefinition(WindowKind::Chart, QStringLiteral("CPU Usage")).isEmpty());

    // Each window is a live receiver under its own id.
    const OpenWindow* entry = frame.windows.Find(disks);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->receiverId, frame.windows.Find(cpu)->receiverId);
    EXPECT_TRUE(frame.receivers.contains(entry->receiverId));
    EXPECT_EQ(entry->commands, &disks->commands);

    // A window that goes frees its slot and its receiver id; the next window
    // of its kind takes the lowest free slot.
    const quint32 disksId = entry->receiverId;
    // Deleting the parent deletes the child inside it, which ends its registry entry. The receiver
    // id is copied beforehand because entry points at what goes away here.
    delete disks->parentWidget();
    EXPECT_EQ(frame.windows.Find(WindowKind::Display, 1), nullptr);
    EXPECT_FALSE(frame.receivers.contains(disksId));
    SampleChild* memory = frame.Open(WindowKind::Display, QStringLiteral("Memory"));
    ASSERT_NE(memory, nullptr);
    // Slots 0 and 2 are still taken, so the new display gets 1 and not 3.
    EXPECT_EQ(frame.windows.Find(memory)->slot, 1);
}

TEST_F(WindowRegistryTest, SlotsOfAKindRunOut)
{
    // Plain widgets registered directly, without frame.Open. As a local, the vector is destroyed
    // before the fixture's frame, so the widgets go while the registry still exists.
    std::vector<std::unique_ptr<QWidget>> displays;
    for (int i = 0; i < WindowRegistry::kSlots; ++i) {
        displays.push_back(std::make_unique<QWidget>());
        ASSERT_TRUE(frame.windows.Add(displays.back().get(), WindowKind::Display).isOk());
    }
    EXPECT_EQ(frame.windows.Find(WindowKind::Display, WindowRegistry::kSlots - 1)->window, displays.back().get());
    QWidget oneMore;
    // With every display slot taken the widget is refused and stays unregistered, which is why it
    // can then be added as an Explorer. Adding it once more fails because it is registered by
    // then.
    EXPECT_FALSE(frame.windows.Add(&oneMore, WindowKind::Display).isOk());
    EXPECT_TRUE(frame.windows.Add(&oneMore, WindowKind::Explorer).isOk());
    EXPECT_FALSE(frame.windows.Add(&oneMore, WindowKind::Explorer).isOk());
}

TEST_F(WindowRegistryTest, WindowMenuListsTheFirstTwentyByTitle)
{
    QList<SampleChild*> children;
    for (const QString& title : { QStringLiteral("beta"), QStringLiteral("Zulu"), QStringLiteral("Alpha") })
        children.append(frame.Open(WindowKind::Display, title));
    // Three windows give four items, as the command for the full window list comes last.
    QList<WindowMenuItem> items = frame.windows.BuildWindowMenu();
    ASSERT_EQ(items.size(), 4);
    // Case-sensitive order: upper case first.
    EXPECT_EQ(items[0].text, QStringLiteral("&1 Alpha"));
    EXPECT_EQ(items[1].text, QStringLiteral("&2 Zulu"));
    EXPECT_EQ(items[2].text, QStringLiteral("&3 beta"));
    EXPECT_EQ(items[0].command, WindowRegistry::kFirstListedCommand);
    // Commands are numbered by place in the menu, not by order of opening: beta was opened first
    // but is listed third, so it has the offset 2.
    EXPECT_EQ(items[2].command, WindowRegistry::kFirstListedCommand + 2);
    EXPECT_EQ(items[3].command, WindowRegistry::kWindowListCommand);
    EXPECT_EQ(items[3].text, QStringLiteral("&Windows\tF11"));
    EXPECT_EQ(frame.windows.ListedWindow(WindowRegistry::kFirstListedCommand + 1), children[1]);
    // Offset 3 lies past the three listed windows and names none.
    EXPECT_EQ(frame.windows.ListedWindow(WindowRegistry::kFirstListedCommand + 3), nullptr);

    // Makes 23 windows. In title order they are Alpha, Chart 00 to Chart 19, Zulu and beta, so the
    // twenty places end at Chart 18 and the last three windows are left out. The tenth item shows
    // its number without an ampersand.
    for (int i = 0; i < 20; ++i)
        frame.Open(WindowKind::Chart, QStringLiteral("Chart %1").arg(i, 2, 10, QLatin1Char('0')));
    items = frame.windows.BuildWindowMenu();
    ASSERT_EQ(items.size(), WindowRegistry::kListedWindows + 1);
    EXPECT_EQ(items[0].text, QStringLiteral("&1 Alpha"));
    EXPECT_EQ(items[1].text, QStringLiteral("&2 Chart 00"));
    EXPECT_EQ(items[9].text, QStringLiteral("10 Chart 08"));
    EXPECT_EQ(items[19].text, QStringLiteral("20 Chart 18"));
    EXPECT_EQ(items[20].command, WindowRegistry::kWindowListCommand);
}

TEST_F(WindowRegistryTest, CloseAllClosesEveryWindowThatAgrees)
{
    SampleChild* first = frame.Open(WindowKind::Display, QStringLiteral("First"));
    SampleChild* stubborn = frame.Open(WindowKind::LogFile, QStringLiteral("Stubborn"));
    SampleChild* third = frame.Open(WindowKind::Explorer, QStringLiteral("Third"));
    stubborn->refuseClose = true;
    const quint32 firstId = frame.windows.Find(first)->receiverId;
    QPointer<SampleChild> closedFirst = first;
    QPointer<SampleChild> closedThird = third;

    // The result counts the windows that stayed open. The refusal in the middle does not keep the
    // third window from being closed.
    EXPECT_EQ(frame.windows.CloseAll(), 1);
    const QList<OpenWindow> left = frame.windows.Windows();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].window, stubborn);
    EXPECT_FALSE(frame.receivers.contains(firstId));

    // The test runs no event loop, so deletions that closing has put off are delivered here by
    // hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closedFirst.isNull());
    EXPECT_TRUE(closedThird.isNull());
    EXPECT_FALSE(stubborn->isHidden());
}

// A window that stops its worker as it closes, while the worker waits in a
// send to that very window, closes without a hang: the send is answered
// "closing" and the worker ends.
TEST_F(WindowRegistryTest, ClosingWindowReleasesItsWorkerInsideASend)
{
    SampleChild* display = frame.Open(WindowKind::Display, QStringLiteral("Sending"));
    const quint32 id = frame.windows.Find(display)->receiverId;
    std::atomic<bool> sending { false };
    // Starts as Answered, so that Closing at the end can only have come from the send.
    std::atomic<SendStatus> status { SendStatus::Answered };
    job_thread::JobThread worker([&] {
        sending = true;
        status = frame.receivers.send(id, MessageRegistry::type(RegisteredMessage::DisplayData), 0, 0).status;
    });
    ASSERT_TRUE(worker.Start().isOk());
    worker.GetWorkEvent()->set();
    const QDeadlineTimer bound(30000);
    // Waits until the worker is about to send, at most 30 seconds. The loop handles no events on
    // this thread.
    while (!sending && !bound.hasExpired())
        QThread::yieldCurrentThread();

    bool workerEnded = false;
    // Runs while the window closes and blocks until the worker has stopped, so it can report
    // success only if the pending send is released first.
    display->onClose = [&] {
        worker.Stop();
        workerEnded = worker.WaitForStop(30000);
    };
    EXPECT_EQ(frame.windows.CloseAll(), 0);
    EXPECT_TRUE(workerEnded);
    EXPECT_EQ(status, SendStatus::Closing);
    EXPECT_TRUE(frame.windows.Windows().isEmpty());
}

TEST_F(WindowRegistryTest, WindowThatRefusesToCloseTakesSendsAgain)
{
    SampleChild* stubborn = frame.Open(WindowKind::LogFile, QStringLiteral("Stubborn"));
    stubborn->refuseClose = true;
    const quint32 id = frame.windows.Find(stubborn)->receiverId;
    EXPECT_FALSE(frame.windows.Close(stubborn));
    // Only Closing is ruled out; any other status will do, since the test is about the window
    // being reachable again and not about how it treats the message.
    EXPECT_NE(
        frame.receivers.send(id, MessageRegistry::type(RegisteredMessage::Start), 0, 0).status, SendStatus::Closing);
    EXPECT_NE(frame.windows.Find(stubborn), nullptr);
}

} // namespace window_registry_test
