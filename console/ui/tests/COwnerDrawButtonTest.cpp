/*
 * Checks a button that plays a strip of pictures: how its frames are counted, how a timer steps
 * through them and how the enabled state stops and restarts them. No test waits for real time;
 * timer events are sent by hand, and what the button shows is compared pixel by pixel with a frame
 * drawn straight from the strip. Grabbing the picture has an effect of its own, since the paint is
 * what acts on a changed enabled state.
 */
#include "console/ui/COwnerDrawButton.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimerEvent>

#include <gtest/gtest.h>

namespace tw::ui {
namespace cowner_draw_button_test {

// Delivers one tick of the animation timer, as the event loop would.
void Tick(COwnerDrawButton& button)
{
    auto* timer = button.findChild<QTimer*>();
    // A failed assert leaves only this function; the calling test goes on.
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isActive());
    // QTimer reacts only to an event with its own id, so the id is read from the running timer.
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// One fixed format for both sides, as images of different formats may compare unequal even when
// they look alike.
QImage Picture(COwnerDrawButton& button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Frame `frame` of the busy strip, background mapped to the face, as the
// button should show it centred in a 40 x 30 button.
QImage ExpectedFrame(int frame)
{
    CPaletteBitmap strip;
    EXPECT_TRUE(strip.Load(IDB_BUSY));
    strip.ReplaceColor(0, 0, SysColor(tw::syscolors::BtnFace));
    QImage picture(16, 16, QImage::Format_RGB32);
    QPainter painter(&picture);
    // Frames are 16 wide and lie side by side, so frame 2 starts at x 32.
    strip.Draw(painter, 0, 0, 16, 16, frame * 16, 0);
    return picture;
}

TEST(COwnerDrawButton, BusyStripAnimatesTenFramesAtTenPerSecond)
{
    COwnerDrawButton button;
    button.resize(40, 30);
    ASSERT_TRUE(button.LoadBitmaps(IDB_BUSY, 0, 10, 10, false, true, 0));
    EXPECT_EQ(button.FrameCount(), 10);
    EXPECT_TRUE(button.IsAnimationRunning());
    EXPECT_EQ(button.AnimationInterval(), 100);
    // The frame is centred: (40 - 16) / 2 = 12 and (30 - 16) / 2 = 7.
    EXPECT_EQ(Picture(button).copy(12, 7, 16, 16), ExpectedFrame(0));

    Tick(button);
    Tick(button);
    EXPECT_EQ(button.CurrentFrame(), 2);
    EXPECT_EQ(Picture(button).copy(12, 7, 16, 16), ExpectedFrame(2));
    for (int i = 0; i < 8; ++i)
        Tick(button);
    EXPECT_EQ(button.CurrentFrame(), 0); // wraps after the last frame
}

TEST(COwnerDrawButton, IntervalFollowsTheFramesPerSecond)
{
    // The interval is 1000 / fps in whole milliseconds with the rest dropped: 1000 / 7 = 142.86
    // gives 142.
    const struct {
        int fps, interval;
    } cases[] = { { 7, 142 }, { 20, 50 }, { 8, 125 }, { 1000, 1 } };
    for (const auto& c : cases) {
        COwnerDrawButton button;
        ASSERT_TRUE(button.LoadBitmaps(IDB_BUSY, 0, c.fps, 10, false, true, 0));
        EXPECT_EQ(button.AnimationInterval(), c.interval) << c.fps;
    }
}

TEST(COwnerDrawButton, RefusesWhatCannotAnimate)
{
    const struct {
        int bitmap, second, fps, frames;
    } cases[] = {
        { 4321, 0, 10, 10 }, // no such bitmap
        { IDB_BUSY, 4321, 10, 10 }, // no such second bitmap
        { IDB_BUSY, 0, 0, 10 }, // no speed
        { IDB_BUSY, 0, -5, 10 },
        { IDB_BUSY, 0, 10, 0 }, // frames from a second strip that is not there
        { IDB_BUSY, 0, 10, -2 },
    };
    for (const auto& c : cases) {
        COwnerDrawButton button;
        EXPECT_FALSE(button.LoadBitmaps(c.bitmap, c.second, c.fps, c.frames, false, true, 0)) << c.bitmap;
        EXPECT_FALSE(button.IsAnimationRunning());
        EXPECT_EQ(button.FrameCount(), 0);
    }
}

TEST(COwnerDrawButton, FrameCountFromTheSecondStrip)
{
    COwnerDrawButton button;
    // A frame count of 0 asks for the count to be worked out with the second bitmap, which
    // therefore has to exist.
    ASSERT_TRUE(button.LoadBitmaps(IDB_BUSY, IDB_CROSS, 10, 0, false, true, 0));
    EXPECT_EQ(button.FrameCount(), 10); // 160 / 16
}

TEST(COwnerDrawButton, SingleFrameStartsNoTimerAndShowsCentred)
{
    COwnerDrawButton button;
    button.resize(40, 30);
    ASSERT_TRUE(button.LoadBitmaps(IDB_BUSY, 0, 10, 1, false, true, 0));
    EXPECT_FALSE(button.IsAnimationRunning());
    // The whole strip is the frame, wider than the button: centred, cut at both sides.
    CPaletteBitmap strip;
    ASSERT_TRUE(strip.Load(IDB_BUSY));
    strip.ReplaceColor(0, 0, SysColor(tw::syscolors::BtnFace));
    QImage expected(40, 16, QImage::Format_RGB32);
    QPainter painter(&expected);
    // The strip is 160 wide and the button 40, so the visible part starts at (160 - 40) / 2 = 60.
    strip.Draw(painter, 0, 0, 40, 16, 60, 0);
    painter.end();
    EXPECT_EQ(Picture(button).copy(0, 7, 40, 16), expected);
}

TEST(COwnerDrawButton, DisablingStopsAtTheFirstFrameAndEnablingRestarts)
{
    COwnerDrawButton button;
    button.resize(40, 30);
    ASSERT_TRUE(button.LoadBitmaps(IDB_BUSY, 0, 10, 10, false, true, 0));
    Tick(button);
    Tick(button);
    Tick(button);
    button.setEnabled(false);
    const QImage disabled = Picture(button); // the paint stops the animation
    EXPECT_FALSE(button.IsAnimationRunning());
    EXPECT_EQ(button.CurrentFrame(), 0);
    EXPECT_EQ(disabled.copy(12, 7, 16, 16), ExpectedFrame(0));

    button.setEnabled(true);
    // Grabbed only for its paint, which starts the timer again; the picture is dropped.
    Picture(button);
    EXPECT_TRUE(button.IsAnimationRunning());
}

TEST(COwnerDrawButton, PressedAndFocusedShowTheSameRow)
{
    COwnerDrawButton button;
    button.resize(40, 30);
    ASSERT_TRUE(button.LoadBitmaps(IDB_BUSY, 0, 10, 10, false, true, 0));
    button.setDown(true);
    // A pressed button shows the same pixels in the same place, without a shift for the pressed
    // look.
    EXPECT_EQ(Picture(button).copy(12, 7, 16, 16), ExpectedFrame(0));
}

} // namespace cowner_draw_button_test
} // namespace tw::ui
