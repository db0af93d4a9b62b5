/*
 * Checks the arithmetic of scrolling: which rows fit in an area, and where a scroll code leads
 * from a given first row or horizontal position. No control is needed, because a ReportRowGeometry
 * gives the row count, the area height and a function for the height of each row. Vertical steps
 * count in rows and horizontal ones in pixels, and both are held between the start and the last
 * place that still fills the view. The paging tests feed each result back in as the next first
 * row.
 */
#include "console/reports/reportctrl/ReportScrolling.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace tw::reports {

namespace report_scrolling_test {

// Makes rows of one height; with an area of 100 and a height of 20, exactly five fit.
ReportRowGeometry Rows(int count, int area, int height)
{
    return { count, area, [height](int) { return height; } };
}

} // namespace report_scrolling_test

using report_scrolling_test::Rows;

TEST(ReportScrollingTest, ARowEndingOnTheEdgeIsFullyVisible)
{
    const ReportRowGeometry rows = Rows(50, 100, 20);
    const RowsInView full = GetRowsInView(rows, true, 0, false);
    EXPECT_EQ(full.count, 5);
    EXPECT_EQ(full.last, 4);
    const RowsInView partly = GetRowsInView(rows, false, 0, false);
    EXPECT_EQ(partly.count, 5);
    EXPECT_EQ(partly.last, 4);
    // Counting back from row 49, the five rows are 45 to 49.
    const RowsInView back = GetRowsInView(rows, true, 49, true);
    EXPECT_EQ(back.count, 5);
    EXPECT_EQ(back.first, 45);
    // A pixel less leaves the fifth row partly visible; a pixel more shows a sixth in part.
    EXPECT_EQ(GetRowsInView(Rows(50, 99, 20), true, 0, false).count, 4);
    EXPECT_EQ(GetRowsInView(Rows(50, 99, 20), false, 0, false).count, 5);
    EXPECT_EQ(GetRowsInView(Rows(50, 101, 20), true, 0, false).count, 5);
    EXPECT_EQ(GetRowsInView(Rows(50, 101, 20), false, 0, false).last, 5);
    // Preview bands count with their rows.
    const ReportRowGeometry previews { 10, 100, [](int row) { return row == 1 ? 70 : 20; } };
    // The heights add up to 20, 90 and 110, so only the first two rows fit whole in 100.
    EXPECT_EQ(GetRowsInView(previews, true, 0, false).count, 2);
}

TEST(ReportScrollingTest, VerticalStepsMoveByRowsAndPages)
{
    // Five of the 50 rows fit, so 45 is the highest first row: a page down from 44 would reach 49
    // and stops at 45, and a page up from 2 stops at 0.
    const ReportRowGeometry rows = Rows(50, 100, 20);
    struct Case {
        int code;
        int first;
        // Differs from 0 only in the two thumb cases, which go to this position instead of moving
        // from the first row.
        int position;
        int result;
    };
    const Case cases[] = {
        { ReportLineUp, 0, 0, 0 },
        { ReportLineUp, 5, 0, 4 },
        { ReportLineDown, 5, 0, 6 },
        { ReportLineDown, 44, 0, 45 },
        { ReportLineDown, 45, 0, 45 },
        { ReportPageDown, 0, 0, 5 },
        { ReportPageDown, 5, 0, 10 },
        { ReportPageDown, 44, 0, 45 },
        { ReportPageUp, 10, 0, 5 },
        { ReportPageUp, 8, 0, 3 },
        { ReportPageUp, 2, 0, 0 },
        { ReportThumbTrack, 0, 49, 45 },
        { ReportThumbPosition, 0, 10, 10 },
        { ReportTop, 30, 0, 0 },
        { ReportBottom, 0, 0, 45 },
    };
    for (const Case& one : cases)
        EXPECT_EQ(VerticalScrollStep(rows, one.code, one.first, one.position), one.result)
            << one.code << " from " << one.first;
}

TEST(ReportScrollingTest, PagesShowEveryRowOnceWhereRowsFillTheAreaExactly)
{
    // 0, 1, a page less one, a page, a page more one and two pages of rows.
    for (const int count : { 0, 1, 4, 5, 6, 10 }) {
        const ReportRowGeometry rows = Rows(count, 100, 20);
        std::vector<int> shown;
        for (int first = 0;;) {
            const RowsInView view = GetRowsInView(rows, true, first, false);
            // The last page may overlap the one before. With six rows the second page starts at 1,
            // not 5, so rows 1 to 4 are seen again and only row 5 is added. A row passed over
            // would be missing from the list.
            for (int row = first; row < first + view.count; ++row)
                if (shown.empty() || row > shown.back())
                    shown.push_back(row);
            // A page down that leads nowhere marks the end, which also ends the loop at once for 0
            // rows.
            const int next = VerticalScrollStep(rows, ReportPageDown, first, 0);
            if (next == first)
                break;
            first = next;
        }
        std::vector<int> every(static_cast<std::size_t>(count));
        std::iota(every.begin(), every.end(), 0);
        EXPECT_EQ(shown, every) << count << " rows";
        // Six rows leave 1 as the last first row; with five or fewer it is 0.
        EXPECT_EQ(VerticalScrollStep(rows, ReportBottom, 0, 0), std::max(count - 5, 0)) << count << " rows";
    }
}

// A row taller than the area (a long preview band) never fits whole: a page
// down still goes past it, so that the rows after it can be reached a page at
// a time, and the pages from the top still reach the last row.
TEST(ReportScrollingTest, APageDownGoesPastARowTallerThanTheArea)
{
    struct Case {
        const char* name;
        int tallRow;
        int first;
        int result;
    };
    const Case cases[] = {
        { "from the tall row", 3, 3, 4 },
        { "from the first row, the tall one", 0, 0, 1 },
        { "from the last row, the tall one", 9, 9, 9 },
    };
    for (const Case& one : cases) {
        const int tall = one.tallRow;
        const ReportRowGeometry rows { 10, 100, [tall](int row) { return row == tall ? 150 : 20; } };
        EXPECT_EQ(VerticalScrollStep(rows, ReportPageDown, one.first, 0), one.result) << one.name;
        int first = 0;
        // Ten pages are enough for ten rows if each page moves on by at least one row until the
        // end.
        for (int pages = 0; pages < 10; ++pages)
            first = VerticalScrollStep(rows, ReportPageDown, first, 0);
        // Partly visible rows count here, because a last row of 150 never fits whole in 100.
        EXPECT_EQ(GetRowsInView(rows, false, first, false).last, 9) << one.name;
    }
}

// A line is 400 / 8 = 50 pixels, a page is 400, and the furthest position is 1000 - 400 = 600. So
// a line down from 580 stops at 600 instead of 630, and a line up from 30 stops at 0.
TEST(ReportScrollingTest, HorizontalLinesAreAnEighthOfTheWidth)
{
    struct Case {
        int code;
        int p;
        int result;
    };
    // 400 pixels of 1000.
    const Case cases[] = {
        { ReportLineDown, 0, 50 },
        { ReportLineDown, 580, 600 },
        { ReportLineUp, 30, 0 },
        { ReportLineUp, 100, 50 },
        { ReportPageDown, 100, 500 },
        { ReportPageDown, 500, 600 },
        { ReportPageUp, 300, 0 },
        { ReportBottom, 0, 600 },
        { ReportTop, 300, 0 },
    };
    for (const Case& one : cases)
        EXPECT_EQ(HorizontalScrollStep(one.code, one.p, 400, 1000, 0), one.result) << one.code << " at " << one.p;
}

} // namespace tw::reports
