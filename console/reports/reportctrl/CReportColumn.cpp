/*
 * Settles a column's width in a fixed order, default, minimum, maximum, so a maximum below the
 * minimum wins.
 */
#include "console/reports/reportctrl/CReportColumn.h"

#include <algorithm>

namespace tw::reports {

int ClampColumnWidth(const CReportColumnEntry& column, int width, int defaultWidth)
{
    if (width < 0)
        width = defaultWidth;
    width = std::max(width, column.minWidth);
    return column.maxWidth >= 0 ? std::min(width, column.maxWidth) : width;
}

} // namespace tw::reports
