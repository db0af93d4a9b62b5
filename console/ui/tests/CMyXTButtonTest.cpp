/*
 * Checks what SetupButton leaves on a fresh button: the expected style bits and image gap differ
 * between an empty text and a real one, while the border gap is 8 in both cases. The icon follows
 * from the resource number, and a tooltip text is taken without being shown.
 */
#include "console/ui/CMyXTButton.h"

#include "console/ui/NumberedResources.h"

#include <gtest/gtest.h>

namespace c_my_xt_button_test {

using namespace tw::ui;

TEST(CMyXTButton, SetupGivesTheStyleByText)
{
    const struct {
        const char* text;
        unsigned style;
        int gap;
    } cases[] = {
        { "", CMyXTButton::BS_XT_WINXP_COMPAT | CMyXTButton::BS_XT_TWOROWS, 0 },
        { "&Browse", CMyXTButton::BS_XT_WINXP_COMPAT, 4 },
    };
    for (const auto& c : cases) {
        CMyXTButton button;
        button.setText(QString::fromLatin1(c.text));
        // The text goes in first. With "&Browse" the two-row style is absent and the gap is 4.
        button.SetupButton(0);
        EXPECT_EQ(button.GetXButtonStyle(), c.style) << c.text;
        EXPECT_EQ(button.GetImageGap(), c.gap) << c.text;
        EXPECT_EQ(button.GetBorderGap(), 8) << c.text;
        EXPECT_TRUE(button.icon().isNull()) << c.text;
    }
}

TEST(CMyXTButton, ImageAtItsNaturalSizeWhenTheResourceExists)
{
    CMyXTButton button;
    button.SetupButton(IDB_TICK);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(16, 16));

    CMyXTButton missing;
    // 99999 names no bitmap here, and the icon then stays null.
    missing.SetButtonIcon(99999);
    EXPECT_TRUE(missing.icon().isNull());
}

TEST(CMyXTButton, TooltipTextIsIgnored)
{
    CMyXTButton button;
    button.SetTooltipText(QStringLiteral("Shows nothing"));
    EXPECT_TRUE(button.toolTip().isEmpty());
}

} // namespace c_my_xt_button_test
