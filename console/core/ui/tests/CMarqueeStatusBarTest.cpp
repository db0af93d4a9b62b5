// The alarm bar offscreen: its marquee covers it, follows its size, shows
// through its painting, and scrolls only while the bar is visible.

#include "console/core/ui/CMarqueeStatusBar.h"

#include "console/shell/CMarqueeBar.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace tw {
namespace c_marquee_status_bar_test {

TEST(CMarqueeStatusBarTest, TheMarqueeCoversTheBarAndScrollsOnlyWhileItIsVisible)
{
    QMainWindow frame;
    // The frame takes ownership through setStatusBar, so the test doesn't delete the bar.
    auto* bar = new CMarqueeStatusBar(&frame);
    frame.setStatusBar(bar);
    frame.resize(400, 300);
    // The constructor makes the marquee object without its window; CreateMarquee adds the window.
    EXPECT_FALSE(bar->Marquee().IsCreated());
    ASSERT_TRUE(bar->CreateMarquee());
    frame.show();

    shell::CMarqueeBar& marquee = bar->Marquee();
    EXPECT_EQ(marquee.parentWidget(), bar);
    EXPECT_EQ(marquee.objectName(), QStringLiteral("103"));
    EXPECT_EQ(marquee.windowTitle(), QStringLiteral("Marquee"));
    EXPECT_TRUE(marquee.isVisible());
    EXPECT_EQ(marquee.geometry(), bar->rect());

    frame.resize(640, 300);
    // A child's geometry is in its parent's coordinates, so covering the whole bar means equalling
    // the bar's rect. The new size arrives through the bar's resizeEvent.
    EXPECT_EQ(marquee.geometry(), bar->rect());
    EXPECT_EQ(marquee.Picture().size(), bar->size());

    // UpdateMarqueeTimer looks at the visibility at the moment of the call, so the test calls it
    // again after each hide and show.
    bar->UpdateMarqueeTimer();
    EXPECT_TRUE(marquee.IsScrollTimerActive());
    bar->hide();
    bar->UpdateMarqueeTimer();
    EXPECT_FALSE(marquee.IsScrollTimerActive());
    bar->show();
    bar->UpdateMarqueeTimer();
    EXPECT_TRUE(marquee.IsScrollTimerActive());
}

TEST(CMarqueeStatusBarTest, TheBarPaintsTheMarqueesPicture)
{
    QMainWindow frame;
    auto* bar = new CMarqueeStatusBar(&frame);
    frame.setStatusBar(bar);
    ASSERT_TRUE(bar->CreateMarquee());
    bar->Marquee().SetText(QStringLiteral("Alarm: disk full on SERVER1"));
    frame.show();
    bar->Marquee().hide(); // what shows is the bar's own painting
    // Both pictures are brought to one pixel format, because images of different formats can
    // compare unequal even when they look the same.
    const QImage painted = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = bar->Marquee().Picture().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(painted, picture);
}

TEST(CMarqueeStatusBarTest, AMarqueeWithoutWindowRunsNoTimer)
{
    // The bar is visible, so UpdateMarqueeTimer does call StartScrollTimer; without CreateMarquee
    // before it, that call must start nothing.
    CMarqueeStatusBar bar;
    bar.show();
    bar.UpdateMarqueeTimer();
    EXPECT_FALSE(bar.Marquee().IsScrollTimerActive());
}

} // namespace c_marquee_status_bar_test
} // namespace tw
