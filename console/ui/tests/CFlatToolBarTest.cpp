/*
 * Loads a toolbar of four buttons and a separator from a resource built in memory and checks its
 * layout, its painting and its link to the command actions. Layout is compared as exact rectangles
 * and painting as single pixels of a grabbed picture, so a changed inset or button size shows up
 * in several tests. State changes go through the actions of the CommandMap, and the tests then
 * check that the buttons and the Buttons() records follow.
 */
#include "console/ui/CFlatToolBar.h"
#include "console/ui/FlatToolButton.h"
#include "console/ui/SysColor.h"

#include <QTest>
#include <gtest/gtest.h>

namespace cflat_tool_bar_test {

using namespace tw::ui;
using namespace tw::syscolors;

enum { ID_OPEN = 2001, ID_SAVE = 2002, ID_BOLD = 2003, ID_PRINT = 2004 };

// Four 16 x 15 images: red, green, blue, black.
ToolbarResource fourButtons()
{
    ToolbarResource resource;
    // One strip with the images side by side, so image i covers columns 16 * i to 16 * i + 15.
    resource.images = QImage(4 * 16, 15, QImage::Format_RGB32);
    const QColor colours[] = { Qt::red, Qt::green, Qt::blue, Qt::black };
    for (int i = 0; i < 4; ++i) {
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 16; ++x)
                resource.images.setPixelColor(16 * i + x, y, colours[i]);
        }
    }
    // Five entries share four images, because the separator, with command 0, takes a place in the
    // list but no image. ID_BOLD is therefore entry 3 but image 2, the blue one. In each text the
    // part before the line break becomes the status tip and the part after it the tool tip.
    resource.items = { { ID_OPEN, QStringLiteral("Open a file\nOpen") },
        { ID_SAVE, QStringLiteral("Save the file\nSave") }, { 0, QString() },
        { ID_BOLD, QStringLiteral("Bold text\nBold") }, { ID_PRINT, QStringLiteral("Print\nPrint") } };
    return resource;
}

class CFlatToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(toolbar.LoadToolBar(fourButtons(), commands));
        toolbar.resize(toolbar.sizeHint());
        toolbar.show();
    }

    QRect buttonRect(int command) const { return toolbar.ButtonOf(command)->geometry(); }

    // The owner is declared first and so destroyed last; the toolbar, its child, is gone by then
    // and is not deleted a second time.
    QWidget owner;
    CommandMap commands { &owner };
    CFlatToolBar toolbar { &owner };
};

TEST_F(CFlatToolBarTest, DockedBarWithGripper)
{
    // Insets 6 + 2 across, 2 + 3 down (bottom border); 3 for the gripper.
    EXPECT_EQ(toolbar.sizeHint(), QSize(4 * 23 + 8 + 8 + 3, 22 + 5));
    // The first button starts at 6 + 3 = 9 and the second at 9 + 23 = 32. The next place would be
    // 55, and the separator's 8 pixels push ID_BOLD to 63.
    EXPECT_EQ(buttonRect(ID_OPEN), QRect(9, 2, 23, 22));
    EXPECT_EQ(buttonRect(ID_SAVE), QRect(32, 2, 23, 22));
    EXPECT_EQ(buttonRect(ID_BOLD), QRect(55 + 8, 2, 23, 22));

    // The gripper: a raised edge 3 pixels wide, 5 pixels from the left edge.
    const QImage image = toolbar.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 10), SysColor(BtnHighlight));
    EXPECT_EQ(image.pixelColor(6, 10), SysColor(BtnFace));
    EXPECT_EQ(image.pixelColor(7, 10), SysColor(BtnShadow));
    EXPECT_EQ(image.pixelColor(4, 10), SysColor(BtnFace));

    // Without the gripper its 3 pixels are given back: the width falls from 111 to 108 and the
    // buttons move from x = 9 to x = 6.
    toolbar.SetGripperStyle(0);
    EXPECT_EQ(toolbar.sizeHint().width(), 4 * 23 + 8 + 8);
    EXPECT_EQ(buttonRect(ID_OPEN).topLeft(), QPoint(6, 2));
    EXPECT_EQ(toolbar.grab().toImage().pixelColor(5, 10), SysColor(BtnFace));
}

TEST_F(CFlatToolBarTest, FloatingBarWrapsAtItsSeparator)
{
    toolbar.SetBarStyle(CBRS_FLOATING | CBRS_SIZE_DYNAMIC | CBRS_ALIGN_TOP);
    EXPECT_EQ(toolbar.CalcFixedLayout(false, true).width(), 4 * 23 + 8 + 8); // no gripper space
    // 68 pixels cannot hold the 108 of a single row, so the bar breaks at the separator. Two
    // buttons and the insets make 46 + 8 = 54 across. The separator's 8 pixels now lie between the
    // rows, so the second one starts 22 + 8 = 30 below the first.
    const QSize size = toolbar.CalcDynamicLayout(60 + 8, LM_HORZ | LM_COMMIT);
    EXPECT_EQ(size, QSize(46 + 8, 22 + 8 + 22 + 4));
    EXPECT_EQ(buttonRect(ID_OPEN).topLeft(), QPoint(6, 2));
    EXPECT_EQ(buttonRect(ID_BOLD).topLeft(), QPoint(6, 2 + 30));
    EXPECT_EQ(buttonRect(ID_PRINT).topLeft(), QPoint(6 + 23, 2 + 30));
}

TEST_F(CFlatToolBarTest, ButtonsFollowTheirActions)
{
    EXPECT_EQ(commands.Action(ID_OPEN)->toolTip(), QStringLiteral("Open"));
    EXPECT_EQ(commands.Action(ID_OPEN)->statusTip(), QStringLiteral("Open a file"));
    EXPECT_EQ(toolbar.ButtonOf(ID_OPEN)->toolTip(), QStringLiteral("Open"));
    // 100 characters after the line break are cut to the map's limit for tool tips.
    commands.SetPrompt(ID_SAVE, QStringLiteral("Save\n") + QString(100, QLatin1Char('s')));
    EXPECT_EQ(commands.Action(ID_SAVE)->toolTip().size(), CommandMap::kMaxToolTip);

    commands.Action(ID_SAVE)->setVisible(false);
    EXPECT_FALSE(toolbar.ButtonOf(ID_SAVE)->isVisible());
    EXPECT_TRUE(toolbar.Buttons()[1].isHidden());
    // ID_BOLD moves from 63 to 32 + 8 = 40: only the hidden button's 23 pixels go, while the
    // separator's gap stays.
    EXPECT_EQ(buttonRect(ID_BOLD).left(), 32 + 8); // the gap closes

    commands.Action(ID_PRINT)->setEnabled(false);
    // Entry 4, not 3, because the separator counts as an entry.
    EXPECT_FALSE(toolbar.Buttons()[4].state & TBSTATE_ENABLED);
    EXPECT_FALSE(toolbar.ButtonOf(ID_PRINT)->isEnabled());
}

TEST_F(CFlatToolBarTest, CheckedButtonIsDitheredWithASunkenEdge)
{
    QAction* bold = commands.Action(ID_BOLD);
    bold->setCheckable(true);
    bold->setChecked(true);
    EXPECT_TRUE(toolbar.Buttons()[3].state & TBSTATE_CHECKED);
    const QImage image = toolbar.ButtonOf(ID_BOLD)->grab().toImage();
    // Neighbouring pixels of the checked background alternate between face and highlight.
    EXPECT_EQ(image.pixelColor(2, 2), SysColor(BtnFace));
    EXPECT_EQ(image.pixelColor(3, 2), SysColor(BtnHighlight));
    // Dark on the left and light on the right makes the edge look sunken, the reverse of the
    // raised gripper.
    EXPECT_EQ(image.pixelColor(0, 10), SysColor(BtnShadow));
    EXPECT_EQ(image.pixelColor(22, 10), SysColor(BtnHighlight));
    // The image sits centred, one pixel right and down: (4, 4) in a 23 x 22 button.
    EXPECT_EQ(FlatToolButton::ImagePosition({ 23, 22 }, { 16, 15 }, false), QPoint(4, 4));
    // (23 - 16) / 2 and (22 - 15) / 2 both round down to 3, and the shift makes 4. The pixel just
    // left of the image still shows the dither.
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(3, 4), SysColor(BtnHighlight));
}

TEST_F(CFlatToolBarTest, DisabledButtonShowsTheEmbossedImage)
{
    commands.Action(ID_OPEN)->setEnabled(false);
    const QImage image = toolbar.ButtonOf(ID_OPEN)->grab().toImage();
    // The image covers columns 4 to 19. Inside it the shadow copy hides the highlight copy; column
    // 20 shows only the highlight, which lies one pixel further right.
    EXPECT_EQ(image.pixelColor(10, 10), SysColor(BtnShadow));
    EXPECT_EQ(image.pixelColor(4 + 16, 10), SysColor(BtnHighlight));
    EXPECT_EQ(image.pixelColor(2, 2), SysColor(BtnFace));
}

TEST_F(CFlatToolBarTest, MissingImagesRefuseTheResource)
{
    ToolbarResource shortStrip = fourButtons();
    // Three images are left for four buttons. The refusal must come before the old contents are
    // dropped: the five entries loaded by SetUp() and their buttons are still there.
    shortStrip.images = shortStrip.images.copy(0, 0, 3 * 16, 15);
    EXPECT_FALSE(toolbar.LoadToolBar(shortStrip, commands));
    EXPECT_EQ(toolbar.Buttons().size(), 5u);
    EXPECT_NE(toolbar.ButtonOf(ID_PRINT), nullptr);
}

} // namespace cflat_tool_bar_test
