#include "console/reports/reportctrl/ReportHitTest.h"

#include <gtest/gtest.h>

namespace tw::reports {

namespace report_hit_test_test {

// A report area at y 30 of 300 x 200, scrolled 50 pixels right, three
// shown columns 2, 0, 1 of 100, 150 and 100 pixels; rows of 20 pixels,
// item 0 with a preview band of 10; item 1's column 0 has an image and
// its column 1 a check box.
ReportHitGeometry Geometry(bool templateRow)
{
    ReportHitGeometry g;
    if (templateRow)
        g.templateRow = QRect(0, 10, 300, 20);
    g.report = QRect(0, 30, 300, 200);
    g.scroll = 50;
    g.totalWidth = 350;
    g.firstRow = 0;
    g.rowCount = 2;
    g.rowHeight = 20;
    g.spacing = 6;
    g.imageWidth = 16;
    g.checkWidth = 14;
    g.sections = { { 0, 100, 2 }, { 100, 150, 0 }, { 250, 100, 1 } };
    g.itemOf = [](int row) { return row; };
    g.previewOf = [](int item) { return item == 0 ? 10 : 0; };
    g.cellOf = [](int item, int column) {
        CReportCell cell;
        if (item == 1 && column == 0)
            cell.image = 4;
        if (item == 1 && column == 1)
            cell.check = 1;
        return cell;
    };
    return g;
}

} // namespace report_hit_test_test

using report_hit_test_test::Geometry;

TEST(ReportHitTestTest, PointsFindTheirPlaces)
{
    struct Case {
        bool templateRow;
        QPoint point;
        quint32 flags;
        int item;
        int column;
        int position;
    };
    const Case cases[] = {
        { false, { 70, 65 }, RVHT_ONITEMIMAGE, 1, 0, 1 },
        { false, { 90, 65 }, RVHT_ONITEMTEXT, 1, 0, 1 },
        { false, { 205, 65 }, RVHT_ONITEMCHECK, 1, 1, 2 },
        { false, { 10, 55 }, RVHT_ONITEMPREVIEW, 0, -1, -1 },
        { false, { 10, 40 }, RVHT_ONITEMTEXT, 0, 2, 0 },
        { false, { 10, 150 }, RVHT_NOWHERE, kNoItem, -1, -1 },
        { false, { 10, 10 }, RVHT_ABOVE, kNoItem, -1, -1 },
        { false, { 310, 100 }, RVHT_TORIGHT, kNoItem, -1, -1 },
        { false, { 10, 240 }, RVHT_BELOW, kNoItem, -1, -1 },
        { true, { 20, 15 }, RVHT_ONTEMPLATEROW | RVHT_ONITEMTEXT, kTemplateItem, 2, 0 },
    };
    for (const Case& one : cases) {
        CReportHitTest hit;
        hit.point = one.point;
        EXPECT_EQ(ReportHitTestPoint(Geometry(one.templateRow), hit), one.item)
            << one.point.x() << "," << one.point.y();
        EXPECT_EQ(hit.flags, one.flags) << one.point.x() << "," << one.point.y();
        EXPECT_EQ(hit.subItem, one.column) << one.point.x() << "," << one.point.y();
        EXPECT_EQ(hit.headerPosition, one.position) << one.point.x() << "," << one.point.y();
    }
}

TEST(ReportHitTestTest, CellRectanglesAreInClientCoordinatesWhenScrolled)
{
    CReportHitTest hit;
    hit.point = QPoint(70, 65);
    ReportHitTestPoint(Geometry(false), hit);
    // The header item spans 100 .. 250 of the columns; scrolled by 50 it starts at 50.
    EXPECT_EQ(hit.rect, QRect(50, 60, 150, 20));
    EXPECT_EQ(hit.row, 1);
}

} // namespace tw::reports
