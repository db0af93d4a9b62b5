#pragma once
// Hit testing of a report list control: where a client point lies (the
// RVHT_* flags), on which item, row, column and header position, and the
// cell's rectangle in client coordinates. Pure: the control hands in its
// geometry.

#include "console/reports/reportctrl/CReportItemEntry.h"
#include "console/reports/reportctrl/ReportCtrlConstants.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>

namespace tw::reports {

struct CReportHitTest {
    QPoint point; // client coordinates, the input
    quint32 flags = 0;
    int item = kNoItem;
    int subItem = -1; // the column
    int row = kNoItem;
    int headerPosition = -1;
    QRect rect; // the cell
};

struct ReportHitGeometry {
    struct Section {
        int left = 0; // unscrolled, from the report's left
        int width = 0;
        int column = -1;
    };
    QRect templateRow; // the template row without its separator; empty without one
    QRect report;
    int scroll = 0; // the horizontal scroll position
    int totalWidth = 0;
    int firstRow = 0;
    int rowCount = 0;
    int rowHeight = 0;
    int spacing = 0;
    int imageWidth = 0;
    int checkWidth = 0;
    QList<Section> sections; // by header position
    std::function<int(int row)> itemOf;
    std::function<int(int item)> previewOf;
    std::function<CReportCell(int item, int column)> cellOf;
};

// Fills the record from its point; returns the item hit (-2 none).
int ReportHitTestPoint(const ReportHitGeometry& geometry, CReportHitTest& hit);

} // namespace tw::reports
