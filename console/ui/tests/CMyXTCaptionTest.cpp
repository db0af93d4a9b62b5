/*
 * Paints a caption with the classic colour table and checks it through its colour getters, its
 * size hints and single pixels of a grabbed image. The tests that paint first set the caption up,
 * then give it its text with an icon or margins, then size it, and grab it last.
 */
#include "console/ui/CMyXTCaption.h"

#include "console/ui/KitColors.h"
#include "console/ui/SysColor.h"

#include <QFontMetrics>
#include <QPixmap>

#include <gtest/gtest.h>

namespace c_my_xt_caption_test {

using namespace tw::ui;

// One solid colour that is not among the caption's own, so a single pixel tells whether the icon
// was drawn.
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
        // The icon covers columns 9 to 24, so x 16 lies inside it. White in the narrow case also
        // means that no letter was painted there.
        EXPECT_EQ(image.pixelColor(16, 12), c.icon ? QColor(Qt::red) : QColor(Qt::white)) << c.width;
    }
}

TEST(CMyXTCaption, MarginsPlaceTheTextAndSizeTheCaption)
{
    CMyXTCaption caption(ClassicKitColors());
    caption.SetupCaption(0, false);
    caption.SetCaptionText(QStringLiteral("Banner"));
    caption.SetMargins(16, 16, 5);
    const QFontMetrics metrics(caption.font());
    // A font 15 high would give 15 + 2 * 5 = 25 for the height.
    EXPECT_EQ(caption.sizeHint(),
        QSize(16 + metrics.horizontalAdvance(QStringLiteral("Banner")) + 16, metrics.height() + 2 * 5));
    EXPECT_EQ(caption.minimumSizeHint().height(), caption.sizeHint().height());
    caption.resize(caption.sizeHint());
    const QImage image = caption.grab().toImage();
    // Columns are searched from the left, without the one pixel frame. If nothing was painted this
    // stays -1 and fails the lower bound below.
    int firstInk = -1;
    for (int x = 1; x < image.width() - 1 && firstInk < 0; ++x) {
        for (int y = 1; y < image.height() - 1; ++y) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                firstInk = x;
                break;
            }
        }
    }
    EXPECT_GE(firstInk, 16);
    // A letter's ink may begin slightly right of its origin, so the width of a B is allowed.
    EXPECT_LT(firstInk, 16 + metrics.horizontalAdvance(QLatin1Char('B')));
}

} // namespace c_my_xt_caption_test
