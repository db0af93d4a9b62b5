/*
 * Checks a popup menu that draws its own items: which toolbar image belongs to a command, what is
 * recorded for an item, and which pixels come out. LoadToolbarImages fills the table that
 * FindImage searches. RemapMenu then gives the menu's actions, submenus included, a record with
 * image index, id and text, and it is this record that DrawItem paints from. The images are
 * therefore loaded before RemapMenu in the tests that expect an image. Some tests go through a
 * real shown menu, others paint a single record into an image and read back exact colours.
 */
#include "console/ui/CImagePopupMenu.h"

#include "console/frame/tests/SampleWindows.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <gtest/gtest.h>

namespace cimage_popup_menu_test {

using namespace tw::ui;
using namespace tw::syscolors;
using sample_windows::FakeSession;
using sample_windows::SampleFrame;

// The first two ids are images 0 and 1 of the IDR_CHOOSER_VIEW strip; the third has no image
// there, so it stands for an item with text alone.
constexpr int kLargeIcons = 32920;
constexpr int kSmallIcons = 32919;
constexpr int kRename = 32950;

using Record = CImagePopupMenu::MenuItemRecord;

// A menu item option as the menu hands it to its style.
QStyleOptionMenuItem option(const QRect& rect, bool selected, bool enabled = true)
{
    QStyleOptionMenuItem item;
    item.rect = rect;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.state = QStyle::State_None;
    if (selected)
        item.state |= QStyle::State_Selected;
    if (enabled)
        item.state |= QStyle::State_Enabled;
    return item;
}

// The columns of a row of the image that have the colour.
QList<int> columnsOf(const QImage& image, int y, const QColor& colour)
{
    // The match is exact, so blended pixels at the edge of a glyph do not count. The columns come
    // out in ascending order, which lets a caller take last() as the rightmost one; a row without
    // the colour gives an empty list.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) == colour)
            columns.append(x);
    }
    return columns;
}

TEST(CImagePopupMenu, ToolbarImagesFollowTheCommands)
{
    CImagePopupMenu menu;
    // Before a strip is loaded the size is a default of 20 by 20; loading replaces it with the
    // size of the strip's own images.
    EXPECT_EQ(menu.ImageSize(), QSize(20, 20));
    ASSERT_TRUE(menu.LoadToolbarImages(IDR_CHOOSER_VIEW));
    EXPECT_EQ(menu.ImageSize(), QSize(16, 16));
    EXPECT_EQ(menu.FindImage(kLargeIcons), 0);
    EXPECT_EQ(menu.FindImage(kSmallIcons), 1);
    EXPECT_EQ(menu.FindImage(kRename), -1);
    EXPECT_FALSE(menu.LoadToolbarImages(4321));

    // Separators take no image: the images keep in step with the commands.
    ToolbarResource strip;
    strip.imageSize = QSize(8, 8);
    // Three images of 8 pixels for five items, two of which are separators with id 0. Command 503
    // is the fifth item but gets image 2, because the two separators before it are not counted.
    // The pixels stay unset, as only the lookup is tested.
    strip.images = QImage(24, 8, QImage::Format_RGB32);
    strip.items = { { 501, {} }, { 0, {} }, { 502, {} }, { 0, {} }, { 503, {} } };
    CImagePopupMenu other;
    ASSERT_TRUE(other.LoadToolbarImages(strip));
    EXPECT_EQ(other.FindImage(501), 0);
    EXPECT_EQ(other.FindImage(502), 1);
    EXPECT_EQ(other.FindImage(503), 2);
}

TEST(CImagePopupMenu, RemapRecordsEveryItemOnce)
{
    CImagePopupMenu menu;
    ASSERT_TRUE(menu.LoadToolbarImages(IDR_CHOOSER_VIEW));
    QAction* small = menu.AppendMenu(kSmallIcons, QStringLiteral("Small Icons"));
    // Id 0 makes a separator, so the empty text is not what gets recorded: RemapMenu stores "--"
    // for it.
    QAction* separator = menu.AppendMenu(0, QString());
    QAction* rename = menu.AppendMenu(kRename, QString(200, QLatin1Char('r')));
    QMenu* sub = menu.addMenu(QStringLiteral("More"));
    QMenu* nested = sub->addMenu(QStringLiteral("Deeper"));
    QAction* large = nested->addAction(QStringLiteral("Large Icons"));
    // Items added through Qt's own addAction have no command id, so it is put into the action's
    // data by hand. This one lies two levels down, and its image is found only if RemapMenu
    // descends into submenus of submenus.
    large->setData(kLargeIcons);

    menu.RemapMenu(&menu);
    // This has to be fatal, since the following lines dereference the record.
    ASSERT_NE(menu.RecordOf(small), nullptr);
    EXPECT_EQ(menu.RecordOf(small)->image, 1);
    EXPECT_EQ(menu.RecordOf(separator)->id, CImagePopupMenu::ItemKindSeparator);
    EXPECT_EQ(menu.RecordOf(separator)->text, QStringLiteral("--"));
    EXPECT_EQ(menu.RecordOf(rename)->image, -1);
    // Texts are cut to 127 characters.
    EXPECT_EQ(menu.RecordOf(rename)->text.size(), 127);
    // A submenu's entry has no command id, so its record holds a kind in the id field. The kind
    // depends on depth: "More" hangs directly in the menu, "Deeper" inside another submenu.
    EXPECT_EQ(menu.RecordOf(sub->menuAction())->id, CImagePopupMenu::ItemKindTopPopup);
    EXPECT_EQ(menu.RecordOf(nested->menuAction())->id, CImagePopupMenu::ItemKindNestedPopup);
    EXPECT_EQ(menu.RecordOf(large)->image, 0);

    // A second run leaves converted items as they are.
    const Record* before = menu.RecordOf(small);
    menu.RemapMenu(&menu);
    // Comparing addresses shows that the second run kept the record that was there, so a pointer
    // taken earlier stays good.
    EXPECT_EQ(menu.RecordOf(small), before);
    EXPECT_EQ(menu.RecordOf(separator)->text, QStringLiteral("--"));
}

TEST(CImagePopupMenu, CommandsAreEnabledByTheRoutersUpdatePass)
{
    FakeSession session;
    SampleFrame frame(session);
    // The frame handles two of the three commands, which gives the three cases: handled, handled
    // but lacking its privilege, and handled by nobody.
    frame.HandleInFrame(kLargeIcons);
    constexpr int kFavourites = 34328; // needs UseFavorites
    frame.HandleInFrame(kFavourites);
    CImagePopupMenu menu;
    QAction* small = menu.AppendMenu(kSmallIcons, QStringLiteral("Small Icons"));
    QAction* large = menu.AppendMenu(kLargeIcons, QStringLiteral("Large Icons"));
    QMenu* sub = menu.addMenu(QStringLiteral("Window"));
    QAction* favourites = sub->addAction(QStringLiteral("Favourites"));
    favourites->setData(kFavourites);
    menu.RemapMenu(&menu);
    menu.UpdateCommandStates(&menu, frame.router);
    EXPECT_FALSE(small->isEnabled()); // no window takes it
    EXPECT_TRUE(large->isEnabled());
    EXPECT_FALSE(favourites->isEnabled());
    session.granted.insert(tw::shell::Privilege::UseFavorites);
    // Granting a privilege only changes the session's set. The action keeps its old state until
    // another pass asks the router again, and that pass must reach into the submenu where the
    // action lives.
    menu.UpdateCommandStates(&menu, frame.router);
    EXPECT_TRUE(favourites->isEnabled());
}

TEST(CImagePopupMenu, ShownMenuDrawsTheToolbarImages)
{
    CImagePopupMenu menu;
    ASSERT_TRUE(menu.LoadToolbarImages(IDR_CHOOSER_VIEW));
    QAction* small = menu.AppendMenu(kSmallIcons, QStringLiteral("Small Icons"));
    QAction* large = menu.AppendMenu(kLargeIcons, QStringLiteral("Large Icons"));
    menu.RemapMenu(&menu);
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The active action is what the menu draws as selected, so it is set before the picture is
    // taken.
    menu.setActiveAction(large);
    const QImage shown = menu.grab().toImage();
    menu.close();

    // Each item is 21 pixels high; its image sits 2 pixels into its square.
    const QRect smallRect = menu.actionGeometry(small);
    const QRect largeRect = menu.actionGeometry(large);
    EXPECT_EQ(smallRect.height(), 21);
    // The offset of 4 is the margin of 2, from (21 - 16) / 2 rounded down, plus 2 more to land
    // inside the image.
    EXPECT_EQ(shown.pixelColor(smallRect.topLeft() + QPoint(4, 4)), QColor(0, 128, 0)); // the small pages
    EXPECT_EQ(shown.pixelColor(largeRect.topLeft() + QPoint(4, 4)), QColor(0, 0, 128)); // the large page
    // The selected item is highlighted right of its square.
    EXPECT_EQ(shown.pixelColor(largeRect.topLeft() + QPoint(largeRect.height() + 2, 1)), SysColor(Highlight));
    // Column 21 + 2 = 23 is just past the square, and row 1 lies close to the item's top edge,
    // away from the middle of the text. The item that is not selected keeps the menu colour there.
    EXPECT_EQ(shown.pixelColor(smallRect.topLeft() + QPoint(smallRect.height() + 2, 1)), SysColor(Menu));
}

TEST(CImagePopupMenu, MeasuresItemsByImageAndText)
{
    CImagePopupMenu menu;
    ASSERT_TRUE(menu.LoadToolbarImages(IDR_CHOOSER_VIEW));
    QStyleOptionMenuItem item = option({}, false);
    item.menuItemType = QStyleOptionMenuItem::Separator;
    EXPECT_EQ(menu.MeasureItem(item, true), QSize(10, 6));
    item.menuItemType = QStyleOptionMenuItem::Normal;
    // Without text the width is a fixed 100, and the height is the 16-pixel image plus 5.
    EXPECT_EQ(menu.MeasureItem(item, true), QSize(100, 21));
    item.text = QStringLiteral("Small Icons");
    // The expected size comes from the font in use, so the test holds whatever font the platform
    // gives a QMenu. TextShowMnemonic keeps the ampersand of a mnemonic out of the width.
    const QSize text = QFontMetrics(QApplication::font("QMenu")).size(Qt::TextShowMnemonic, item.text);
    const int height = std::max(21, text.height());
    // The width is text, 17 pixels of spacing and the image square, whose side is the item height.
    // A text of 60 by 14 gives a height of 21 and a width of 60 + 17 + 21 = 98.
    EXPECT_EQ(menu.MeasureItem(item, true), QSize(text.width() + 17 + std::max(16, height), height));
}

// Paints one record straight into an image, without a window, so that selection and enabled state
// come from the option alone.
class CImagePopupMenuDrawTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test draws without
    // its images.
    void SetUp() override { ASSERT_TRUE(menu.LoadToolbarImages(IDR_CHOOSER_VIEW)); }

    QImage draw(const Record& record, const QStyleOptionMenuItem& item)
    {
        // The image is as large as the item and the item starts at (0, 0), so item and image
        // coordinates are the same. The magenta fill is none of the expected colours, so a tested
        // pixel that DrawItem leaves unpainted fails its check.
        QImage image(item.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        menu.DrawItem(painter, item, record);
        return image;
    }

    CImagePopupMenu menu;
    const QRect itemRect { 0, 0, 160, 21 };
};

TEST_F(CImagePopupMenuDrawTest, HighlightLeavesTheImageSquareToTheImage)
{
    const Record withImage { 1, kSmallIcons, QStringLiteral("Small Icons") };
    const QImage selected = draw(withImage, option(itemRect, true));
    // The square: a raised frame round the image; the highlight starts right of it.
    EXPECT_EQ(selected.pixelColor(0, 10), SysColor(BtnHighlight));
    // The square is as wide as the item is high, columns 0 to 20: the light edge of the frame is
    // at 0 and the dark one at 20.
    EXPECT_EQ(selected.pixelColor(20, 10), SysColor(BtnShadow));
    EXPECT_EQ(selected.pixelColor(22, 1), SysColor(Highlight));
    EXPECT_EQ(selected.pixelColor(159, 20), SysColor(Highlight));
    // The toolbar image's own pixels, centred in the 21-pixel square.
    EXPECT_EQ(selected.pixelColor(2 + 2, 2 + 2), QColor(0, 128, 0));

    const Record withoutImage { -1, kRename, QStringLiteral("Rename") };
    const QImage plain = draw(withoutImage, option(itemRect, true));
    // With image -1 there is no square to leave free, so the highlight starts at column 0 and also
    // covers column 10, where the image would have been.
    EXPECT_EQ(plain.pixelColor(0, 10), SysColor(Highlight));
    EXPECT_EQ(plain.pixelColor(10, 10), SysColor(Highlight));

    const QImage idle = draw(withoutImage, option(itemRect, false));
    EXPECT_EQ(idle.pixelColor(0, 10), SysColor(Menu));
}

TEST_F(CImagePopupMenuDrawTest, KeyNameStandsRightAligned15PixelsIn)
{
    // The tab divides the label from the key name, which is drawn at the right.
    const Record record { -1, kRename, QStringLiteral("Rename\tF2") };
    const QImage image = draw(record, option(itemRect, false));
    // If no pixel has the text colour this stays -1 and the lower bound below fails, so an item
    // without text cannot pass.
    int rightmost = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QList<int> text = columnsOf(image, y, SysColor(MenuText));
        if (!text.isEmpty())
            rightmost = std::max(rightmost, text.last());
    }
    // The key name ends at the text rectangle's right edge, 15 pixels in.
    EXPECT_LE(rightmost, 159 - 15);
    // The limit is column 144, and the last exact pixel may lie up to 3 columns before it, since a
    // glyph need not fill its cell and its edge may be blended.
    EXPECT_GE(rightmost, 159 - 15 - 3);
}

TEST_F(CImagePopupMenuDrawTest, UnhandledCommandIsEngraved)
{
    const Record record { -1, kRename, QStringLiteral("Rename") };
    const QImage image = draw(record, option(itemRect, false, false));
    bool grey = false;
    bool white = false;
    for (int y = 0; y < image.height(); ++y) {
        // Engraved text shows both a grey and a light colour, so each must turn up in some row.
        // The record has no image, so the light pixels cannot come from the frame of an image
        // square.
        grey = grey || !columnsOf(image, y, SysColor(GrayText)).isEmpty();
        white = white || !columnsOf(image, y, SysColor(BtnHighlight)).isEmpty();
    }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(white);
}

} // namespace cimage_popup_menu_test
