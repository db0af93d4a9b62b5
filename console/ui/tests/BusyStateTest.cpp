/*
 * Checks the count of running operations behind the wait cursor and how dialogs suspend it. A
 * CBusyCursor raises the count for as long as it lives; a shown CBaseDialog sets the count aside
 * and hands it back when it is destroyed. The tests look at both IsProgramBusy and the
 * application's override cursor, because the two can differ for a moment when a worker thread is
 * involved. The count is shared by the whole program, so each test has to leave it at zero for the
 * next one.
 */
#include "console/ui/BusyState.h"
#include "console/ui/CBaseDialog.h"

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace busy_state_test {

using namespace tw::ui;

// The wait cursor of the busy state, as the application shows it.
bool WaitCursorShown()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

TEST(BusyStateTest, NestedCursorsCountDownToTheArrow)
{
    ASSERT_FALSE(IsProgramBusy());
    {
        const CBusyCursor outer;
        {
            const CBusyCursor inner;
            EXPECT_TRUE(IsProgramBusy());
            EXPECT_TRUE(WaitCursorShown());
        }
        EXPECT_TRUE(IsProgramBusy());
        EXPECT_TRUE(WaitCursorShown());
    }
    EXPECT_FALSE(IsProgramBusy());
    EXPECT_FALSE(WaitCursorShown());
}

TEST(BusyStateTest, ADialogShowsTheArrowAndHandsTheCountBack)
{
    // Held by pointers so that they can be released one at a time after the dialog has closed.
    auto outer = std::make_unique<CBusyCursor>();
    auto middle = std::make_unique<CBusyCursor>();
    auto inner = std::make_unique<CBusyCursor>();
    {
        CBaseDialog dialog(100, nullptr, nullptr);
        dialog.show();
        EXPECT_FALSE(IsProgramBusy());
        EXPECT_FALSE(WaitCursorShown());
        {
            CBaseDialog nested(101, &dialog, nullptr);
            nested.show();
            // Declared after the nested dialog and so destroyed before it: its count is gone again
            // when that dialog closes.
            const CBusyCursor insideNested;
            EXPECT_TRUE(WaitCursorShown());
        }
        EXPECT_FALSE(IsProgramBusy());
        EXPECT_FALSE(WaitCursorShown());
    }
    // The count is 3 again: the hourglass stays until the last cursor goes.
    EXPECT_TRUE(WaitCursorShown());
    inner.reset();
    middle.reset();
    EXPECT_TRUE(IsProgramBusy());
    outer.reset();
    EXPECT_FALSE(IsProgramBusy());
    EXPECT_FALSE(WaitCursorShown());
}

TEST(BusyStateTest, ADialogOpenedWhileIdleKeepsTheArrow)
{
    {
        CBaseDialog dialog(100, nullptr, nullptr);
        dialog.show();
        EXPECT_FALSE(WaitCursorShown());
    }
    EXPECT_FALSE(IsProgramBusy());
    EXPECT_FALSE(WaitCursorShown());
}

TEST(BusyStateTest, TheCountNeverFallsBelowZeroAndAStrayResumeDoesNothing)
{
    // If the count went to -2 here, the cursor below would only raise it to -1 and the program
    // would look idle during an operation.
    CBusyState::Decrement();
    CBusyState::Decrement();
    EXPECT_FALSE(IsProgramBusy());
    ResumeProgramBusy();
    EXPECT_FALSE(IsProgramBusy());
    {
        const CBusyCursor busy;
        // Nothing is suspended, so this must not touch the count of the operation that is running.
        ResumeProgramBusy();
        EXPECT_TRUE(IsProgramBusy());
    }
    EXPECT_FALSE(IsProgramBusy());
}

// A window that stays open (a help viewer) may outlive the operation that
// opened it, and windows that stay open close in any order: an operation that
// ended meanwhile does not come back, and one still running shows again only
// once no window opened during it is left.
TEST(BusyStateTest, AnOperationThatEndedWhileADialogWasOpenDoesNotComeBack)
{
    auto busy = std::make_unique<CBusyCursor>();
    auto viewer = std::make_unique<CBaseDialog>(100, nullptr, nullptr);
    viewer->show();
    // Ends the operation while the viewer has its count of 1 set aside. That share drops to 0, so
    // closing the viewer brings nothing back.
    busy.reset();
    viewer.reset();
    EXPECT_FALSE(IsProgramBusy());
    EXPECT_FALSE(WaitCursorShown());
}

TEST(BusyStateTest, DialogsClosedInAnotherOrderThanTheyOpenedHandTheRightCountBack)
{
    // Opened while idle, so this one has nothing to hand back. The count of 1 is set aside by the
    // second dialog and returns with that one.
    auto first = std::make_unique<CBaseDialog>(100, nullptr, nullptr);
    first->show();
    auto busy = std::make_unique<CBusyCursor>();
    EXPECT_TRUE(IsProgramBusy());
    auto second = std::make_unique<CBaseDialog>(101, nullptr, nullptr);
    second->show();
    EXPECT_FALSE(IsProgramBusy());
    first.reset();
    EXPECT_FALSE(IsProgramBusy()) << "the window opened during the operation is still open";
    second.reset();
    EXPECT_TRUE(IsProgramBusy());
    EXPECT_TRUE(WaitCursorShown());
    busy.reset();
    EXPECT_FALSE(IsProgramBusy());
    EXPECT_FALSE(WaitCursorShown());
}

TEST(BusyStateTest, ACursorOnAWorkerReachesTheApplicationThroughItsEventLoop)
{
    std::unique_ptr<CBusyCursor> busy;
    QThread* worker = QThread::create([&busy] { busy = std::make_unique<CBusyCursor>(); });
    worker->start();
    // Blocks without running this thread's event loop. The count is already raised, but the cursor
    // change still waits in the queue until processEvents.
    worker->wait();
    delete worker;
    EXPECT_TRUE(IsProgramBusy());
    EXPECT_FALSE(WaitCursorShown());
    QCoreApplication::processEvents();
    EXPECT_TRUE(WaitCursorShown());
    // Released on the main thread, so the cursor goes at once, without another round of events.
    busy.reset();
    EXPECT_FALSE(WaitCursorShown());
}

} // namespace busy_state_test
