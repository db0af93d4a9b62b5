/*
 * Checks the small calculations the grid shares: row banding, colour mixing, packed cell numbers,
 * column widths, Tab order, appearance limits and serial numbers. Each test calls a function or
 * value type directly, with rows and columns counted from 1 and row 0 as the header, so no widget
 * is needed.
 */
#include "console/ui/grid/core/GridArithmetic.h"
#include "console/ui/grid/core/GridAppearance.h"
#include "console/ui/grid/core/GridSerials.h"

#include <gtest/gtest.h>

namespace grid_arithmetic_test {

using namespace tw::grid;

TEST(GridArithmetic, BandsShadeEveryOtherBandOfRows)
{
    const struct {
        unsigned rowsPerBand;
        std::vector<int> shaded; // of rows 1 to 9
    } cases[] = {
        { 0, {} },
        { 1, { 2, 4, 6, 8 } },
        { 2, { 3, 4, 7, 8 } },
        { 3, { 4, 5, 6 } },
    };
    for (const auto& c : cases) {
        std::vector<int> shaded;
        // Row 0 is included to show that the header stays unshaded. Bands count from row 1 and the
        // first is plain: with 3 rows a band, 1 to 3 are plain, 4 to 6 shaded and 7 to 9 plain
        // again.
        for (int row = 0; row <= 9; ++row)
            if (IsShadedRow(row, c.rowsPerBand))
                shaded.push_back(row);
        EXPECT_EQ(shaded, c.shaded) << c.rowsPerBand;
    }
}

TEST(GridArithmetic, BandColourIsOneSeventhColourSixSeventhsWindow)
{
    // Each channel is mixed on its own and rounded down: (0 + 6 * 255) / 7 = 218, which is 0xDA.
    EXPECT_EQ(BandColour(0x000000, 0xFFFFFF), 0xDADADAU);
    EXPECT_EQ(BandColour(0xF0C0C0, 0xFFFFFF),
        std::uint32_t((((0xF0 + 6 * 255) / 7) << 16) | (((0xC0 + 6 * 255) / 7) << 8) | ((0xC0 + 6 * 255) / 7)));
}

TEST(GridArithmetic, PackedCellCutsTheColumnTo16Bits)
{
    EXPECT_EQ(PackRowColumn(3, 2), (3 << 16) | 2);
    EXPECT_EQ(PackRowColumn(1, 0x12345), (1 << 16) | 0x2345);
}

TEST(GridArithmetic, BestFitSpreadsTheSpareWidthAndGivesTheRestToTheLastColumn)
{
    // The first width is never stretched. Here 1001 - 700 leaves 301 for three columns: 100 each,
    // and the odd pixel goes to the last. With no spare width, or no second column, the widths
    // stay as they are.
    const struct {
        QList<int> widths;
        int available;
        QList<int> expected;
    } cases[] = {
        { { 100, 200, 200, 200 }, 1001, { 100, 300, 300, 301 } },
        { { 100, 300, 300, 300 }, 900, { 100, 300, 300, 300 } },
        { { 40 }, 500, { 40 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BestFitWidths(c.widths, c.available), c.expected);
}

TEST(GridArithmetic, TabWrapsFromTheLastCellToTheFirstAndBack)
{
    // Points are (column, row), while the counts that follow are rows, then columns. The predicate
    // accepts every cell, so no cell is skipped.
    const auto any = [](int, int) { return true; };
    EXPECT_EQ(NextTabCell(QPoint(1, 1), 3, 2, any), QPoint(2, 1));
    EXPECT_EQ(NextTabCell(QPoint(2, 1), 3, 2, any), QPoint(1, 2));
    EXPECT_EQ(NextTabCell(QPoint(2, 3), 3, 2, any), QPoint(1, 1));
    EXPECT_EQ(NextTabCell(QPoint(0, 0), 3, 2, any), QPoint(2, 1)) << "no current cell starts at (1, 1)";
    EXPECT_EQ(PreviousTabCell(QPoint(2, 2), 3, 2, any), QPoint(1, 2));
    EXPECT_EQ(PreviousTabCell(QPoint(1, 2), 3, 2, any), QPoint(2, 1));
    EXPECT_EQ(PreviousTabCell(QPoint(1, 1), 3, 2, any), QPoint(2, 3));
}

TEST(GridArithmetic, StandardAppearanceAndClamping)
{
    tw::LOGFONT font;
    font.SetFaceName(QStringLiteral("Arial"));
    const GridAppearance standard = GridAppearance::Standard(font);
    EXPECT_TRUE(standard.bands);
    EXPECT_EQ(standard.rowsPerBand, 1U);
    EXPECT_EQ(standard.background, BandColour(SysColorRef(15), SysColorRef(5)));
    EXPECT_EQ(standard.font, font);

    GridAppearance wild;
    wild.extraHeight = 40;
    wild.rowsPerBand = 0;
    // Clamped() leaves the object itself alone; it limits the extra height to 0 to 9 and the rows
    // per band to 1 to 6.
    EXPECT_EQ(wild.Clamped().extraHeight, 9);
    EXPECT_EQ(wild.Clamped().rowsPerBand, 1U);
    wild.rowsPerBand = 12;
    wild.extraHeight = -3;
    EXPECT_EQ(wild.Clamped().rowsPerBand, 6U);
    EXPECT_EQ(wild.Clamped().extraHeight, 0);
}

TEST(GridArithmetic, SerialsStartAtTwo)
{
    GridSerials serials;
    EXPECT_EQ(serials.Next(), 2);
    EXPECT_EQ(serials.Next(), 3);
}

} // namespace grid_arithmetic_test
