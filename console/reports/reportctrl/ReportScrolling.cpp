/*
 * Computes scroll positions for a list that moves in whole rows. GetRowsInView walks from a start
 * row in either direction and spends the area height; VerticalScrollStep turns what it finds into
 * a new first row, and PullUp keeps the last page full. HorizontalScrollStep works on widths and
 * clamps its result to the scroll range.
 */
#include "console/reports/reportctrl/ReportScrolling.h"

#include <algorithm>

namespace tw::reports {

RowsInView GetRowsInView(const ReportRowGeometry& rows, bool fullyVisible, int start, bool backwards)
{
    // With rows 20 high in an area of 50, three rows are in view but two are fully visible, as the
    // third leaves -10. If no row counts, first and last stay at start.
    RowsInView view { 0, start, start };
    int height = rows.areaHeight;
    if (!backwards) {
        for (int row = std::max(start, 0); row < rows.rowCount && height > 0; ++row) {
            height -= rows.heightOf(row);
            if (fullyVisible && height < 0)
                break;
            ++view.count;
            view.last = row;
        }
        return view;
    }
    for (int row = std::min(start, rows.rowCount - 1); row >= 0 && height > 0; --row) {
        height -= rows.heightOf(row);
        if (fullyVisible && height < 0)
            break;
        ++view.count;
        view.first = row;
    }
    return view;
}

namespace report_scrolling {

// The view pulled up so that the last rows fill it.
int PullUp(const ReportRowGeometry& rows, int first)
{
    first = std::max(std::min(first, rows.rowCount - 1), 0);
    // With 10 rows of height 20, an area of 100 and first 8, the forward pass ends at row 9 and
    // the backward pass from there reaches row 5, which fills the view.
    const RowsInView forward = GetRowsInView(rows, true, first, false);
    const RowsInView backward = GetRowsInView(rows, true, forward.last, true);
    return std::max(std::min(backward.first, first), 0);
}

} // namespace report_scrolling

int VerticalScrollStep(const ReportRowGeometry& rows, int code, int first, int position)
{
    using report_scrolling::PullUp;
    switch (code) {
    case ReportLineUp:
        return std::max(first - 1, 0);
    case ReportLineDown:
        return first + GetRowsInView(rows, true, first, false).count < rows.rowCount ? first + 1 : first;
    case ReportPageUp:
        return std::max(GetRowsInView(rows, true, first, true).first - 1, 0);
    case ReportPageDown:
        // At least a row on: a row taller than the area never fits whole,
        // and a page of none would leave the view on it for good.
        return PullUp(rows, first + std::max(GetRowsInView(rows, true, first, false).count, 1));
    case ReportThumbPosition:
    case ReportThumbTrack:
        return PullUp(rows, position);
    case ReportTop:
        return 0;
    case ReportBottom:
        return std::max(GetRowsInView(rows, true, rows.rowCount - 1, true).first, 0);
    default:
        return first;
    }
}

int HorizontalScrollStep(int code, int p, int width, int total, int position)
{
    int next = p;
    switch (code) {
    case ReportLineUp:
        next = p - std::min(p, width / 8);
        break;
    case ReportLineDown:
        next = p + std::min(total - p - width, width / 8);
        break;
    case ReportPageUp:
        next = std::max(p - width, 0);
        break;
    case ReportPageDown:
        // The clamp below trims the overshoot: with total 500, width 200 and p 250 this asks for
        // 450 and the result is 300.
        next = total >= p + width ? p + width : total;
        break;
    case ReportThumbPosition:
    case ReportThumbTrack:
        next = position;
        break;
    case ReportTop:
        next = 0;
        break;
    case ReportBottom:
        next = total;
        break;
    default:
        break;
    }
    // The bar keeps the position within its range.
    return std::max(std::min(next, std::max(total - width, 0)), 0);
}

} // namespace tw::reports
