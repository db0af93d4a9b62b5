/*
 * Exercises an outlook-style bar, where folder buttons are stacked and the open folder shows its
 * items or a child window between them. The fixture shows a bar of 160 x 200 pixels in the small
 * icon view. The tests find their targets through GetFolderRect(), GetItemRect() and
 * GetInsideRect(), send real mouse events there, and read the outcome from the getters, from
 * grabbed pixels and from the (code, index) pairs of the Notify signal. Scrolling, sliding and the
 * selection animation run on timers, so those tests poll with WaitFor() instead of checking at
 * once.
 */
#include "console/ui/CGfxOutBarCtrl.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/CImagePopupMenu.h"
#include "console/ui/SysColor.h"
#include "console/ui/core/OutBarColours.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace c_gfx_out_bar_ctrl_test {

using namespace tw::ui;
using tw::ui::test::ChooseMenuItem;
using tw::ui::test::WaitFor;

// Hands out whatever the public field holds at the moment of the call, so a test changes the
// preferences by assigning to it.
class FakeChooserPreferences final : public ChooserPreferencesSource {
public:
    ChooserPreferences GetChooserPreferences() const override { return preferences; }
    ChooserPreferences preferences;
};

OutBarImageList Images(int side, const QColor& colour, int count)
{
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return OutBarImageList(count, pixmap);
}

QPoint Centre(const OutBarRect& rect)
{
    // For a rectangle with exclusive right and bottom edges: { 0, 21, 160, 43 } gives (80, 32).
    return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The (code, index) pairs a spy caught.
QList<std::pair<int, int>> Notifications(const QSignalSpy& spy)
{
    QList<std::pair<int, int>> caught;
    for (const QList<QVariant>& arguments : spy)
        caught.append({ arguments.at(0).toInt(), arguments.at(1).toInt() });
    return caught;
}

class OutBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bar is given pointers to the fixture's lists. A picture changed in a list later can
        // therefore show up in the bar, which ItemImagesChangeInAnyFolder relies on.
        bar.SetImageList(&small, CGfxOutBarCtrl::fSmallIconList);
        bar.SetImageList(&large, CGfxOutBarCtrl::fLargeIconList);
        bar.Create(QRect(0, 0, 160, 200), nullptr, CGfxOutBarCtrl::fSmallIcon);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    // Paints once, as a repaint would, so that the arrows are placed.
    void Repaint() { bar.grab(); }

    // Item n gets image n % 4, as the lists hold four pictures, and data 100 + n, by which a test
    // can recognise it after its index has changed. Index -1 appends.
    void AddItems(int folder, int count)
    {
        for (int item = 0; item < count; ++item)
            bar.InsertItem(folder, -1, QStringLiteral("Item %1").arg(item), item % 4, 100 + item);
    }

    // The bar is declared last and so destroyed first, before the shared state, the preferences
    // and the image lists it was given.
    OutBarSharedState shared;
    FakeChooserPreferences preferences;
    OutBarImageList small = Images(16, Qt::red, 4);
    OutBarImageList large = Images(32, Qt::blue, 4);
    CGfxOutBarCtrl bar { shared, &preferences };
};

TEST_F(OutBarTest, FolderButtonsAndInsideFollowTheOpenFolder)
{
    for (const char* name : { "Displays", "Alarms", "Tasks" })
        bar.AddFolder(QString::fromLatin1(name), 0);
    bar.SetSelFolder(1);
    const int height = bar.height();
    // Buttons up to and including the open folder are stacked from the top, each 22 pixels high,
    // the first starting one pixel above the window. Later ones are stacked from the bottom: in a
    // bar 200 pixels high folder 2 lies at 178 to 200, which leaves 43 to 178 for the open folder.
    const struct {
        int folder, top, bottom;
    } cases[] = { { 0, -1, 21 }, { 1, 21, 43 }, { 2, height - 22, height } };
    for (const auto& c : cases) {
        OutBarRect rect;
        ASSERT_TRUE(bar.GetFolderRect(c.folder, rect));
        EXPECT_EQ(rect, (OutBarRect { 0, c.top, 160, c.bottom })) << c.folder;
    }
    EXPECT_EQ(bar.GetInsideRect(), (OutBarRect { 0, 43, 160, height - 22 }));
    // A refused index must leave the caller's rectangle as it was, so it starts with recognisable
    // values.
    OutBarRect unchanged { 1, 2, 3, 4 };
    EXPECT_FALSE(bar.GetFolderRect(3, unchanged));
    EXPECT_EQ(unchanged, (OutBarRect { 1, 2, 3, 4 }));
}

TEST_F(OutBarTest, EmptyBarPaintsTheBackgroundAndHitsNothing)
{
    const QImage image = bar.grab().toImage();
    for (const QPoint point : { QPoint(0, 0), QPoint(80, 100), QPoint(159, 199) }) {
        EXPECT_EQ(image.pixelColor(point), SysColor(tw::syscolors::AppWorkspace));
        int index = 7;
        EXPECT_EQ(bar.HitTest(point, index), OutBarGeometry::HitNone);
    }
}

TEST_F(OutBarTest, ChildFolderIsFilledFourFifthsWhiteAroundItsChild)
{
    // A local variable, so it is destroyed, and leaves its parent, before the fixture's bar could
    // delete it as a child.
    QWidget child;
    bar.AddFolder(QStringLiteral("Items"), 1);
    const int folder = bar.AddFolderBar(QStringLiteral("Child"), &child, 2);
    child.setParent(&bar);
    bar.SetSelFolder(folder);
    const OutBarRect inside = bar.GetInsideRect();
    // Moved by 2 pixels and made 2 smaller, the child ends flush with the right and bottom edges,
    // so there is a margin only on the left and at the top.
    EXPECT_EQ(child.geometry(), QRect(inside.left + 2, inside.top + 2, inside.Width() - 2, inside.Height() - 2));
    const tw::syscolors::Rgb face = tw::syscolors::sysColor(tw::syscolors::BtnFace);
    const tw::syscolors::Rgb fill = ChildFolderFill(face);
    const QImage image = bar.grab(QRect(0, 0, bar.width(), bar.height())).toImage();
    // The two-pixel margin left of and above the child window.
    EXPECT_EQ(image.pixelColor(inside.left, inside.top + 1), QColor(fill.red, fill.green, fill.blue));
    EXPECT_EQ(image.pixelColor(inside.left + 1, inside.bottom - 1), QColor(fill.red, fill.green, fill.blue));
    EXPECT_EQ(bar.ChildFolderFillColour(), QColor(fill.red, fill.green, fill.blue));
}

TEST_F(OutBarTest, FolderChangeIsSignalledAlsoForTheOpenFolder)
{
    bar.AddFolder(QStringLiteral("Displays"), 10);
    bar.AddFolder(QStringLiteral("Alarms"), 11);
    bar.AddFolder(QStringLiteral("Tasks"), 12);
    AddItems(0, 5);
    QSignalSpy spy(&bar, &CGfxOutBarCtrl::Notify);
    // Selects an item first, so that the reset by SetSelFolder(0) can be seen although folder 0 is
    // already open.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(bar.GetItemRect(2)));
    ASSERT_EQ(bar.GetSelectedItem(), 2);
    EXPECT_EQ(bar.SetSelFolder(0), 0);
    EXPECT_EQ(bar.GetSelectedItem(), -1);
    EXPECT_EQ(bar.GetFirstVisibleItem(), 0);

    OutBarRect tasks;
    ASSERT_TRUE(bar.GetFolderRect(2, tasks));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(tasks));
    // A press on a button and the release over the open folder's own button changes nothing.
    OutBarRect displays;
    // The rectangles are fetched again, since opening folder 2 moved the buttons between the top
    // and the bottom stack.
    ASSERT_TRUE(bar.GetFolderRect(0, displays));
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(displays));
    OutBarRect open;
    ASSERT_TRUE(bar.GetFolderRect(2, open));
    QTest::mouseMove(&bar, Centre(open));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(open));

    // The click on the item, the call for the folder already open and the click on "Tasks" give
    // one signal each. The press on one button with the release over another adds none.
    EXPECT_EQ(Notifications(spy),
        (QList<std::pair<int, int>> { { CGfxOutBarCtrl::OBN_ITEMCLICK, 2 }, { CGfxOutBarCtrl::OBN_FOLDERCHANGE, 0 },
            { CGfxOutBarCtrl::OBN_FOLDERCHANGE, 2 } }));
    EXPECT_EQ(bar.GetSelFolder(), 2);
    // Indexes out of range are answered with 0 for -1 and 3 for 3, so the return value does not
    // tell whether the folder changed. Neither call changes the open folder or signals anything.
    EXPECT_EQ(bar.SetSelFolder(-1), 0);
    EXPECT_EQ(bar.SetSelFolder(3), 3);
    EXPECT_EQ(bar.GetSelFolder(), 2);
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(OutBarTest, ItemClickNeedsTheReleaseOverThePressedItem)
{
    bar.AddFolder(QStringLiteral("Displays"), 10);
    AddItems(0, 4);
    QSignalSpy spy(&bar, &CGfxOutBarCtrl::Notify);
    const struct {
        const char* name;
        int release; // -1: empty space right of the items
        bool click;
    } cases[] = { { "same item", 1, true }, { "empty space", -1, false }, { "other item", 3, false } };
    for (const auto& c : cases) {
        spy.clear();
        // Each round presses item 1; only the place of the release differs. The tracking and the
        // pressed frame must end in each case, and just the click is withheld when the release is
        // elsewhere.
        QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(bar.GetItemRect(1)));
        EXPECT_TRUE(shared.lastPressed) << c.name;
        const QPoint release
            = c.release < 0 ? QPoint(150, bar.GetItemRect(1).top + 2) : Centre(bar.GetItemRect(c.release));
        QTest::mouseMove(&bar, release);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, release);
        EXPECT_FALSE(shared.lastPressed) << c.name; // the pressed frame is gone
        EXPECT_FALSE(bar.IsTracking()) << c.name;
        EXPECT_EQ(spy.count(), c.click ? 1 : 0) << c.name;
    }
}

TEST_F(OutBarTest, LastPressedStateIsSharedByAllBars)
{
    // A second bar on the same shared state, with no preferences source. Only this bar is pressed,
    // yet the flag is read from the fixture's object.
    CGfxOutBarCtrl other(shared, nullptr);
    other.SetImageList(&small, CGfxOutBarCtrl::fSmallIconList);
    other.Create(QRect(200, 0, 160, 200), nullptr, CGfxOutBarCtrl::fSmallIcon);
    other.AddFolder(QStringLiteral("Other"), 1);
    other.InsertItem(0, -1, QStringLiteral("One"), 0, 1);
    bar.AddFolder(QStringLiteral("Displays"), 10);
    AddItems(0, 2);

    QTest::mousePress(&other, Qt::LeftButton, {}, Centre(other.GetItemRect(0)));
    EXPECT_TRUE(shared.lastPressed);
    QTest::mouseRelease(&other, Qt::LeftButton, {}, Centre(other.GetItemRect(0)));
    EXPECT_FALSE(shared.lastPressed);
}

TEST_F(OutBarTest, HoldingTheDownArrowScrollsUntilTheLastItemShows)
{
    bar.AddFolder(QStringLiteral("Displays"), 10);
    AddItems(0, 12);
    Repaint();
    // The distance from one item to the next, by which a scroll of one item moves the list.
    const int step = bar.GetItemRect(1).top - bar.GetItemRect(0).top;
    const OutBarRect inside = bar.GetInsideRect();
    // A separate geometry over the same inside rectangle tells where the arrow should be; the hit
    // test below confirms that the bar has it there.
    const OutBarRect down = OutBarGeometry(inside, 0, 0, true, 0, {}).DownArrowRect(tw::syscolors::systemMetric(2));
    int index = -1;
    ASSERT_EQ(bar.HitTest(Centre(down), index), OutBarGeometry::HitDownArrow);

    // The button is held down, so the scrolling that follows comes from the bar's timer and not
    // from further clicks.
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(down));
    ASSERT_TRUE(bar.IsTracking());
    // The timer ends the tracking by itself once nothing is left, the button still down.
    ASSERT_TRUE(WaitFor([&] { return !bar.IsTracking(); }));
    const int last = bar.GetItemCount() - 1;
    // The two checks together pin down where the scrolling stops: the last item fits completely,
    // and one step less would have left it cut off.
    EXPECT_LE(bar.GetItemRect(last).bottom, inside.bottom);
    EXPECT_GT(bar.GetItemRect(last).bottom + step, inside.bottom);
    const int scrolled = bar.GetFirstVisibleItem();
    EXPECT_GT(scrolled, 0);
    // The tracking is already over, so this late release must not scroll once more.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(down));
    EXPECT_EQ(bar.GetFirstVisibleItem(), scrolled);

    // A click on the up arrow scrolls one item back.
    Repaint();
    const OutBarRect up = OutBarGeometry(inside, 0, 0, true, 0, {}).UpArrowRect(tw::syscolors::systemMetric(2));
    ASSERT_EQ(bar.HitTest(Centre(up), index), OutBarGeometry::HitUpArrow);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(up));
    EXPECT_EQ(bar.GetFirstVisibleItem(), scrolled - 1);
    EXPECT_FALSE(bar.IsTracking());
}

TEST_F(OutBarTest, SortPutsThePinnedFolderFirstAndKeepsTheOpenNumber)
{
    for (const char* name : { "Tasks", "Alarms", "Getting Started", "Displays" })
        bar.AddFolder(QString::fromLatin1(name), 0);
    // Opens "Getting Started" at index 2. Sorting moves it to the front and puts the others in
    // alphabetical order. The open number stays 2, which now belongs to "Displays": the number is
    // kept, not the folder.
    bar.SetSelFolder(2);
    bar.SortFolders(QStringLiteral("Getting Started"));
    QStringList names;
    for (int folder = 0; folder < bar.GetFolderCount(); ++folder)
        names.append(bar.GetFolderText(folder));
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Getting Started"), QStringLiteral("Alarms"), QStringLiteral("Displays"),
            QStringLiteral("Tasks") }));
    EXPECT_EQ(bar.GetSelFolder(), 2);
}

TEST_F(OutBarTest, RightButtonMenuSwitchesTheView)
{
    bar.AddFolder(QStringLiteral("Displays"), 10);
    AddItems(0, 3);
    const struct {
        const char* choose;
        bool small;
    } cases[] = { { "Large Icons", false }, { "Small Icons", true } };
    for (const auto& c : cases) {
        QStringList texts;
        QList<bool> enabled;
        QList<int> images;
        // The menu runs its own event loop inside the click below, so the code that reads it and
        // picks an entry must be queued beforehand. The ASSERT in it leaves only the lambda, not
        // the test.
        QTimer::singleShot(0, [&] {
            auto* popup = dynamic_cast<CImagePopupMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            for (QAction* action : popup->actions()) {
                texts.append(action->text());
                enabled.append(action->isEnabled());
                // -9 marks an action without a record and cannot be mistaken for one of the
                // expected image indexes.
                images.append(popup->RecordOf(action) != nullptr ? popup->RecordOf(action)->image : -9);
            }
            ChooseMenuItem(*popup, QLatin1String(c.choose));
        });
        // Returns only once the menu has closed, so the three lists are filled when they are
        // compared.
        QTest::mouseClick(&bar, Qt::RightButton, {}, QPoint(80, 100));
        EXPECT_EQ(texts, (QStringList { QStringLiteral("Small Icons"), QStringLiteral("Large Icons") }));
        // Only the other view than the one shown is offered.
        EXPECT_EQ(enabled, (QList<bool> { c.small, !c.small }));
        // The chooser toolbar holds "Large Icons" first, then "Small Icons".
        EXPECT_EQ(images, (QList<int> { 1, 0 }));
        EXPECT_EQ(bar.IsSmallIconView(), c.small) << c.choose;
    }
}

TEST_F(OutBarTest, SwitchingToTheActiveViewOnlyResetsTheFirstItem)
{
    bar.AddFolder(QStringLiteral("Displays"), 10);
    AddItems(0, 12);
    Repaint();
    const OutBarRect down = OutBarGeometry(bar.GetInsideRect(), 0, 0, true, 0, {}).DownArrowRect(16);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(down));
    ASSERT_EQ(bar.GetFirstVisibleItem(), 1);
    // The bar is in this view from the start, so nothing but the scroll position may change: from
    // 1 back to 0.
    bar.SetSmallIconView(true);
    EXPECT_EQ(bar.GetFirstVisibleItem(), 0);
    EXPECT_TRUE(bar.IsSmallIconView());
}

TEST_F(OutBarTest, AppearanceFollowsTheChooserPreferences)
{
    // Colours are packed with red in the lowest byte, so 0x0000FF is pure red. In the second row
    // the two colours are equal, and in the third the first flag is set; both fall back to the
    // system colours. The fourth value turns the selection animation on, with a period of 200, or
    // off, reported as -1.
    const struct {
        ChooserPreferences preferences;
        QColor background, text;
        int period;
    } cases[] = {
        { { false, 0x0000FF, 0x00FF00, true, true }, QColor(255, 0, 0), QColor(0, 255, 0), 200 },
        { { false, 0x123456, 0x123456, false, true }, SysColor(tw::syscolors::AppWorkspace),
            SysColor(tw::syscolors::Window), -1 },
        { { true, 0x0000FF, 0x00FF00, false, false }, SysColor(tw::syscolors::AppWorkspace),
            SysColor(tw::syscolors::Window), -1 },
    };
    for (const auto& c : cases) {
        // Set before the event is sent, because the bar reads the preferences while handling it.
        preferences.preferences = c.preferences;
        tw::shell::RegisteredMessageEvent appearance(
            tw::shell::MessageRegistry::type(tw::shell::RegisteredMessage::Appearance), 0, 0);
        QApplication::sendEvent(&bar, &appearance);
        EXPECT_EQ(bar.GetBackColor(), c.background);
        EXPECT_EQ(bar.GetTextColor(), c.text);
        EXPECT_EQ(bar.GetSelAnimTiming(), c.period);
    }
}

TEST_F(OutBarTest, InvalidIndexesAnswerEmpty)
{
    QWidget child;
    bar.AddFolderBar(QStringLiteral("Child"), &child, 4);
    bar.AddFolder(QStringLiteral("Items"), 5);
    bar.InsertItem(1, -1, QStringLiteral("One"), 0, 77);
    for (const int folder : { -2, 2, 99 }) {
        EXPECT_TRUE(bar.GetFolderText(folder).isEmpty()) << folder;
        EXPECT_EQ(bar.GetFolderData(folder), 0u) << folder;
        EXPECT_EQ(bar.GetFolderChild(folder), nullptr) << folder;
        EXPECT_EQ(bar.InsertItem(folder, 0, QStringLiteral("x"), 0, 1), -1) << folder;
        // There is nothing to return here; that the item of folder 1 still has its data 77 further
        // down shows that the call did nothing.
        bar.RemoveAllItems(folder);
    }
    // -1 stands for the open folder, which is the child folder at index 0 at this point; that is
    // why the loop above tests -2 instead.
    EXPECT_EQ(bar.GetFolderChild(-1), &child);
    bar.SetSelFolder(1);
    EXPECT_EQ(bar.GetItemData(0), 77u);
    // Folder 1 has a single item, so 1 is the first index past the end.
    for (const int item : { -1, 1, 50 }) {
        EXPECT_EQ(bar.GetItemData(item), 0u) << item;
        EXPECT_FALSE(bar.IsValidItem(item)) << item;
        EXPECT_TRUE(bar.GetItemRect(item).IsEmpty()) << item;
    }
    EXPECT_EQ(bar.InsertItem(1, 40, QStringLiteral("Two"), 0, 78), 1); // beyond the count: appended
}

TEST_F(OutBarTest, ItemImagesChangeInAnyFolder)
{
    bar.AddFolder(QStringLiteral("One"), 1);
    bar.AddFolder(QStringLiteral("Two"), 2);
    AddItems(0, 2);
    AddItems(1, 2);
    bar.SetSelFolder(0);
    // Folder 1 is not open, so this must work without the item being shown, and without touching
    // the item with the same index in folder 0.
    EXPECT_TRUE(bar.SetItemImage(1, 1, 3));
    EXPECT_EQ(bar.GetItemImage(1, 1), 3);
    EXPECT_EQ(bar.GetItemImage(0, 1), 1);
    const QImage before = bar.grab().toImage();
    // The pictures of the list are all red at first. Without another colour in slot 2 the grabbed
    // picture would look the same after the change.
    small[2].fill(Qt::green);
    EXPECT_TRUE(bar.SetItemImage(0, 0, 2));
    EXPECT_NE(bar.grab().toImage(), before) << "the open folder's item shows its new image";
    for (const auto& [folder, item] :
        { std::pair { -1, 0 }, std::pair { 2, 0 }, std::pair { 0, 2 }, std::pair { 1, -1 } }) {
        // The pairs lie just outside the valid ranges: folder -1, folder 2 of two, item 2 of two
        // and item -1. Here -1 does not stand for the open folder.
        EXPECT_FALSE(bar.SetItemImage(folder, item, 0)) << folder << " " << item;
        EXPECT_EQ(bar.GetItemImage(folder, item), -1) << folder << " " << item;
    }
}

TEST_F(OutBarTest, AnimatedFolderChangeSlidesBothWays)
{
    QWidget child;
    bar.AddFolder(QStringLiteral("Displays"), 10);
    bar.AddFolder(QStringLiteral("Alarms"), 11);
    bar.AddFolderBar(QStringLiteral("Favorites"), &child, 12);
    child.setParent(&bar);
    AddItems(0, 6);
    AddItems(1, 3);
    bar.SetFolderAnimation(true);
    QSignalSpy spy(&bar, &CGfxOutBarCtrl::Notify);
    // Starting from folder 0, the order slides forward by two, back by two and forward by one, so
    // the child window slides in once and out once.
    for (const int folder : { 2, 0, 1 }) {
        OutBarRect button;
        ASSERT_TRUE(bar.GetFolderRect(folder, button));
        QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(button));
        // The new folder counts as open as soon as the click returns, while the slide is still
        // running.
        EXPECT_EQ(bar.GetSelFolder(), folder);
        EXPECT_TRUE(bar.IsSliding()) << folder;
        // Painting in the middle of a slide has to work too.
        EXPECT_FALSE(bar.grab().isNull());
        ASSERT_TRUE(WaitFor([&] { return !bar.IsSliding(); })) << folder;
        // Checked only after the slide has ended; the child window is shown just while its own
        // folder is open.
        EXPECT_EQ(child.isVisible(), folder == 2);
    }
    EXPECT_EQ(Notifications(spy),
        (QList<std::pair<int, int>> { { CGfxOutBarCtrl::OBN_FOLDERCHANGE, 2 }, { CGfxOutBarCtrl::OBN_FOLDERCHANGE, 0 },
            { CGfxOutBarCtrl::OBN_FOLDERCHANGE, 1 } }));
}

TEST_F(OutBarTest, WobbleMovesTheSelectedImageAndBack)
{
    bar.AddFolder(QStringLiteral("Displays"), 10);
    AddItems(0, 3);
    bar.EnableSelAnimation(true);
    EXPECT_EQ(bar.GetSelAnimTiming(), 200);
    const OutBarRect item = bar.GetItemRect(1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(item));
    ASSERT_EQ(bar.GetSelectedItem(), 1);
    // The image's top-left pixel at rest; one pixel right and down it leaves the background there.
    const QPoint corner(item.left + 2, item.top + (item.Height() - 16) / 2);
    // Grabs afresh on each call, so that the waits below see the bar as it is at that moment.
    const auto pixel = [&] { return bar.grab().toImage().pixelColor(corner); };
    // The background colour at the corner means the image has moved away, and red means it has
    // come back. Waiting for them in this order shows a full swing.
    ASSERT_TRUE(WaitFor([&] { return pixel() == bar.GetBackColor(); }));
    ASSERT_TRUE(WaitFor([&] { return pixel() == QColor(Qt::red); }));
    bar.EnableSelAnimation(false);
    EXPECT_EQ(bar.GetSelAnimTiming(), -1);
}

// The selected item keeps its selection when items come and go around it.
TEST_F(OutBarTest, TheSelectionStaysOnItsItem)
{
    bar.AddFolder(QStringLiteral("Displays"), 10);
    bar.AddFolder(QStringLiteral("Alarms"), 11);
    AddItems(0, 3);
    AddItems(1, 2);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(bar.GetItemRect(1)));
    ASSERT_EQ(bar.GetSelectedItem(), 1);
    // Inserting after the selected item, or into another folder, must not shift the index.
    bar.InsertItem(0, 2, QStringLiteral("After"), 0, 0);
    EXPECT_EQ(bar.GetSelectedItem(), 1);
    bar.InsertItem(1, 0, QStringLiteral("Another folder"), 0, 0);
    EXPECT_EQ(bar.GetSelectedItem(), 1);
    // An item placed before it pushes the selection from 1 to 2. The data 101 proves that it is
    // still the same item.
    bar.InsertItem(0, 0, QStringLiteral("Before"), 0, 0);
    EXPECT_EQ(bar.GetSelectedItem(), 2);
    EXPECT_EQ(bar.GetItemData(bar.GetSelectedItem()), 101u);
    // Emptying another folder leaves the selection alone; emptying its own folder clears it to -1.
    bar.RemoveAllItems(1);
    EXPECT_EQ(bar.GetSelectedItem(), 2);
    bar.RemoveAllItems(0);
    EXPECT_EQ(bar.GetSelectedItem(), -1);
}

TEST_F(OutBarTest, RemovingFoldersByDataKeepsAValidOpenFolder)
{
    bar.AddFolder(QStringLiteral("A"), 1);
    bar.AddFolder(QStringLiteral("B"), 2);
    bar.AddFolder(QStringLiteral("C"), 1);
    bar.SetSelFolder(2);
    // Removes both folders with data 1, the first and the open one. The open number 2 would then
    // lie beyond the single folder left, so it becomes 0.
    bar.RemoveFolderByData(1);
    EXPECT_EQ(bar.GetFolderCount(), 1);
    EXPECT_EQ(bar.GetSelFolder(), 0);
    EXPECT_TRUE(bar.FolderExists(2));
    EXPECT_FALSE(bar.FolderExists(1));
    bar.RemoveFolderByData(2);
    EXPECT_EQ(bar.GetFolderCount(), 0);
    // With no folders left the open number is still 0 and not -1, so it does not tell whether a
    // folder exists.
    EXPECT_EQ(bar.GetSelFolder(), 0);
}

} // namespace c_gfx_out_bar_ctrl_test
