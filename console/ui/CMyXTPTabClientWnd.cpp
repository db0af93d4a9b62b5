/*
 * Runs a tabbed MDI area whose tabs and windows are matched by position: tab i belongs to window i
 * in creation order, both when titles are renewed and when a click is resolved. Activating a
 * window renews the titles and enables the tabs, while the event filter handles clicks on the tab
 * bar and renews the titles after a window is shown or renamed. Painting goes to the viewport in
 * the order colour, tile, logo.
 */
#include "console/ui/CMyXTPTabClientWnd.h"

#include "console/ui/CMyXTPTabPaintManager.h"
#include "console/ui/MdiBackgroundPainter.h"
#include "console/ui/SysColor.h"
#include "console/ui/TabTitleSource.h"
#include "console/ui/core/EscapeMnemonics.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

namespace tw::ui {

CMyXTPTabClientWnd::CMyXTPTabClientWnd(const MdiBackgroundPainter* background, QWidget* parent)
    : QMdiArea(parent)
    , m_background(background)
    , m_paintManager(std::make_unique<CMyXTPTabPaintManager>())
{
    // Must come first: the area creates its tab bar only in tabbed view, and TabBar() would find
    // none before.
    setViewMode(QMdiArea::TabbedView);
    if (QTabBar* tabs = TabBar()) {
        // setStyle takes no ownership; m_paintManager keeps the style alive.
        tabs->setStyle(m_paintManager.get());
        tabs->installEventFilter(this);
    }
    connect(this, &QMdiArea::subWindowActivated, this, &CMyXTPTabClientWnd::RenewTabTitles);
    connect(this, &QMdiArea::subWindowActivated, this, &CMyXTPTabClientWnd::enableHiddenTabs);
}

// Members are destroyed before the base class deletes the tab bar, so the style has to be detached
// here.
CMyXTPTabClientWnd::~CMyXTPTabClientWnd()
{
    // The tab bar must not keep a style that goes before it.
    if (QTabBar* tabs = TabBar())
        tabs->setStyle(nullptr);
}

QTabBar* CMyXTPTabClientWnd::TabBar() const
{
    // Direct children only, so a tab bar inside one of the hosted windows is not taken for the
    // area's own.
    return findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

void CMyXTPTabClientWnd::RenewTabTitles()
{
    QTabBar* tabs = TabBar();
    if (tabs == nullptr)
        return;
    // The tabs stand in the order the windows were added.
    const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
    // Stops at the shorter of the two: with 3 tabs and 2 windows only tabs 0 and 1 are renewed.
    for (int i = 0; i < tabs->count() && i < windows.size(); ++i) {
        const auto* source = dynamic_cast<const TabTitleSource*>(windows[i]->widget());
        // An ampersand of the window's own title is shown, not taken as the
        // tab's key, which would stand beside the frame's shortcuts.
        const QString title = source != nullptr ? ui::EscapeMnemonics(source->TabTitle()) : tabs->tabText(i);
        if (tabs->tabText(i) != title)
            tabs->setTabText(i, title);
    }
}

void CMyXTPTabClientWnd::ShowSubWindow(QMdiSubWindow& window)
{
    // A visible maximised window is left alone, as showNormal() would shrink it.
    if (window.isHidden() || window.isMinimized())
        window.showNormal();
    setActiveSubWindow(&window);
}

void CMyXTPTabClientWnd::enableHiddenTabs()
{
    QTabBar* tabs = TabBar();
    if (tabs == nullptr)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabEnabled(i))
            tabs->setTabEnabled(i, true);
    }
}

void CMyXTPTabClientWnd::OnFillBackground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, SysColor(tw::syscolors::Window));
    if (m_background == nullptr)
        return;
    const QSize size = viewport()->size();
    const QPixmap tile = m_background->BackgroundTile();
    // A null tile has width 0, and the loops would never advance. Tiles start at (0, 0) whatever
    // part is repainted, so partial repaints line up; a 100 pixel tile in a 250 pixel viewport is
    // drawn at x = 0, 100 and 200.
    if (!tile.isNull()) {
        for (int x = 0; x < size.width(); x += tile.width()) {
            for (int y = 0; y < size.height(); y += tile.height())
                painter.drawPixmap(x, y, tile);
        }
    }
    m_background->DrawLogo(painter, size);
}

void CMyXTPTabClientWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    OnFillBackground(painter, event->rect());
}

void CMyXTPTabClientWnd::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    // The logo is drawn for the whole viewport size, so repainting just the newly exposed strip
    // could leave parts of the old picture.
    viewport()->update();
}

bool CMyXTPTabClientWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TabBar()) {
        if (event->type() == QEvent::ContextMenu)
            return true;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton)
                return true;
            // The area would only select the tab of a hidden window.
            const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
            // tabAt() gives -1 beside the tabs, hence the lower bound in the test below.
            const int tab = TabBar()->tabAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && tab >= 0 && tab < windows.size() && windows[tab]->isHidden()) {
                if (event->type() == QEvent::MouseButtonPress)
                    ShowSubWindow(*windows[tab]);
                return true;
            }
        }
    }
    // The base runs before the titles are renewed; in the other order it would overwrite them with
    // the plain window title.
    const bool handled = QMdiArea::eventFilter(watched, event);
    // The area has given the tab the window's title; the window may answer otherwise.
    if (qobject_cast<QMdiSubWindow*>(watched) != nullptr
        && (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::Show))
        RenewTabTitles();
    return handled;
}

} // namespace tw::ui
