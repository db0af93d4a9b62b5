/*
 * Picks a grid class by exact, case-sensitive window class name and creates it; callers must
 * handle a null result for other names.
 */
#include "console/ui/grid/GridWidgetFactory.h"

#include "console/ui/grid/CColumnDefnGridWnd.h"

namespace tw::grid {

CDerivedGridWnd* CreateGridWidget(const QString& className, const GridServices& services, QWidget* parent)
{
    if (className == QLatin1String("CDerivedGridWnd"))
        return new CDerivedGridWnd(services, parent);
    if (className == QLatin1String("CColumnDefnGrid"))
        return new CColumnDefnGridWnd(services, parent);
    return nullptr;
}

} // namespace tw::grid
