// The alarm bar offscreen: its marquee covers it, follows its size, shows
// through its painting, and scrolls only while the bar is visible.

#include "console/shell/ui/CMarqueeStatusBar.h"

#include "console/base/Clock.h"
#include "console/settings/CPrefs.h"
#include "console/shell/ui/CMarqueeBar.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace tw {
namespace c_marquee_status_bar_test {

// Each test builds a status bar from the fixture's preferences and the system clock, then drives
// it by direct calls without running an event loop. Two tests put the bar in a main window and
// call CreateMarquee; the last leaves that call out to check the unbuilt state.
class CMarqueeStatusBarTest : public testing::Test {
protected:
    settings::CPrefs m_prefs;
    const Clock& m_clock = systemClock();
};

TEST_F(CMarqueeStatusBarTest, TheMarqueeCoversTheBarAndScrollsOnlyWhileItIsVisible)
{
    QMainWindow frame;
    // The frame owns the bar, so the bar is never deleted here and goes when the frame leaves
    // scope.
    auto* bar = new CMarqueeStatusBar(m_prefs, m_clock, &frame);
    frame.setStatusBar(bar);
    frame.resize(400, 300);
    // Marquee() can be called before CreateMarquee; IsBuilt tells the two states apart.
    EXPECT_FALSE(bar->Marquee().IsBuilt());
    bar->CreateMarquee();
    frame.show();

    shell::CMarqueeBar& marquee = bar->Marquee();
    EXPECT_EQ(marquee.parentWidget(), bar);
    EXPECT_EQ(marquee.objectName(), QStringLiteral("103"));
    EXPECT_EQ(marquee.windowTitle(), QStringLiteral("Marquee"));
    EXPECT_TRUE(marquee.isVisible());
    EXPECT_EQ(marquee.geometry(), bar->rect());

    frame.resize(640, 300);
    EXPECT_EQ(marquee.geometry(), bar->rect());
    EXPECT_EQ(marquee.Picture().size(), bar->size());

    bar->UpdateMarqueeTimer();
    EXPECT_TRUE(marquee.ScrollTimer().isActive());
    // The timer is checked only after UpdateMarqueeTimer, so nothing here shows that hiding alone
    // stops it.
    bar->hide();
    bar->UpdateMarqueeTimer();
    EXPECT_FALSE(marquee.ScrollTimer().isActive());
    bar->show();
    bar->UpdateMarqueeTimer();
    EXPECT_TRUE(marquee.ScrollTimer().isActive());
}

TEST_F(CMarqueeStatusBarTest, TheBarPaintsTheMarqueesPicture)
{
    QMainWindow frame;
    auto* bar = new CMarqueeStatusBar(m_prefs, m_clock, &frame);
    frame.setStatusBar(bar);
    bar->CreateMarquee();
    bar->Marquee().SetText(QStringLiteral("Alarm: disk full on SERVER1"), true);
    frame.show();
    // grab() also renders visible children, so a shown marquee would cover the bar's own pixels.
    bar->Marquee().hide(); // what shows is the bar's own painting
    // QImage equality needs matching formats, hence one conversion for both sides.
    const QImage painted = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = bar->Marquee().Picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(painted, picture);
}

TEST_F(CMarqueeStatusBarTest, AMarqueeWithoutWindowRunsNoTimer)
{
    CMarqueeStatusBar bar(m_prefs, m_clock);
    bar.show();
    // The bar is visible but CreateMarquee was not called, so visibility alone must not start the
    // timer.
    bar.UpdateMarqueeTimer();
    EXPECT_FALSE(bar.Marquee().ScrollTimer().isActive());
}

} // namespace c_marquee_status_bar_test
} // namespace tw
