// The display grid's presentation rules: cell colours, zoom steps and the
// scheduled start.

#include "console/display/DisplayZoom.h"
#include "console/display/DspCellColours.h"
#include "console/display/DspColumn.h"
#include "console/display/ScheduledStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::display {
namespace dsp_presentation_test {

constexpr std::int32_t kWindow = 0xFFFFFF;
constexpr std::int32_t kTint = 0xEEEEEE;
constexpr std::int32_t kBarText = 0x111111;
constexpr std::int32_t kHighlight = 0x800000;
// One less than kWindow, so a mix-up between the two still fails the comparison.
constexpr std::int32_t kHighlightText = 0xFFFFFE;

// One row of the colour table. The name is printed on failure, and a default-constructed expected
// value means that no colours are chosen.
struct ColourCase {
    const char* name;
    DspCellFacts facts;
    bool bars;
    DspCellColours expected;
};

// A base cell that triggers no special rule: unselected, a text control, with an entry. Its index
// 5 keeps it clear of column 2, which the events display treats differently. Rows count from 0.
DspCellFacts Plain(int row)
{
    DspCellFacts facts;
    facts.row = row;
    facts.cellIndex = 5;
    facts.control = kCellControlText;
    facts.hasEntry = true;
    return facts;
}

// Works on its own copy, so table rows cannot affect each other. The callable has to take the
// facts by reference; with a by-value parameter its changes would be lost without an error.
DspCellFacts With(DspCellFacts facts, auto change)
{
    change(facts);
    return facts;
}

// The table fixes the precedence. Selection beats everything; an events display then uses its age
// colours; other displays use cell colours, then row colours, then bars. Bar and line plotter
// controls, and rows without an entry, ignore the cell and row colours and keep the bars.
TEST(DspPresentationTest, CellColoursByTable)
{
    // Each range has an inclusive upper bound, a background and a text colour. Age 60 still takes
    // the first range, 100 the second, and 7200 lies past both.
    const std::vector<DspAgeColour> ages { { 60, 0x0000FF, 0x000001 }, { 3600, 0x00FF00, 0x000002 } };
    const DspCellColours none;
    const DspCellColours window { true, kWindow, kBarText };
    const DspCellColours tint { true, kTint, kBarText };
    const DspCellColours highlight { true, kHighlight, kHighlightText };
    // The text value -1 is handed through unchanged to the result.
    const auto rowColours = [](DspCellFacts& f) {
        f.rowBack = 0x123456;
        f.rowText = -1;
    };
    // Row and cell colours are both set so that the winner is visible. The cell's -1 background is
    // returned as it stands and is not replaced by the row's 0x123456.
    const auto cellColours = [](DspCellFacts& f) {
        f.rowBack = 0x123456;
        f.rowText = 0x654321;
        f.cellBack = -1;
        f.cellText = 0x0A0B0C;
    };
    const auto events = [](DspCellFacts& f) {
        f.eventsDisplay = true;
        f.colourCoding = true;
        f.age = 100;
    };
    // The bar is found from the zero-based row divided by the rows per bar: row 2 / 2 = 1 is odd
    // and gets the tint, row 4 / 2 = 2 is even and gets the window colour.
    const ColourCase cases[] = {
        // Bars every 2 rows: rows 1-2 window, 3-4 tint, 5-6 window.
        { "bar row 0", Plain(0), true, window },
        { "bar row 1", Plain(1), true, window },
        { "bar row 2", Plain(2), true, tint },
        { "bar row 3", Plain(3), true, tint },
        { "bar row 4", Plain(4), true, window },
        { "no bars, no colours", Plain(2), false, none },
        { "row colours over bars", With(Plain(2), rowColours), true, { true, 0x123456, -1 } },
        { "cell colours over row colours", With(Plain(0), cellColours), false, { true, -1, 0x0A0B0C } },
        { "bar column keeps bars",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    cellColours(f);
                    // The cell colours set above are still present, so getting the tint shows that
                    // the control type alone rules them out.
                    f.control = kCellControlBar;
                }),
            true, tint },
        { "line plotter keeps bars",
            With(Plain(0),
                [&](DspCellFacts& f) {
                    rowColours(f);
                    f.control = kCellControlLinePlotter;
                }),
            true, window },
        { "row without entry keeps bars",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    cellColours(f);
                    f.hasEntry = false;
                }),
            true, tint },
        { "highlight over cell colours",
            With(Plain(0),
                [&](DspCellFacts& f) {
                    cellColours(f);
                    f.selected = true;
                }),
            true, highlight },
        { "highlight without bars", With(Plain(3), [](DspCellFacts& f) { f.selected = true; }), false, highlight },
        { "events age in second range", With(Plain(2), events), true, { true, 0x00FF00, 0x000002 } },
        { "events age on a range bound",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    events(f);
                    // This has to follow events(), which sets the age to 100.
                    f.age = 60;
                }),
            true, { true, 0x0000FF, 0x000001 } },
        { "events older than every range",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    events(f);
                    // Past the last bound the result is no colour at all, although bars are on; an
                    // events cell does not fall back to them.
                    f.age = 7200;
                }),
            true, none },
        { "events coding off drops bars",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    events(f);
                    f.colourCoding = false;
                }),
            true, none },
        { "events type column keeps bars",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    events(f);
                    f.colourCoding = false;
                    // Column 2 keeps its bars even with colour coding off, where column 5 in the
                    // case before loses them.
                    f.cellIndex = 2;
                }),
            true, tint },
        { "events row without entry keeps bars",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    events(f);
                    f.hasEntry = false;
                }),
            true, tint },
        { "events ignore row colours",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    events(f);
                    f.colourCoding = false;
                    // Bars are off here, so any colour in the result could only come from the row
                    // or cell values, which an events display ignores.
                    cellColours(f);
                }),
            false, none },
        { "events highlight",
            With(Plain(2),
                [&](DspCellFacts& f) {
                    events(f);
                    f.selected = true;
                }),
            true, highlight },
    };
    for (const ColourCase& c : cases) {
        // Built for each case because only the bars switch varies; every case uses two rows per
        // bar.
        DspBarAppearance appearance { c.bars, 2, kWindow, kTint, kBarText };
        EXPECT_EQ(ChooseCellColours(c.facts, appearance, ages, kHighlight, kHighlightText), c.expected) << c.name;
    }
}

// Zero rows per bar cannot serve as a divisor, so every row gets the window colour. Rows 2 and 3
// matter most, since two rows per bar would tint them.
TEST(DspPresentationTest, NoRowsPerBarMeansWindowColour)
{
    const DspBarAppearance appearance { true, 0, kWindow, kTint, kBarText };
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(ChooseCellColours(Plain(row), appearance, {}, kHighlight, kHighlightText),
            (DspCellColours { true, kWindow, kBarText }));
    }
}

TEST(DspPresentationTest, LinePlotterTooltip)
{
    EXPECT_EQ(LinePlotterTooltip(QStringLiteral("CPU"), u"42"), QStringLiteral("CPU = 42"));
}

// Zooming moves along a fixed, uneven list of steps and stops at 60 and 400. A value that is not
// on the list, such as 110, stays put in both directions.
TEST(DspPresentationTest, ZoomStepsAndLimits)
{
    struct {
        int zoom, in, out;
    } const cases[] = {
        { 100, 120, 85 },
        { 60, 67, 60 },
        { 400, 400, 350 },
        { 67, 75, 60 },
        { 350, 400, 300 },
        { 110, 110, 110 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomInStep(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(ZoomOutStep(c.zoom), c.out) << c.zoom;
    }
    EXPECT_TRUE(IsZoomStep(145));
    EXPECT_FALSE(IsZoomStep(110));
}

// A past start moves by whole intervals to the first time that is not before now. With 125 elapsed
// and an interval of 60, three intervals are needed, so the result is now - 125 + 180 = now + 55.
TEST(DspPresentationTest, ScheduledStartMovesForwardInOneStep)
{
    // A fixed time keeps the expected values independent of the clock.
    const std::int64_t now = 1'800'000'000;
    struct {
        const char* name;
        // An expected 0 means no scheduled start. In the last case, adding the interval less one
        // before dividing rounds up: 630,720,007 elapsed needs 631 intervals of 999,999 and lands
        // at now + 279,362.
        std::int64_t start, interval, expected;
    } const cases[] = {
        { "past start, interval 60", now - 125, 60, now + 55 },
        { "past start on an interval", now - 120, 60, now },
        { "future start stays", now + 30, 60, now + 30 },
        { "interval 0 drops it", now - 125, 0, 0 },
        { "negative interval drops it", now + 10, -5, 0 },
        { "not set", 0, 60, 0 },
        { "years back", now - 20LL * 365 * 86400 - 7, 999'999,
            now - 20LL * 365 * 86400 - 7 + ((20LL * 365 * 86400 + 7 + 999'998) / 999'999) * 999'999 },
    };
    for (const auto& c : cases) {
        const std::int64_t moved = MoveScheduledStart(c.start, c.interval, now);
        EXPECT_EQ(moved, c.expected) << c.name;
        // Dropped starts and starts already in the future are not moved, so the bounds below apply
        // only to the others.
        if (moved != 0 && c.start < now) {
            EXPECT_GE(moved, now) << c.name;
            // One interval earlier would still be in the past, which shows that no interval was
            // skipped.
            EXPECT_LT(moved - c.interval, now) << c.name;
        }
    }
}

} // namespace dsp_presentation_test
} // namespace tw::display
