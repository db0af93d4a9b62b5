#include "console/reports/reportctrl/ReportScrolling.h"

#include <gtest/gtest.h>

namespace tw::reports {

namespace report_scrolling_test {

ReportRowGeometry Rows(int count, int area, int height)
{
    return { count, area, [height](int) { return height; } };
}

} // namespace report_scrolling_test

using report_scrolling_test::Rows;

TEST(ReportScrollingTest, ARowEndingOnTheEdgeIsNotFullyVisible)
{
    const ReportRowGeometry rows = Rows(50, 100, 20);
    const RowsInView full = GetRowsInView(rows, true, 0, false);
    EXPECT_EQ(full.count, 4);
    EXPECT_EQ(full.last, 3);
    const RowsInView partly = GetRowsInView(rows, false, 0, false);
    EXPECT_EQ(partly.count, 5);
    EXPECT_EQ(partly.last, 4);
    const RowsInView back = GetRowsInView(rows, true, 49, true);
    EXPECT_EQ(back.count, 4);
    EXPECT_EQ(back.first, 46);
    // Preview bands count with their rows.
    const ReportRowGeometry previews { 10, 100, [](int row) { return row == 1 ? 70 : 20; } };
    EXPECT_EQ(GetRowsInView(previews, true, 0, false).count, 2);
}

TEST(ReportScrollingTest, VerticalStepsMoveByRowsAndPages)
{
    const ReportRowGeometry rows = Rows(50, 100, 20);
    struct Case {
        int code;
        int first;
        int position;
        int result;
    };
    const Case cases[] = {
        { ReportLineUp, 0, 0, 0 },
        { ReportLineUp, 5, 0, 4 },
        { ReportLineDown, 5, 0, 6 },
        { ReportLineDown, 46, 0, 46 },
        { ReportPageDown, 0, 0, 4 },
        { ReportPageDown, 44, 0, 46 },
        { ReportPageUp, 8, 0, 4 },
        { ReportPageUp, 2, 0, 0 },
        { ReportThumbTrack, 0, 49, 46 },
        { ReportThumbPosition, 0, 10, 10 },
        { ReportTop, 30, 0, 0 },
        { ReportBottom, 0, 0, 46 },
    };
    for (const Case& one : cases)
        EXPECT_EQ(VerticalScrollStep(rows, one.code, one.first, one.position), one.result)
            << one.code << " from " << one.first;
}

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
