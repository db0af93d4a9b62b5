// The splash: its keyed steps walked in the start-up's order, its picture
// by screen depth, and its size with and without a picture.

#include "console/shell/ui/CSplashWnd.h"

#include "console/shell/SplashSteps.h"
#include "console/ui/CGradientProgressCtrl.h"
#include "testing/TempFolder.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace tw::shell {
namespace splash_wnd_test {

// Each entry of kSplashSteps is shown in table order, and both the bar and its text are read back
// after every call.
TEST(SplashWndTest, WalksItsStepsInOrder)
{
    // The picture folder does not exist, so the walk depends only on the bar.
    CSplashWnd splash(nullptr, kSplashStepCount, QStringLiteral("/nonexistent"));
    EXPECT_EQ(splash.Bar()->GetPos(), 0);
    int last = 0;
    for (const SplashStep& step : kSplashSteps) {
        ASSERT_TRUE(splash.ShowStep(step.key)) << step.key;
        // Positions must rise strictly, so two steps sharing a position, or a step moved out of
        // order in the table, fail here.
        EXPECT_GT(splash.Bar()->GetPos(), last) << "step " << step.key << " moves the bar on";
        EXPECT_EQ(splash.Bar()->GetPos(), step.position);
        EXPECT_EQ(splash.Bar()->Text(), QString::fromLatin1(step.text));
        last = step.position;
    }
    EXPECT_EQ(last, kSplashStepCount) << "the last step fills the bar";
    EXPECT_EQ(splash.Bar()->Text(), QStringLiteral("Ready"));
}

TEST(SplashWndTest, AKeyOutsideTheTableChangesNothing)
{
    CSplashWnd splash(nullptr, kSplashStepCount, QString());
    // Key 14 puts the bar at 19, so a key is not a position. This gives a known state that the
    // refused keys must leave alone.
    ASSERT_TRUE(splash.ShowStep(14));
    for (const int key : { 2, 6, 8, 12, 13, 19, 24, 26, -1 }) {
        EXPECT_FALSE(splash.ShowStep(key)) << key;
        EXPECT_EQ(splash.Bar()->GetPos(), 19);
        EXPECT_EQ(splash.Bar()->Text(), QStringLiteral("Loading Definitions"));
    }
    // StepIt counts on from the last shown step, 19 to 20, while SetPos may also move the bar
    // back.
    splash.StepIt();
    EXPECT_EQ(splash.Bar()->GetPos(), 20);
    splash.SetPos(3);
    splash.SetText(QStringLiteral("Own"));
    EXPECT_EQ(splash.Bar()->GetPos(), 3);
    EXPECT_EQ(splash.Bar()->Text(), QStringLiteral("Own"));
}

TEST(SplashWndTest, PictureByScreenDepth)
{
    const std::pair<int, const char*> cases[]
        = { { 1, "" }, { 4, "" }, { 8, "Startup_256.bmp" }, { 16, "Startup_many.bmp" }, { 32, "Startup_many.bmp" } };
    for (const auto& [depth, file] : cases)
        EXPECT_EQ(CSplashWnd::PictureFileName(depth), QString::fromLatin1(file)) << depth;
}

TEST(SplashWndTest, TakesThePicturesSizeWithTheBarBelow)
{
    const testsupport::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("Startup_many.bmp"));
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(path, "BMP"));

    CSplashWnd splash(nullptr, 30, QString::fromStdString(folder.path().string()));
    ASSERT_TRUE(splash.HasPicture());
    const QRect bar = splash.Bar()->geometry();
    // The bar's height is added below the picture instead of covering part of it.
    EXPECT_EQ(splash.size(), QSize(200, 120 + bar.height()));
    EXPECT_EQ(bar.topLeft(), QPoint(-1, 120));
    // The bar overhangs the 200 pixel picture by one pixel on each side: it starts at -1 and is
    // 202 wide.
    EXPECT_EQ(bar.width(), 202);

    // Without a picture file the window falls back to its template size.
    CSplashWnd plain(nullptr, 30, QString::fromStdString(folder.file("missing")));
    EXPECT_FALSE(plain.HasPicture());
    EXPECT_EQ(plain.size(), plain.TemplateSize());
}

} // namespace splash_wnd_test
} // namespace tw::shell
