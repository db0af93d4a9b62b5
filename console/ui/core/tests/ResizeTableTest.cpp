/*
 * Checks how dialog and page controls are resized and moved when their window changes size. A
 * table takes entries of control id, width, height, x and y modes, then Capture records each
 * control's starting rectangle through a callback. Delta gives the change in window size, and
 * Place applies the share picked by each mode to the captured rectangle. Entries therefore have to
 * be set before Capture, and Capture has to run before Place.
 */
#include "console/ui/core/ResizeTable.h"

#include <gtest/gtest.h>

using namespace tw::ui;

TEST(ResizeTable, DeltaIsOneAtTheReferenceSize)
{
    // The change is current minus reference plus one, so an unchanged window yields 1 rather than
    // 0.
    EXPECT_EQ(ResizeTable::Delta({ 300, 200 }, { 300, 200 }, 0), QSize(1, 1));
    // 101 wider than the reference: the change is 102.
    EXPECT_EQ(ResizeTable::Delta({ 401, 200 }, { 300, 200 }, 0).width(), 102);
    // 3 narrower: -2.
    EXPECT_EQ(ResizeTable::Delta({ 297, 200 }, { 300, 200 }, 0).width(), -2);
    // A toolbar offset of 30 (top non-client -30) takes 30 from the height change.
    EXPECT_EQ(ResizeTable::Delta({ 300, 230 }, { 300, 200 }, -30).height(), 1);
}

TEST(ResizeTable, SharesTruncateTowardZero)
{
    // Mode 1 takes half, mode 2 the whole change, and the others listed take nothing. Half of -3
    // is -1, not -2.
    struct Case {
        int delta;
        int mode;
        int share;
    };
    const Case cases[]
        = { { 102, 1, 51 }, { 102, 2, 102 }, { 102, 0, 0 }, { -2, 1, -1 }, { -3, 1, -1 }, { -3, 2, -3 }, { 7, 5, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(ResizeTable::Share(c.delta, c.mode), c.share) << c.delta << " " << c.mode;
}

TEST(ResizeTable, PlacesBySizeAndMoveModes)
{
    const ResizeEntry entries[] = {
        { 10, 2, 1, 0, 0 }, // grows: whole width, half height
        { 11, 0, 0, 2, 1 }, // moves: whole x, half y
        { 12, 0, 0, 0, 0 }, // stays
    };
    ResizeTable table;
    table.SetEntries(entries, 3);
    // Each control starts at (id, 2 * id) with size 50 x 20, so control 11 sits at (11, 22).
    table.Capture([](int id) { return std::make_optional(std::make_pair(QRect(id, 2 * id, 50, 20), QSize(2, 2))); });
    const QSize delta(102, -3);
    const ResizePlacement grow = ResizeTable::Place(table.items()[0], delta, 0);
    // Width gains all of 102, while height gains half of -3, cut to -1. A part with both modes at
    // 0 is left unset, so the caller can tell "keep" from a new value.
    EXPECT_EQ(grow.size, QSize(152, 19));
    EXPECT_FALSE(grow.position);
    const ResizePlacement move = ResizeTable::Place(table.items()[1], delta, 0);
    EXPECT_FALSE(move.size);
    EXPECT_EQ(move.position, QPoint(11 + 102, 22 - 1));
    const ResizePlacement stay = ResizeTable::Place(table.items()[2], delta, 0);
    EXPECT_FALSE(stay.size);
    EXPECT_FALSE(stay.position);
    // With a toolbar offset of 30 every moved control sits 30 lower.
    EXPECT_EQ(ResizeTable::Place(table.items()[1], delta, -30).position, QPoint(113, 22 - 1 + 30));
}

TEST(ResizeTable, FlagsBecomeWholeChanges)
{
    // Here the four numbers are flags: nonzero, even 7 or -1, becomes mode 2, and zero stays 0.
    const ResizeEntry entries[] = { { 5, 1, 0, 7, -1 } };
    ResizeTable table;
    table.SetEntriesFlags(entries, 1);
    const ResizeEntry& e = table.items()[0].entry;
    EXPECT_EQ(e.widthMode, 2);
    EXPECT_EQ(e.heightMode, 0);
    EXPECT_EQ(e.xMoveMode, 2);
    EXPECT_EQ(e.yMoveMode, 2);
    EXPECT_TRUE(table.contains(5));
    EXPECT_FALSE(table.contains(6));
}

TEST(ResizeTable, ControlsNotFoundKeepTheirRectangles)
{
    const ResizeEntry entries[] = { { 1, 2, 2, 0, 0 }, { 2, 2, 2, 0, 0 } };
    ResizeTable table;
    table.SetEntries(entries, 2);
    // The return type is spelled out because the two returns have different types and could not be
    // deduced.
    table.Capture([](int id) -> std::optional<std::pair<QRect, QSize>> {
        if (id == 1)
            return std::make_pair(QRect(0, 0, 10, 10), QSize());
        return std::nullopt;
    });
    EXPECT_EQ(table.items()[0].rect, QRect(0, 0, 10, 10));
    // A control that is not found keeps its entry in the table, with a null rectangle, so the
    // indices of the others do not shift.
    EXPECT_TRUE(table.items()[1].rect.isNull());
}

TEST(ResizeTable, PagesShareThirdsBySizeAndMoveModes)
{
    struct Case {
        int delta;
        int mode;
        int size;
        int move;
    };
    // Sizes take thirds at 4 and 5, moves at 6 and 7; each kind ignores the
    // other's numbers. Two thirds multiply first; all truncate toward zero.
    const Case cases[] = {
        { 100, 4, 33, 0 },
        { 100, 5, 66, 0 },
        { 100, 6, 0, 33 },
        { 100, 7, 0, 66 },
        { 100, 1, 50, 50 },
        { 100, 2, 100, 100 },
        { -100, 4, -33, 0 },
        { -100, 7, 0, -66 },
        { 2, 5, 1, 0 },
    };
    // In the last case 2 * 2 / 3 gives 1, while dividing first would give 0. Halves and whole
    // changes work for both kinds.
    for (const Case& c : cases) {
        EXPECT_EQ(ResizeTable::SizeShare(c.delta, c.mode, ResizeTable::Fractions::Thirds), c.size)
            << c.delta << " " << c.mode;
        EXPECT_EQ(ResizeTable::MoveShare(c.delta, c.mode, ResizeTable::Fractions::Thirds), c.move)
            << c.delta << " " << c.mode;
    }
    // A dialog's table knows no thirds.
    EXPECT_EQ(ResizeTable::SizeShare(100, 4, ResizeTable::Fractions::Halves), 0);
    EXPECT_EQ(ResizeTable::MoveShare(100, 7, ResizeTable::Fractions::Halves), 0);
}

TEST(ResizeTable, PlacesPageControlsByThirds)
{
    // Width takes a third of 100 and height two thirds of 30; x moves by two thirds of 100 and y
    // by a third of 30.
    const ResizeEntry entries[] = { { 1, 4, 5, 7, 6 } };
    ResizeTable table;
    table.SetEntries(entries, 1);
    table.Capture([](int) { return std::make_optional(std::make_pair(QRect(10, 20, 50, 30), QSize())); });
    const ResizePlacement placement
        = ResizeTable::Place(table.items()[0], QSize(100, 30), 0, ResizeTable::Fractions::Thirds);
    EXPECT_EQ(placement.size, QSize(50 + 33, 30 + 20));
    EXPECT_EQ(placement.position, QPoint(10 + 66, 20 + 10));
}
