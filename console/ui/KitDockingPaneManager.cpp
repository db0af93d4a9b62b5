/*
 * Keeps the docking panes' theme, opacity and tab look and applies them to the frame's direct
 * children. The theme is only stored and announced; RedrawPanes pushes the tab settings and
 * opacity to the widgets, then signals that it is done.
 */
#include "console/ui/KitDockingPaneManager.h"

#include "console/ui/CAppearance.h"

#include <QDockWidget>

#include <QMainWindow>
#include <QTabBar>
#include <algorithm>

namespace tw::ui {

KitDockingPaneManager::KitDockingPaneManager(QMainWindow& frame)
    : m_frame(frame)
{
}

void KitDockingPaneManager::SetTheme(int theme)
{
    m_theme = theme;
    emit themeChanged(theme);
}

void KitDockingPaneManager::SetFloatingOpacity(int alpha)
{
    m_opacity = std::clamp(alpha, 0, 255);
    updateOpacity();
}

void KitDockingPaneManager::updateOpacity()
{
    const QList<QDockWidget*> panes = m_frame.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
    // This runs repeatedly over the same panes, so the unique connection keeps one float or dock
    // from calling it several times.
    for (QDockWidget* pane : panes) {
        // A pane floated later takes the opacity when it floats.
        connect(pane, &QDockWidget::topLevelChanged, this, &KitDockingPaneManager::updateOpacity, Qt::UniqueConnection);
        // Docked panes are set back to 1.0; a floating one with alpha 51 gets 0.2.
        pane->setWindowOpacity(pane->isFloating() ? m_opacity / 255.0 : 1.0);
    }
}

void KitDockingPaneManager::RedrawPanes()
{
    const TabPaintSettings& docked = m_tabs[0];
    m_frame.setTabPosition(Qt::AllDockWidgetAreas, TabPositionOf(docked.position));
    m_frame.setTabShape(TabShapeOf(docked.appearance));
    // The tab bars are looked up on each call, so bars created since the last redraw are painted
    // too.
    const QList<QTabBar*> bars = m_frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly);
    for (QTabBar* bar : bars)
        ApplyTabPaint(*bar, docked);
    updateOpacity();
    RedrawDockingPanes(m_frame);
    emit panesRedrawn();
}

} // namespace tw::ui
