/*
 * Keeps the look of a main window's docking panes and turns its numbers into Qt calls. Changed tab
 * settings or a changed splitter style reach the window only at the next RedrawPanes, while a new
 * opacity is applied at once. A theme is only stored and announced here.
 */
#include "console/frame/KitDockingPaneManager.h"

#include "console/frame/CAppearance.h"

#include <QDockWidget>

#include <QMainWindow>
#include <QTabBar>
#include <algorithm>

namespace tw::ui {

namespace {

// The separators between docked panes in a splitter style (its low byte;
// the gripper bits have no counterpart on Qt's panes).
QString separatorSheet(int splitterStyle)
{
    QString look;
    // The mask drops the gripper bits: 520 is 512 + 8, so it draws as the vertical gradient.
    switch (splitterStyle & 0xFF) {
    case 1: // "3D"
        look = QStringLiteral("background: palette(button); border: 1px outset palette(dark);");
        break;
    case 2: // "Soft 3D"
        look = QStringLiteral("background: palette(button); border: 1px solid palette(midlight);");
        break;
    case 4: // "Gradient"
        look = QStringLiteral(
            "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 palette(light), stop:1 palette(mid));");
        break;
    case 8: // vertical gradient
        look = QStringLiteral(
            "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(light), stop:1 palette(mid));");
        break;
    default: // "Flat"
        look = QStringLiteral("background: palette(window);");
        break;
    }
    return QStringLiteral("QMainWindow::separator { %1 }").arg(look);
}

} // namespace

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
    // The connection is tried again on each call; being unique, it never makes a pane call back
    // twice per float. A pane added later is not watched until the next SetFloatingOpacity or
    // RedrawPanes.
    for (QDockWidget* pane : panes) {
        // A pane floated later takes the opacity when it floats.
        connect(pane, &QDockWidget::topLevelChanged, this, &KitDockingPaneManager::updateOpacity, Qt::UniqueConnection);
        // 200 gives 200 / 255, about 0.78; a pane docked again goes back to 1.0.
        pane->setWindowOpacity(pane->isFloating() ? m_opacity / 255.0 : 1.0);
    }
}

void KitDockingPaneManager::RedrawPanes()
{
    const TabPaintSettings& docked = m_tabs[0];
    m_frame.setTabPosition(Qt::AllDockWidgetAreas, TabPositionOf(docked.position));
    m_frame.setTabShape(TabShapeOf(docked.appearance));
    m_frame.setStyleSheet(separatorSheet(m_splitterStyle));
    // Direct children only: these are the tab bars Qt makes for docked panes, so tab bars inside a
    // pane or the central widget keep their own look.
    const QList<QTabBar*> bars = m_frame.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly);
    for (QTabBar* bar : bars)
        ApplyTabPaint(*bar, docked);
    updateOpacity();
    RedrawDockingPanes(m_frame);
    emit panesRedrawn();
}

} // namespace tw::ui
