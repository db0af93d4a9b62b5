#pragma once
// CColumnDefnGridWnd: the grid that dialog templates place as the class
// "CColumnDefnGrid" ("Column Layout", the alarm wizard's e-mail rules): a
// CDerivedGridWnd whose every cell change marks the property page it sits
// on as modified.

#include "console/ui/grid/CDerivedGridWnd.h"

namespace tw::grid {

class CColumnDefnGridWnd : public CDerivedGridWnd {
    Q_OBJECT

public:
    using CDerivedGridWnd::CDerivedGridWnd;

protected:
    void OnCellChanged(int row, int column) override;
};

} // namespace tw::grid
