/*
 * Checks what an MDI area paints behind its windows and what it changes about its tab bar. A
 * painter object supplies a tile and a logo for the background; without one the area has the plain
 * window colour. The tabs come from real subwindows, and their height, edge colours and deafness
 * to the right button are read from the bar itself.
 */
#include "console/ui/CMyXTPTabClientWnd.h"

#include "console/ui/MdiBackgroundPainter.h"
#include "console/ui/SysColor.h"

#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace c_my_xtp_tab_client_wnd_test {

using namespace tw::ui;

// Tile and logo differ in colour, so a pixel shows which was painted last. The logo fills the
// bottom right 20 x 20 of the size it is given.
class GreenTileBlueLogo final : public MdiBackgroundPainter {
public:
    QPixmap BackgroundTile() const override
    {
        QPixmap tile(10, 10);
        tile.fill(Qt::green);
        return tile;
    }
    void DrawLogo(QPainter& painter, const QSize& size) const override
    {
        painter.fillRect(QRect(size.width() - 20, size.height() - 20, 20, 20), Qt::blue);
    }
};

TEST(CMyXTPTabClientWnd, BackgroundIsTiledWithTheLogoOnTop)
{
    GreenTileBlueLogo painter;
    CMyXTPTabClientWnd tiled(&painter);
    CMyXTPTabClientWnd plain(nullptr);
    for (CMyXTPTabClientWnd* client : { &tiled, &plain }) {
        client->resize(300, 200);
        client->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(client));
    }
    // The background belongs to the viewport; grabbing the whole client could shift the
    // coordinates by its frame.
    const QImage image = tiled.viewport()->grab().toImage();
    const QSize size = tiled.viewport()->size();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(size.width() - 5, size.height() - 5), QColor(Qt::blue));
    EXPECT_EQ(plain.viewport()->grab().toImage().pixelColor(5, 5), SysColor(tw::syscolors::Window));
}

TEST(CMyXTPTabClientWnd, TabsGetMarginsAndASecondOutline)
{
    CMyXTPTabClientWnd client(nullptr);
    client.resize(400, 300);
    for (const char* title : { "Alarms", "Displays" }) {
        auto* window = client.addSubWindow(new QWidget);
        window->setWindowTitle(QString::fromLatin1(title));
        window->show();
    }
    client.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&client));
    QTabBar* tabs = client.TabBar();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    // The window shown last would otherwise be the active one, and the checks below need tab 0
    // selected.
    client.setActiveSubWindow(client.subWindowList().at(0));
    QCoreApplication::processEvents();

    // An ordinary bar with the same text gives the natural height, to which the client's tabs add
    // 6.
    QTabBar plain;
    plain.addTab(QStringLiteral("Alarms"));
    EXPECT_EQ(tabs->tabRect(0).height(), plain.sizeHint().height() + 6);

    const QImage image = tabs->grab().toImage();
    ASSERT_EQ(tabs->currentIndex(), 0);
    // The outer edges: the selected tab is painted last and overlaps its neighbour.
    const QRect on = tabs->tabRect(0);
    const QRect off = tabs->tabRect(1);
    EXPECT_EQ(image.pixelColor(on.left(), on.top() + on.height() / 2), QColor(128, 0, 0));
    EXPECT_EQ(image.pixelColor(off.right(), off.top() + off.height() / 2), QColor(100, 100, 100));
}

TEST(CMyXTPTabClientWnd, RightClickOnTheTabsDoesNothing)
{
    CMyXTPTabClientWnd client(nullptr);
    client.resize(400, 300);
    client.addSubWindow(new QWidget)->show();
    client.show();
    QTabBar* tabs = client.TabBar();
    ASSERT_NE(tabs, nullptr);
    // Under this policy Qt turns a context menu event that reaches the bar's default handling into
    // the spied signal, so a count of 0 means it was stopped earlier.
    tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy requested(tabs, &QWidget::customContextMenuRequested);
    const QPoint point = tabs->tabRect(0).center();
    QTest::mouseClick(tabs, Qt::RightButton, {}, point);
    // The platform normally makes this event from a right click; a simulated click need not, so it
    // is sent as well.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, point, tabs->mapToGlobal(point));
    QCoreApplication::sendEvent(tabs, &menu);
    EXPECT_EQ(requested.count(), 0);
}

} // namespace c_my_xtp_tab_client_wnd_test
