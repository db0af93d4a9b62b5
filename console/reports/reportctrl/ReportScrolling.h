#pragma once
// The row arithmetic of a report list control, which scrolls one row at a
// time: rows that fit the report area (each its height plus its preview
// band) and the scroll steps of both bars. A row that ends exactly on the
// bottom edge is fully visible. Pure.

#include <functional>

namespace tw::reports {

// The classic scroll codes, in their numbering.
enum ReportScrollCode : int {
    ReportLineUp = 0,
    ReportLineDown = 1,
    ReportPageUp = 2,
    ReportPageDown = 3,
    ReportThumbPosition = 4,
    ReportThumbTrack = 5,
    ReportTop = 6,
    ReportBottom = 7,
};

struct ReportRowGeometry {
    int rowCount = 0;
    int areaHeight = 0; // of the report area
    std::function<int(int row)> heightOf; // the row's height with its preview band
};

struct RowsInView {
    int count = 0;
    int first = 0;
    int last = 0;
};

// Forward from start: count rows while height is left and hand back the
// last one reached (with fullyVisible: the last that ends inside the area);
// backwards from start: the topmost row that fits comes back as first.
RowsInView GetRowsInView(const ReportRowGeometry& rows, bool fullyVisible, int start, bool backwards);

// The first row in view after a vertical scroll step; position is the
// thumb's for the thumb codes.
int VerticalScrollStep(const ReportRowGeometry& rows, int code, int first, int position);

// The horizontal position after a step: p the position, width the report
// area's, total the shown columns' width.
int HorizontalScrollStep(int code, int p, int width, int total, int position);

} // namespace tw::reports
