#include "console/ui/CMyXTCaption.h"

#include "console/ui/KitColors.h"
#include "console/ui/SysColor.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace c_my_xt_caption_test {

using namespace tw::ui;

QIcon RedIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

TEST(CMyXTCaption, SetupGivesTheConsoleColours)
{
    CMyXTCaption caption(ClassicKitColors());
    caption.SetupCaption(1, false);
    EXPECT_EQ(caption.GetBorderColor(), QColor(64, 64, 64));
    EXPECT_EQ(caption.GetFaceColor(), QColor(255, 255, 255));
    EXPECT_EQ(caption.GetCaptionTextColor(), QColor(0, 0, 0));
    EXPECT_FALSE(caption.IsTransparent());
}

TEST(CMyXTCaption, FramedWhiteWithTheIconWhereItFits)
{
    const struct {
        int width;
        bool icon;
    } cases[] = { { 200, true }, { 25, false } }; // 9 + 16 must stay left of width - 1
    for (const auto& c : cases) {
        CMyXTCaption caption(ClassicKitColors());
        caption.SetupCaption(1, false);
        caption.SetCaptionText(QStringLiteral("Skins"));
        caption.SetCaptionIcon(RedIcon());
        caption.resize(c.width, 24);
        const QImage image = caption.grab().toImage();
        EXPECT_EQ(image.pixelColor(0, 0), SysColor(tw::syscolors::BtnShadow)) << c.width;
        EXPECT_EQ(image.pixelColor(c.width - 1, 23), SysColor(tw::syscolors::BtnShadow)) << c.width;
        EXPECT_EQ(image.pixelColor(3, 2), QColor(Qt::white)) << c.width;
        EXPECT_EQ(image.pixelColor(16, 12), c.icon ? QColor(Qt::red) : QColor(Qt::white)) << c.width;
    }
}

} // namespace c_my_xt_caption_test
