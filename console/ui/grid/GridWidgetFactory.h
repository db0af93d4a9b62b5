#pragma once
// The grids a dialog template names by window class, made as widgets: the
// class "CDerivedGridWnd" gives a CDerivedGridWnd, "CColumnDefnGrid" a
// CColumnDefnGridWnd; any other name gives null. The parent owns the grid.

#include "console/ui/grid/GridServices.h"

#include <QString>

class QWidget;

namespace tw::grid {

class CDerivedGridWnd;

CDerivedGridWnd* CreateGridWidget(const QString& className, const GridServices& services, QWidget* parent);

} // namespace tw::grid
