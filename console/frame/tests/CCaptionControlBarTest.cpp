/*
 * Drives a dockable bar inside a real, shown main window and checks its caption buttons, docking,
 * context menu, privileges and edge dragging. The fixture supplies everything the bar depends on:
 * a private registry, a session whose privileges a test can grant, recorded dialogs and a command
 * map of the frame. A test docks the bar on one side, sends clicks or synthetic mouse events, and
 * compares geometry, sizes or recorded calls. Sizes the bar stores change at once, while the
 * widget itself follows when the main window lays out again, so some checks wait. The last test
 * covers the small caption button on its own.
 */
#include "console/frame/CCaptionControlBar.h"

#include "console/frame/CCJButton.h"
#include "console/frame/tests/SampleWindows.h"
#include "console/ui/CaptionBarDialogs.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"
#include "testing/PrivateRegistry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace ccaption_control_bar_test {

using namespace tw::ui;
using sample_windows::FakeSession;
using tw::shell::CommandPrivileges;
using tw::shell::Privilege;
using Bar = CCaptionControlBar;

// Stands in for the real dialogs: it notes which one was asked for and with which parent window,
// in call order, so a click can be checked without a dialog opening.
class RecordedDialogs final : public CaptionBarDialogs {
public:
    void RunPreferences(QWidget* mainWindow) override { ran.append({ QStringLiteral("preferences"), mainWindow }); }
    void RunFavouritesManager(QWidget* parent) override { ran.append({ QStringLiteral("favourites"), parent }); }
    QList<std::pair<QString, QWidget*>> ran;
};

// Six caption images of different colours.
QList<QIcon> buttonImages()
{
    // The position in the list matters, as the tests recognise an image by its colour. The dock
    // button is expected to show index 1 (green) on a left-docked bar and index 2 (blue) on a
    // top-docked one.
    QList<QIcon> images;
    const QColor colours[] = { Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow };
    for (const QColor& colour : colours) {
        QPixmap image(11, 11);
        image.fill(colour);
        images.append(QIcon(image));
    }
    return images;
}

class CCaptionControlBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window takes ownership of the central widget, so nothing else deletes it.
        frame.setCentralWidget(new QWidget);
        frame.resize(800, 600);
        bar.SetButtonImages(buttonImages());
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    void dock(Qt::DockWidgetArea area)
    {
        ASSERT_TRUE(bar.Create(&frame, QStringLiteral("Selection"), 59420, QSize(200, 150), area));
        QCoreApplication::processEvents();
    }

    void setDragFullWindows(const char* value)
    {
        // The value is stored as text in the private registry, so the bar reads the test's setting
        // and not that of the machine's user.
        const tw::registry::Registry user = tw::registry::Registry::currentUser();
        ASSERT_TRUE(user.createKey("Control Panel\\desktop"));
        ASSERT_TRUE(user.setString("Control Panel\\desktop", "DragfullWindows", value));
    }

    // Mouse events on the bar's frame at a point of the sizing edge.
    void mouse(QEvent::Type type, Qt::MouseButton button, const QPoint& at)
    {
        QWidget* edgeFrame = bar.widget();
        // A move is sent with Qt::NoButton and so reports no held button. The resizing expected
        // from such moves therefore rests on the press that came before, not on the button state
        // in the move itself. A release reports none held either, as Qt does for the last button
        // let go.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, edgeFrame->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(edgeFrame, &event);
    }
    void drag(const QPoint& by, Qt::MouseButton finish = Qt::LeftButton)
    {
        // Read afresh for each drag, because the edge moves when the bar changes size.
        const QPoint start = bar.EdgeRect().center();
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
        mouse(QEvent::MouseMove, Qt::NoButton, start + by / 2);
        mouse(QEvent::MouseMove, Qt::NoButton, start + by);
        if (finish == Qt::LeftButton)
            mouse(QEvent::MouseButtonRelease, Qt::LeftButton, start + by);
        else
            mouse(QEvent::MouseButtonPress, Qt::RightButton, start + by);
        QCoreApplication::processEvents();
    }

    tw::testsupport::PrivateRegistry registry;
    FakeSession session;
    CommandPrivileges privileges;
    RecordedDialogs dialogs;
    QMainWindow frame;
    CommandMap frameCommands { &frame };
    // Members are destroyed in reverse order, so the bar goes before the frame that is its parent.
    // Declared before the frame, it would be deleted by its parent's destructor although it is a
    // member. The objects passed to it must likewise stand above it.
    Bar bar { privileges, session, dialogs, frameCommands, tw::registry::Registry::currentUser(), &frame };
};

TEST_F(CCaptionControlBarTest, CaptionAlongTheTopOfALeftBar)
{
    dock(Qt::LeftDockWidgetArea);
    EXPECT_TRUE(bar.IsVertDocked());
    const int width = bar.Caption()->width();
    // Buttons are 12 wide and 13 apart, counted from the right end. On a caption 200 wide, hide
    // starts at 182, preferences at 169, dock at 156 and favourites at 143, so the positions
    // follow the bar's width.
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_PREFERENCES)->geometry(), QRect(width - 31, 3, 12, 12));
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_HIDE)->geometry(), QRect(width - 18, 3, 12, 12));
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_DOCK)->geometry(), QRect(width - 44, 3, 12, 12));
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_FAVOURITES)->geometry(), QRect(width - 57, 3, 12, 12));
    for (int command : { 1000, 1001, 1003, 1004 })
        EXPECT_TRUE(bar.Button(command)->isVisible()) << command;
    EXPECT_FALSE(bar.Button(Bar::ID_CAPTION_ICON_SIZE)->isVisible());
    EXPECT_FALSE(bar.Button(Bar::ID_CAPTION_HIDE)->IsFlat());
    // Dock/float shows the image for a caption along the top (blue).
    const QImage dockImage = bar.Button(Bar::ID_CAPTION_DOCK)->grab().toImage();
    EXPECT_EQ(dockImage.pixelColor(6, 6), QColor(Qt::green));
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_FAVOURITES)->toolTip(), QStringLiteral("Select Favorites"));
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_DOCK)->toolTip(), QStringLiteral("Minimize Docked Window"));
}

TEST_F(CCaptionControlBarTest, CaptionDownTheLeftOfATopBar)
{
    dock(Qt::TopDockWidgetArea);
    EXPECT_TRUE(bar.IsHorzDocked());
    // Down the side the buttons keep x = 2 and step by 13 from the top: 3, 16, 29, 42. The order
    // differs from that of a caption along the top: here dock comes directly after hide, and
    // preferences third.
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_HIDE)->geometry(), QRect(2, 3, 12, 12));
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_DOCK)->geometry(), QRect(2, 16, 12, 12));
    // Favourites sits directly below preferences.
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_PREFERENCES)->geometry(), QRect(2, 29, 12, 12));
    EXPECT_EQ(bar.Button(Bar::ID_CAPTION_FAVOURITES)->geometry(), QRect(2, 42, 12, 12));
    const QImage dockImage = bar.Button(Bar::ID_CAPTION_DOCK)->grab().toImage();
    EXPECT_EQ(dockImage.pixelColor(6, 6), QColor(Qt::blue));
}

TEST_F(CCaptionControlBarTest, FloatingBarHasNoCaptionButtonsNorEdge)
{
    dock(Qt::LeftDockWidgetArea);
    bar.Button(Bar::ID_CAPTION_DOCK)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(bar.Side(), DockSide::Floating);
    // An empty edge rectangle leaves nothing to grab, so a floating bar cannot be resized through
    // its own sizing edge.
    EXPECT_TRUE(bar.EdgeRect().isEmpty());
    for (int command : { 1000, 1001, 1002, 1003, 1004 })
        EXPECT_FALSE(bar.Button(command)->isVisible()) << command;
    // Back to where it was docked.
    bar.setFloating(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.IsVertDocked());
    EXPECT_TRUE(bar.Button(Bar::ID_CAPTION_HIDE)->isVisible());

    bar.Button(Bar::ID_CAPTION_HIDE)->click();
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(CCaptionControlBarTest, DoubleClickOnTheCaptionTogglesDocking)
{
    dock(Qt::RightDockWidgetArea);
    // The point lies near the left end of the caption, away from the buttons, which are placed
    // from the right end; a double click on a button would test something else.
    QTest::mouseDClick(bar.Caption(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.IsFloating());
}

TEST_F(CCaptionControlBarTest, ContextMenuOnlyWithAMenuResource)
{
    dock(Qt::LeftDockWidgetArea);
    constexpr int kOpen = 32916;
    QList<int> ran;
    frameCommands.OnCommand(kOpen, &frame, [&ran] { ran.append(kOpen); });
    QStringList shown;
    // Runs while the popup is open: it notes the entries, triggers the first and closes the menu
    // so that the waiting event call can return. Without a popup the assertion leaves the lambda
    // early and the list stays empty.
    const auto chooseFirst = [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            shown.append(action->text());
        menu->actions().first()->trigger();
        menu->close();
    };
    QContextMenuEvent none(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QCoreApplication::sendEvent(&bar, &none);
    EXPECT_TRUE(shown.isEmpty());

    bar.SetContextMenuId(IDR_TRAY);
    // The timer must be queued before the event is sent. The results are compared right after
    // sendEvent, so the menu has to open, be answered and close within that call, in the menu's
    // own event loop.
    QTimer::singleShot(0, &frame, chooseFirst);
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QCoreApplication::sendEvent(&bar, &keyboard);
    EXPECT_EQ(shown, QStringList { QStringLiteral("&Open KOR") });
    EXPECT_EQ(ran, QList<int> { kOpen });
}

TEST_F(CCaptionControlBarTest, SelectFavoritesNeedsItsPrivilegeShownAndRun)
{
    dock(Qt::LeftDockWidgetArea);
    bar.OnUpdateCmdUI();
    EXPECT_FALSE(bar.Button(Bar::ID_CAPTION_FAVOURITES)->isEnabled());
    EXPECT_TRUE(bar.Button(Bar::ID_CAPTION_PREFERENCES)->isEnabled());
    // A button enabled before the profile changed is refused all the same.
    bar.Button(Bar::ID_CAPTION_FAVOURITES)->setEnabled(true);
    bar.Button(Bar::ID_CAPTION_FAVOURITES)->click();
    EXPECT_TRUE(dialogs.ran.isEmpty());

    // The grant shows on the button after the next command update, which is why OnUpdateCmdUI is
    // called again before the button is checked.
    session.granted.insert(Privilege::UseFavorites);
    bar.OnUpdateCmdUI();
    EXPECT_TRUE(bar.Button(Bar::ID_CAPTION_FAVOURITES)->isEnabled());
    bar.Button(Bar::ID_CAPTION_FAVOURITES)->click();
    bar.Button(Bar::ID_CAPTION_PREFERENCES)->click();
    ASSERT_EQ(dialogs.ran.size(), 2);
    // The parents differ: the favourites dialog belongs to the bar, the preferences dialog to the
    // main window.
    EXPECT_EQ(dialogs.ran[0], std::make_pair(QStringLiteral("favourites"), static_cast<QWidget*>(&bar)));
    EXPECT_EQ(dialogs.ran[1], std::make_pair(QStringLiteral("preferences"), static_cast<QWidget*>(&frame)));
}

TEST_F(CCaptionControlBarTest, EdgeDragResizesLiveWithinItsLimits)
{
    setDragFullWindows("1");
    dock(Qt::TopDockWidgetArea);
    EXPECT_TRUE(bar.QueryDragFullWindows());
    const int before = bar.height();
    drag({ 0, 40 });
    // The bar was created 150 high, and dragging the lower edge of a top bar down by 40 gives 190.
    // The stored size is exact at once; the widget's height follows with the layout, hence the
    // wait below.
    EXPECT_EQ(bar.HorzSize().height(), 190);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.height() == 190; }, 5000)) << bar.height() << " from " << before;
    EXPECT_FALSE(bar.IsTracking());

    // Never below the minimum.
    drag({ 0, -1000 });
    EXPECT_EQ(bar.HorzSize().height(), 32);

    // Never beyond the room left in the frame.
    const int room = bar.CalcMaxSize().height();
    EXPECT_LT(room, 600);
    drag({ 0, 5000 });
    EXPECT_EQ(bar.HorzSize().height(), room);
}

TEST_F(CCaptionControlBarTest, BottomBarShrinksWhenDraggedDownAndCancelRestores)
{
    setDragFullWindows("0");
    dock(Qt::BottomDockWidgetArea);
    EXPECT_FALSE(bar.QueryDragFullWindows());
    const QPoint start = bar.EdgeRect().center();
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
    mouse(QEvent::MouseMove, Qt::NoButton, start + QPoint(0, 30));
    EXPECT_TRUE(bar.IsTracking());
    // The sizing edge of a bottom bar is its upper one, so moving it down by 30 takes height away:
    // 150 - 30 = 120. The stored size already follows the mouse during the drag, although the
    // widget does not.
    EXPECT_EQ(bar.HorzSize().height(), 120);
    // A tracker shows the new edge; the bar keeps its size until the drag ends.
    auto* tracker = frame.findChild<QRubberBand*>();
    ASSERT_NE(tracker, nullptr);
    EXPECT_TRUE(tracker->isVisible());

    // The right button cancels: the size the drag began with comes back.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, start + QPoint(0, 30));
    EXPECT_FALSE(bar.IsTracking());
    EXPECT_FALSE(tracker->isVisible());
    EXPECT_EQ(bar.HorzSize().height(), 150);

    // The same drag, now finished with a release, must again start from 150 and end at 120, which
    // shows that the cancelled one left nothing behind.
    drag({ 0, 30 });
    EXPECT_EQ(bar.HorzSize().height(), 120);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.height() == 120; }, 5000)) << bar.height();
}

TEST_F(CCaptionControlBarTest, FloatingLayoutKeepsItsMinimumHeight)
{
    dock(Qt::LeftDockWidgetArea);
    EXPECT_EQ(bar.CalcDynamicLayout(0, Bar::LM_MRUWIDTH), QSize(200, 150));
    // The length is a width unless LM_LENGTHY makes it a height, and either is raised to at least
    // 32: 10 becomes 32 wide here and 32 high in the next call. The order of calls matters for
    // reading the results: the committed width of 260 comes with a height of 32, as in the call
    // before it, not with 150.
    EXPECT_EQ(bar.CalcDynamicLayout(10, 0), QSize(32, 150));
    EXPECT_EQ(bar.CalcDynamicLayout(10, Bar::LM_LENGTHY), QSize(200, 32));
    EXPECT_EQ(bar.CalcDynamicLayout(260, Bar::LM_COMMIT), QSize(260, 32));
    EXPECT_EQ(bar.FloatSize(), QSize(260, 32));
    EXPECT_EQ(bar.CalcDynamicLayout(-1, Bar::LM_VERTDOCK), bar.CalcFixedLayout(false, false));
    EXPECT_EQ(bar.CalcFixedLayout(false, false), QSize(200, 604));
}

TEST_F(CCaptionControlBarTest, MissingDesktopValueMeansATrackerDrag)
{
    EXPECT_FALSE(bar.QueryDragFullWindows());
    // The whole text has to match: "11" begins with "1" and still does not turn live dragging on.
    setDragFullWindows("11");
    EXPECT_FALSE(bar.QueryDragFullWindows());
}

TEST(CCJButton, RaisedFrameAndPressedIcon)
{
    CCJButton button;
    button.resize(12, 12);
    // An icon with a clear border, as the caption images have.
    QPixmap image(12, 12);
    image.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the red square is complete before the
    // icon is made from the pixmap. The square covers pixels 3 to 8 each way and leaves the
    // corners free for the button's frame.
    QPainter(&image).fillRect(3, 3, 6, 6, Qt::red);
    button.SetIcon(QIcon(image));
    button.DisableFlatStyle();
    const QImage raised = button.grab().toImage();
    EXPECT_EQ(raised.pixelColor(0, 0), SysColor(tw::syscolors::BtnHighlight));
    EXPECT_EQ(raised.pixelColor(11, 11), SysColor(tw::syscolors::DkShadow3D));
    EXPECT_EQ(raised.pixelColor(6, 6), QColor(Qt::red));
    button.setDown(true);
    const QImage sunken = button.grab().toImage();
    // Pressing swaps the two edge colours: the light one moves from the top-left corner to the
    // bottom-right, the dark one the other way.
    EXPECT_EQ(sunken.pixelColor(0, 0), SysColor(tw::syscolors::DkShadow3D));
    EXPECT_EQ(sunken.pixelColor(11, 11), SysColor(tw::syscolors::BtnHighlight));
}

} // namespace ccaption_control_bar_test
