#pragma once
// Opens a chart file in a chart window of the workspace: the view reads the
// file's tag lines first (a file that cannot be opened, or one that is no
// chart file, opens no window), the window gets its caption (ChartCaption),
// the view the settings stored under that caption, and the window's initial
// update loads the points (a data block that cannot be read closes the
// window again). Averaged data is marked last. The main frame's
// OpenChartFile forwards here. UI thread only.

#include "console/charts/ui/CChartView.h"

#include "base/Result.h"

class QMdiArea;

namespace tw::shell {
class WindowRegistry;
}

namespace tw::charts {

class CChartFrame;

// The error is empty when the view refused the file (it has said why),
// else the window registry's refusal.
Result<CChartFrame*> OpenChartFile(QMdiArea& area, shell::WindowRegistry& windows, const ChartViewServices& services,
    const QString& path, const QString& title, bool zoom, quint32 averageSeconds);

} // namespace tw::charts
