/*
 * Picks a cell's colours by letting later rules overwrite earlier ones in a single result: bars
 * first, then age or row and cell colours, and the selection last. The order of the steps is
 * therefore the order of precedence.
 */
#include "console/display/DspCellColours.h"

#include "console/display/DspColumn.h"

namespace tw::display {

namespace dsp_cell_colours {

// The Events type column shows bars whatever the entry's age.
constexpr int kEventsTypeCell = 2;

} // namespace dsp_cell_colours

DspCellColours ChooseCellColours(const DspCellFacts& facts, const DspBarAppearance& appearance,
    std::span<const DspAgeColour> ageRanges, std::int32_t highlight, std::int32_t highlightText)
{
    DspCellColours chosen;
    if (appearance.bars) {
        // With rowsPerBar 3, rows 0 to 2 take the window colour, 3 to 5 the tint and 6 to 8 the
        // window colour again. The test for more than 0 also guards the division.
        const bool tinted = appearance.rowsPerBar > 0 && (facts.row / appearance.rowsPerBar) % 2 == 1;
        chosen = { true, tinted ? appearance.barTint : appearance.windowColour, appearance.barTextColour };
    }
    if (facts.eventsDisplay) {
        if (facts.cellIndex != dsp_cell_colours::kEventsTypeCell && facts.hasEntry) {
            chosen = {};
            if (facts.colourCoding) {
                for (const DspAgeColour& range : ageRanges) {
                    // The first match wins, which needs ascending ranges. With limits 60 and 300,
                    // age 60 takes the first, 61 the second, and 301 stays without colours.
                    if (range.maxAge >= facts.age) {
                        chosen = { true, range.back, range.text };
                        break;
                    }
                }
            }
        }
    } else if (facts.hasEntry && facts.control != kCellControlLinePlotter && facts.control != kCellControlBar) {
        // Colours are replaced as a pair: if only the background is set, the text becomes -1 and
        // does not keep the bar's text colour.
        if (facts.rowBack != -1 || facts.rowText != -1)
            chosen = { true, facts.rowBack, facts.rowText };
        if (facts.cellBack != -1 || facts.cellText != -1)
            chosen = { true, facts.cellBack, facts.cellText };
    }
    if (facts.selected)
        return { true, highlight, highlightText };
    return chosen;
}

QString LinePlotterTooltip(const QString& title, QStringView text)
{
    return title + QStringLiteral(" = ") + text.toString();
}

} // namespace tw::display
