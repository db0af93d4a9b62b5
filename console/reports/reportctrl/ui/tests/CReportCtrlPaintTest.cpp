/*
 * Checks what the control draws and the geometry behind it: row heights, visible rows, scrolling,
 * the empty text, backgrounds and cells left to the owner. Drawing is judged from pixels: Render
 * paints the viewport into an image, GetRowRect or ReportRect gives the place to look, and HasInk
 * or a single pixel is compared with a system colour. The fixture's font without antialiasing
 * helps keep text apart from its background. Appearance must be set up before Render, since the
 * image is a snapshot.
 */
#include "console/reports/reportctrl/ui/tests/ReportCtrlFixture.h"
#include "console/ui/SysColor.h"

#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tw::reports {

using namespace Qt::StringLiterals;
namespace report_ctrl_paint_test {

using test::ReportCtrlFixture;

// Whether any pixel of the rectangle is far from the colour.
bool HasInk(const QImage& image, const QRect& rect, const QColor& background)
{
    // The differences of the three channels are added up: 32 in each gives 96 and is not ink, 33
    // in each gives 99 and is. Both edges are included, an empty rectangle has no ink, and the
    // rectangle must lie inside the image, as pixelColor has no valid colour beyond it.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green())
                    + std::abs(pixel.blue() - background.blue())
                > 96)
                return true;
        }
    }
    return false;
}

// A control of exactly 100 report pixels: no header, frame or bars.
void MakeHundredPixels(ReportCtrlFixture& f)
{
    // With nothing else taking space, the 100 pixels hold exactly five rows of 20. The bars are
    // merely hidden: the vertical one still carries the page step. Rows may be added after this
    // call, although it already shows the control.
    f.control.setFrameShape(QFrame::NoFrame);
    f.control.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.control.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.control.ModifyStyle(0, RVS_NOHEADER);
    f.control.resize(300, 100);
    f.control.SetRowHeight(20);
    f.Show();
}

} // namespace report_ctrl_paint_test

using namespace report_ctrl_paint_test;

TEST(CReportCtrlPaintTest, RowHeightsFollowTheFontAndTheGrid)
{
    ReportCtrlFixture f(RVS_HGRID);
    f.control.setFont(test::FixedFont(15));
    const QFontMetrics metrics(f.control.font());
    // The 2 is room around the text and the 1 is the grid line, which goes away with RVS_HGRID
    // below.
    EXPECT_EQ(f.control.GetRowHeight(), metrics.height() + metrics.leading() + 2 + 1);
    EXPECT_EQ(f.control.CheckSize(), QSize(f.control.GetRowHeight() - 2, f.control.GetRowHeight() - 2));
    f.control.ModifyStyle(RVS_HGRID, 0);
    EXPECT_EQ(f.control.GetRowHeight(), metrics.height() + metrics.leading() + 2);
    // A font of 13 pixels without leading gives rows of 16 and check boxes of 14.
    bool found = false;
    // The pixel size that yields a height of 13 depends on the installed font, so it is searched
    // for. The row is then 13 + 0 + 2 + 1 = 16 and the check box 16 - 2 = 14.
    for (int pixels = 8; pixels <= 20; ++pixels) {
        const QFontMetrics candidate(test::FixedFont(pixels));
        if (candidate.height() != 13 || candidate.leading() != 0)
            continue;
        found = true;
        ReportCtrlFixture g(RVS_HGRID);
        // Another size is set first, so the next call is a real font change even when the fixture
        // already uses the wanted size.
        g.control.setFont(test::FixedFont(pixels + 1));
        g.control.setFont(test::FixedFont(pixels));
        EXPECT_EQ(g.control.GetRowHeight(), 16);
        EXPECT_EQ(g.control.CheckSize(), QSize(14, 14));
    }
    // Without this the loop could pass by finding no matching font at all.
    EXPECT_TRUE(found);
}

TEST(CReportCtrlPaintTest, AHundredPixelsOfTwentyPixelRowsShowFiveWholeRows)
{
    ReportCtrlFixture f;
    MakeHundredPixels(f);
    f.AddNumbered(20);
    ASSERT_EQ(f.control.ReportRect().height(), 100);
    EXPECT_EQ(f.control.GetVisibleRowCount(true), 5);
    // Counting partly visible rows makes no difference, as the fifth row ends on the bottom edge.
    EXPECT_EQ(f.control.GetVisibleRowCount(false), 5);
    EXPECT_EQ(f.control.verticalScrollBar()->pageStep(), 5);
    EXPECT_TRUE(f.control.IsItemVisible(4, true));
    EXPECT_FALSE(f.control.IsItemVisible(5, true));
    EXPECT_TRUE(f.control.EnsureVisible(10, true));
    // Row 10 becomes the last whole row in view, so the first is 10 - 5 + 1 = 6.
    EXPECT_EQ(f.control.GetScrollPos(1), 6);
    // Deleting above the view keeps it; at the end the last rows fill it.
    ASSERT_TRUE(f.control.DeleteItem(2));
    EXPECT_EQ(f.control.GetScrollPos(1), 6);
    f.control.Scroll(1, ReportBottom);
    // 19 rows are left, so the last page starts at 19 - 5 = 14. Deleting one more moves it to 13.
    EXPECT_EQ(f.control.GetScrollPos(1), 14);
    ASSERT_TRUE(f.control.DeleteItem(18));
    EXPECT_EQ(f.control.GetScrollPos(1), 13);
    // Page by page from the top every row is shown once, the last page ending on the bottom edge.
    f.control.Scroll(1, ReportTop);
    // The step from 10 would reach 15, but it stops at 13, where the last of the 18 rows ends the
    // view. A further page down stays there.
    for (const int first : { 0, 5, 10, 13 }) {
        EXPECT_EQ(f.control.GetScrollPos(1), first);
        f.control.Scroll(1, ReportPageDown);
    }
    EXPECT_EQ(f.control.GetScrollPos(1), 13);
}

TEST(CReportCtrlPaintTest, AWheelNotchPostsLineStepsOrAPage)
{
    ReportCtrlFixture f;
    MakeHundredPixels(f);
    f.AddNumbered(50);
    f.control.SetScrollPos(1, 10);
    const auto notch = [&](int delta) {
        QWheelEvent wheel(QPointF(10, 10), f.control.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
            QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.control.viewport(), &wheel);
    };
    f.control.SetWheelLines(3);
    // A delta of 120 is one notch away from the user, which scrolls up three rows, from 10 to 7.
    notch(120);
    EXPECT_EQ(f.control.GetScrollPos(1), 10); // posted, not yet handled
    QApplication::processEvents();
    EXPECT_EQ(f.control.GetScrollPos(1), 7);
    // A line count of -1 means a page, so the notch back moves five rows, from 7 to 12.
    f.control.SetWheelLines(-1);
    notch(-120);
    QApplication::processEvents();
    EXPECT_EQ(f.control.GetScrollPos(1), 12);
}

TEST(CReportCtrlPaintTest, TheEmptyTextStandsTwoPixelsBelowTheReportTop)
{
    // The window is twice as wide as the 300 pixels of columns, so a text centred on the window
    // would stand near 300 instead of 150.
    ReportCtrlFixture f(0, QSize(600, 300));
    f.Show();
    const QImage image = f.Render();
    const QRect report = f.control.ReportRect();
    const QColor back = ui::SysColor(tw::syscolors::Window);
    // Stays -1 when no ink turns up in the first 40 lines, which fails the check below the loop.
    int top = -1;
    for (int y = report.top(); y < report.top() + 40 && top < 0; ++y) {
        if (HasInk(image, QRect(0, y, image.width(), 1), back))
            top = y;
    }
    ASSERT_GE(top, report.top() + 2);
    EXPECT_LT(top, report.top() + 2 + f.control.GetRowHeight());
    EXPECT_FALSE(HasInk(image, QRect(0, report.top(), image.width(), 2), back));
    // Centred over the columns, which are narrower than the window.
    int left = 0;
    while (left < image.width() && !HasInk(image, QRect(left, report.top(), 1, 30), back))
        ++left;
    int right = image.width() - 1;
    while (right > 0 && !HasInk(image, QRect(right, report.top(), 1, 30), back))
        --right;
    EXPECT_NEAR((left + right) / 2, f.control.TotalWidth() / 2, 8);
}

TEST(CReportCtrlPaintTest, TheBackgroundShowsUnderPlainRowsOnly)
{
    QTemporaryDir folder;
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(QColor(255, 0, 0));
    const QString path = folder.filePath(QStringLiteral("tile.png"));
    ASSERT_TRUE(tile.save(path));
    ReportCtrlFixture f(RVS_TEMPLATEROW);
    EXPECT_FALSE(f.control.SetBackgroundImage(folder.filePath(QStringLiteral("missing.png"))));
    ASSERT_TRUE(f.control.SetBackgroundImage(path));
    f.AddNumbered(3);
    f.Show();
    f.control.SelectItem(1, false);
    const QImage image = f.Render();
    // Column 2 has no text in these rows, so a pixel near its right edge shows the plain
    // background. PNG keeps colours exactly, so an equality test works.
    const auto colourAt = [&](int row) {
        QRect rect;
        EXPECT_TRUE(f.control.GetRowRect(row, 2, rect, true));
        return image.pixelColor(rect.right() - 3, rect.center().y());
    };
    EXPECT_EQ(colourAt(0), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(2), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(1), ui::SysColor(tw::syscolors::Highlight));
    EXPECT_EQ(colourAt(kTemplateItem), ui::SysColor(tw::syscolors::Window));
}

TEST(CReportCtrlPaintTest, ACellWhoseCheckOrImageDoesNotFitShowsNoText)
{
    ReportCtrlFixture f;
    f.AddRows({ { u"WWWW"_s, u"WWWW"_s, u"WWWW"_s }, { u"WWWW"_s, u"WWWW"_s, u"WWWW"_s } });
    f.control.SetItemCheck(0, 0, 1);
    f.control.SetItemCheck(1, 0, 1);
    // The width is just the box and its spacing, and the check below finds no ink in the cell.
    f.control.SetColumnWidth(0, 2 * f.control.Spacing() + f.control.CheckSize().width());
    QPixmap blank(16, 16);
    // The icon has the window colour, so any ink found in its cell must come from the text.
    blank.fill(ui::SysColor(tw::syscolors::Window));
    f.control.SetImageList({ QIcon(blank) });
    f.control.SetItemImage(1, 1, 0);
    f.control.SetColumnWidth(1, 2 * f.control.Spacing() + 8);
    f.Show();
    const QImage image = f.Render();
    const QColor back = ui::SysColor(tw::syscolors::Window);
    QRect cell;
    ASSERT_TRUE(f.control.GetRowRect(0, 0, cell, true));
    EXPECT_FALSE(HasInk(image, cell.adjusted(1, 1, -1, -1), back));
    // Row 1's image cell keeps its text out too; a wide cell shows its text.
    ASSERT_TRUE(f.control.GetRowRect(1, 1, cell, true));
    EXPECT_FALSE(HasInk(image, cell.adjusted(1, 1, -1, -1), back));
    ASSERT_TRUE(f.control.GetRowRect(0, 2, cell, true));
    EXPECT_TRUE(HasInk(image, cell.adjusted(1, 1, -1, -1), back));
}

TEST(CReportCtrlPaintTest, AnOwnerDrawnCellAnsweredOneIsLeftToTheOwner)
{
    ReportCtrlFixture f;
    f.AddRows({ { u"WWWW"_s, u"WWWW"_s }, { u"WWWW"_s, u"WWWW"_s } });
    CReportItem state;
    state.item = 0;
    state.mask = RVIM_STATE;
    state.state = RVIS_OWNERDRAW;
    f.control.SetItem(state);
    f.owner.answers[RVN_CUSTOMDRAW] = 1;
    f.Show();
    const QImage image = f.Render();
    // One request for each of the three columns of item 0 in a single painting; further paintings
    // may add more.
    EXPECT_GE(f.owner.Count(RVN_CUSTOMDRAW), 3);
    for (const auto& one : f.owner.Of(RVN_CUSTOMDRAW))
        EXPECT_EQ(one.item, 0);
    const QColor back = ui::SysColor(tw::syscolors::Window);
    QRect row0;
    QRect row1;
    ASSERT_TRUE(f.control.GetRowRect(0, 0, row0, true));
    ASSERT_TRUE(f.control.GetRowRect(1, 0, row1, true));
    // The recording owner draws nothing, so the cell stays blank, while row 1, without the state,
    // is drawn by the control.
    EXPECT_FALSE(HasInk(image, row0.adjusted(1, 1, -1, -1), back));
    EXPECT_TRUE(HasInk(image, row1.adjusted(1, 1, -1, -1), back));
}

TEST(CReportCtrlPaintTest, PreviewBandsAreOfferedToTheOwner)
{
    ReportCtrlFixture f;
    f.AddNumbered(2);
    CReportItem preview;
    preview.item = 1;
    preview.mask = RVIM_PREVIEW | RVIM_LPARAM;
    preview.previewHeight = 30;
    preview.data = 42;
    f.control.SetItem(preview);
    f.Show();
    f.Render();
    // Show may already have painted the band before Render does, so the count is a lower limit.
    ASSERT_GE(f.owner.Count(RVN_PREVIEWPAINT), 1);
    EXPECT_EQ(f.owner.Of(RVN_PREVIEWPAINT).front().item, 1);
    EXPECT_EQ(f.owner.Of(RVN_PREVIEWPAINT).front().data, 42);
    CReportHitTest hit;
    QRect row;
    ASSERT_TRUE(f.control.GetRowRect(1, -1, row));
    // The band lies directly under its row and is 30 pixels high, so 10 below the row's bottom
    // edge is inside it; the hit still names item 1.
    hit.point = QPoint(20, row.bottom() + 10);
    EXPECT_EQ(f.control.HitTest(hit), 1);
    EXPECT_EQ(hit.flags, quint32(RVHT_ONITEMPREVIEW));
}

} // namespace tw::reports
