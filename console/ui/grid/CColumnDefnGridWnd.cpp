/*
 * Passes a cell change to the base grid, then climbs the parent widgets and marks the nearest
 * CBasePropertyPage, if there is one, as modified.
 */
#include "console/ui/grid/CColumnDefnGridWnd.h"

#include "console/ui/CBasePropertyPage.h"

namespace tw::grid {

void CColumnDefnGridWnd::OnCellChanged(int row, int column)
{
    CDerivedGridWnd::OnCellChanged(row, column);
    for (QWidget* ancestor = parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget())
        if (auto* page = qobject_cast<ui::CBasePropertyPage*>(ancestor)) {
            page->SetModified(true);
            return;
        }
}

} // namespace tw::grid
