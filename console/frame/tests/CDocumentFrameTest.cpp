/*
 * Follows documents of two sample kinds from opening to closing inside an MDI area. Opening places
 * a document in a sub-window and enters it in the window registry, which gives it a slot within
 * its kind and a receiver id for messages. Commands reach the active document through the frame's
 * router, and messages reach a document through its id. Closing first marks the receiver as
 * closing, then asks the document; a refusal makes it reachable again, while consent removes it
 * from both registries before the object itself is deleted.
 */
#include "console/frame/CDocumentFrame.h"
#include "console/frame/tests/SampleDocuments.h"
#include "console/frame/tests/SampleWindows.h"

#include "console/messages/MessageRegistry.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <gtest/gtest.h>

namespace cdocument_frame_test {

using namespace sample_windows;
using namespace sample_documents;

class CDocumentFrameTest : public ::testing::Test {
protected:
    void SetUp() override { frame.show(); }

    // Records a failure and returns null when the document is refused, so callers assert on the
    // pointer before using it. EXPECT is used because a fatal assertion cannot stand in a function
    // that returns a value.
    template <typename T> T* Open(WindowKind kind, const QString& title, const QString& definition = {})
    {
        const tw::Result<T*> opened = CDocumentFrame::Open<T>(*frame.mdi, frame.windows, kind, definition, title);
        EXPECT_TRUE(opened.isOk()) << opened.status().message();
        return opened.isOk() ? *opened : nullptr;
    }

    // The document's parent is its sub-window; the cast gives null for a widget that is not placed
    // in one.
    static QMdiSubWindow* SubWindow(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    FakeSession session;
    SampleFrame frame { session };
};

TEST_F(CDocumentFrameTest, DocumentsOpenIntoTheLowestFreeSlotOfTheirKind)
{
    SampleDisplay* cpu = Open<SampleDisplay>(WindowKind::Display, QStringLiteral("CPU"), QStringLiteral("CPU Usage"));
    SampleChart* chart = Open<SampleChart>(WindowKind::Chart, QStringLiteral("Load"));
    SampleDisplay* disks = Open<SampleDisplay>(WindowKind::Display, QStringLiteral("Disks"));
    ASSERT_TRUE(cpu && chart && disks);
    EXPECT_EQ(cpu->Slot(), 0);
    EXPECT_EQ(disks->Slot(), 1);
    EXPECT_EQ(chart->Slot(), 0) << "each kind counts its own slots";
    EXPECT_EQ(cpu->Definition(), QStringLiteral("CPU Usage"));
    EXPECT_TRUE(disks->Definition().isEmpty());

    // Registered with its own command map, in a shown sub-window, after its
    // initial update.
    const OpenWindow* entry = frame.windows.Find(cpu);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->slot, 0);
    EXPECT_EQ(entry->definition, QStringLiteral("CPU Usage"));
    EXPECT_EQ(entry->commands, &cpu->Commands());
    EXPECT_EQ(cpu->initialUpdates, 1);
    QMdiSubWindow* sub = SubWindow(cpu);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(sub->testAttribute(Qt::WA_DeleteOnClose));
    // A chart brings its own size and cannot be maximised, so its sub-window is checked apart from
    // the display's.
    EXPECT_EQ(SubWindow(chart)->size(), SampleChart::kSize);
    EXPECT_FALSE(SubWindow(chart)->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Slot 0 closes; the next display takes it again.
    ASSERT_TRUE(sub->close());
    // The slot must be free as soon as close returns, without the event loop running. The old
    // pointer is not used after this point.
    EXPECT_EQ(frame.windows.Find(WindowKind::Display, 0), nullptr);
    SampleDisplay* memory = Open<SampleDisplay>(WindowKind::Display, QStringLiteral("Memory"));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->Slot(), 0);
    EXPECT_EQ(frame.windows.Find(WindowKind::Display, 0)->window, memory);
}

TEST_F(CDocumentFrameTest, ARefusedDocumentIsAnErrorAndNeverShows)
{
    // Fills each slot of the kind, so that the next request has to fail.
    for (int i = 0; i < WindowRegistry::kSlots; ++i)
        ASSERT_NE(Open<SampleChart>(WindowKind::Chart, QStringLiteral("Chart %1").arg(i)), nullptr);
    // Calls Open directly, since the fixture's helper would report the refusal as a test failure.
    const tw::Result<SampleChart*> refused = CDocumentFrame::Open<SampleChart>(
        *frame.mdi, frame.windows, WindowKind::Chart, QString(), QStringLiteral("One too many"));
    ASSERT_FALSE(refused.isOk());
    EXPECT_EQ(refused.status().message(), "all window slots are taken");
    // The count shows that the refused document left no empty sub-window behind.
    EXPECT_EQ(frame.mdi->subWindowList().size(), WindowRegistry::kSlots);
    for (const QMdiSubWindow* sub : frame.mdi->subWindowList())
        EXPECT_NE(sub->widget()->windowTitle(), QStringLiteral("One too many *"));
}

TEST_F(CDocumentFrameTest, FrameCommandsReachTheActiveDocument)
{
    constexpr int kRefresh = 33300;
    constexpr int kFrameOnly = 33301;
    SampleDisplay* first = Open<SampleDisplay>(WindowKind::Display, QStringLiteral("First"));
    SampleDisplay* second = Open<SampleDisplay>(WindowKind::Display, QStringLiteral("Second"));
    ASSERT_TRUE(first && second);
    first->Handle(kRefresh);
    second->Handle(kRefresh);
    frame.HandleInFrame(kRefresh);
    frame.HandleInFrame(kFrameOnly);

    frame.mdi->setActiveSubWindow(SubWindow(first));
    EXPECT_EQ(frame.router.Execute(kRefresh), CommandRouter::Outcome::Ran);
    frame.mdi->setActiveSubWindow(SubWindow(second));
    EXPECT_EQ(frame.router.Execute(kRefresh), CommandRouter::Outcome::Ran);
    EXPECT_EQ(frame.router.Execute(kFrameOnly), CommandRouter::Outcome::Ran);
    // The frame handles this command too, yet it does not appear in the frame's list: the active
    // document is asked first, and each document ran it once, while it was active.
    EXPECT_EQ(first->ran, QList<int> { kRefresh });
    EXPECT_EQ(second->ran, QList<int> { kRefresh });
    EXPECT_EQ(frame.ran, QList<int> { kFrameOnly }) << "the frame takes what no active document handles";
}

TEST_F(CDocumentFrameTest, MessagesToTheReceiverReachTheDocumentsMap)
{
    SampleDisplay* display = Open<SampleDisplay>(WindowKind::Display, QStringLiteral("Display"));
    ASSERT_NE(display, nullptr);
    const quint32 id = frame.windows.Find(display)->receiverId;
    const QEvent::Type refresh = MessageRegistry::type(RegisteredMessage::DspRefresh);
    // A send is handled before it returns and reports a status; a post waits in the queue until
    // the events are delivered below. The values 7 and 8 therefore arrive in that order.
    EXPECT_EQ(frame.receivers.send(id, refresh, 7, 0).status, SendStatus::Answered);
    ASSERT_TRUE(frame.receivers.post(id, refresh, 8, 0));
    QCoreApplication::sendPostedEvents(display);
    EXPECT_EQ(display->refreshes, (QList<qint64> { 7, 8 }));
}

// Closing by the window's own close button: the receiver is marked closing
// while the window decides, the children save their geometry, and a window
// that closes leaves both registries at once.
TEST_F(CDocumentFrameTest, ClosingMarksTheReceiverClosingAndRemovesItFromBothRegistries)
{
    SampleDisplay* display = Open<SampleDisplay>(WindowKind::Display, QStringLiteral("Display"));
    ASSERT_NE(display, nullptr);
    const quint32 id = frame.windows.Find(display)->receiverId;
    const QEvent::Type refresh = MessageRegistry::type(RegisteredMessage::DspRefresh);
    // Starts with a value other than the expected one, so the check also fails if the callback
    // never runs. The loop resets it for the same reason.
    SendStatus whileDeciding = SendStatus::Answered;
    display->whileDeciding = [&] { whileDeciding = frame.receivers.send(id, refresh, 1, 0).status; };

    // The refused round comes first, as the same document has to survive it to be closed in the
    // second.
    for (const bool refuse : { true, false }) {
        display->refuseClose = refuse;
        whileDeciding = SendStatus::Answered;
        // Geometry is saved once per attempt, refused or not, so the count is compared with the
        // one before this round and not with a fixed number.
        const int savedBefore = display->child->saved;
        QPointer<SampleDisplay> guard(display);
        EXPECT_EQ(SubWindow(display)->close(), !refuse);
        EXPECT_EQ(whileDeciding, SendStatus::Closing) << refuse;
        if (refuse) {
            EXPECT_EQ(display->child->saved, savedBefore + 1);
            EXPECT_NE(frame.windows.Find(display), nullptr);
            EXPECT_EQ(frame.receivers.send(id, refresh, 2, 0).status, SendStatus::Answered)
                << "a window that stays takes sends again";
            // Just the value 2 has arrived: the message with value 1, sent during the decision,
            // was turned away and not kept for later.
            EXPECT_EQ(display->refreshes, QList<qint64> { 2 });
            continue;
        }
        // The document can still be read here because deletion on close is deferred to the event
        // queue. The registries have let it go already, its slot is -1, and the object disappears
        // when the deferred deletes are sent below.
        EXPECT_EQ(display->child->saved, savedBefore + 1);
        EXPECT_EQ(frame.windows.Find(display), nullptr);
        EXPECT_FALSE(frame.receivers.contains(id));
        EXPECT_EQ(display->Slot(), -1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    }
}

TEST_F(CDocumentFrameTest, TheRegistryClosesADocumentThroughTheSameProtocol)
{
    SampleDisplay* display = Open<SampleDisplay>(WindowKind::Display, QStringLiteral("Display"));
    ASSERT_NE(display, nullptr);
    const quint32 id = frame.windows.Find(display)->receiverId;
    SendStatus whileDeciding = SendStatus::Answered;
    display->whileDeciding = [&] {
        whileDeciding = frame.receivers.send(id, MessageRegistry::type(RegisteredMessage::DspRefresh), 1, 0).status;
    };
    // The registry's own close must pass through the same steps as the window's button: sends are
    // refused while the document decides, and the child's geometry is saved once.
    EXPECT_TRUE(frame.windows.Close(display));
    EXPECT_EQ(whileDeciding, SendStatus::Closing);
    EXPECT_EQ(display->child->saved, 1);
    EXPECT_TRUE(frame.windows.Windows().isEmpty());
    EXPECT_FALSE(frame.receivers.contains(id));
}

// Builds its own area and registries in place of the fixture's frame, because it checks the tab
// bar of the tabbed client area.
TEST(CDocumentFrameTabs, TabTitlesComeFromTheDocument)
{
    tw::ui::CMyXTPTabClientWnd area(nullptr);
    area.resize(800, 600);
    area.show();
    ReceiverRegistry receivers;
    WindowRegistry windows(receivers);
    const auto display
        = CDocumentFrame::Open<SampleDisplay>(area, windows, WindowKind::Display, QString(), QStringLiteral("CPU"));
    const auto chart
        = CDocumentFrame::Open<SampleChart>(area, windows, WindowKind::Chart, QString(), QStringLiteral("Load"));
    ASSERT_TRUE(display.isOk() && chart.isOk());
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>((*display)->parentWidget()));
    area.RenewTabTitles();
    QTabBar* tabs = area.TabBar();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ((*display)->TabTitle(), QStringLiteral("CPU")) << "the window title unless a kind answers otherwise";
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("CPU"));
    EXPECT_EQ((*chart)->windowTitle(), QStringLiteral("Load *"));
    // The chart supplies a tab title of its own, so the tab shows neither the window title "Load
    // *" nor its star. The display has none and falls back on its window title.
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Chart: Load"));
}

} // namespace cdocument_frame_test
