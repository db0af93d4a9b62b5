/*
 * Translates the kit's numbers into Qt's tab settings; an unknown position means tabs at the top,
 * an unknown appearance rounded ones.
 */
#include "console/frame/TabPaintSettings.h"

#include <QTabBar>

namespace tw::ui {

QTabWidget::TabPosition TabPositionOf(int position)
{
    switch (position) {
    case 1:
        return QTabWidget::West;
    case 2:
        return QTabWidget::South;
    case 3:
        return QTabWidget::East;
    default:
        return QTabWidget::North;
    }
}

QTabWidget::TabShape TabShapeOf(int appearance)
{
    return appearance == 7 || appearance == 8 ? QTabWidget::Triangular : QTabWidget::Rounded;
}

void ApplyTabPaint(QTabBar& bar, const TabPaintSettings& settings)
{
    // Only layout 1 stretches the tabs and only 3 shortens their titles; the others look alike
    // here.
    bar.setExpanding(settings.layout == 1);
    bar.setElideMode(settings.layout == 3 ? Qt::ElideRight : Qt::ElideNone);
    bar.setIconSize(settings.showIcons ? QSize(16, 16) : QSize(0, 0));
    bar.setAttribute(Qt::WA_Hover, settings.hotTracking);
    // The empty sheet takes away the bold rule of an earlier call.
    bar.setStyleSheet(
        settings.boldSelected ? QStringLiteral("QTabBar::tab:selected { font-weight: bold; }") : QString());
    bar.update();
}

} // namespace tw::ui
