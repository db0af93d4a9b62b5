#pragma once
// The colours of one data cell of a display grid, chosen from the plain facts
// the view reads from its format and appearance: alternating bars, the
// Events display's age colours, the entry's row colours, the cell's own
// colours and the selection. A pure function, so the grid asks it once per
// painted cell. Colours are Windows RGB values, -1 none.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

namespace tw::display {

// The alternating bars of the grid appearance.
struct DspBarAppearance {
    bool bars = false;
    int rowsPerBar = 0; // 0: always the window colour
    std::int32_t windowColour = -1;
    std::int32_t barTint = -1;
    std::int32_t barTextColour = -1;
};

// One age range of the Events display's colour coding: an entry no older
// than `maxAge` seconds takes these colours. Ranges come in ascending order.
struct DspAgeColour {
    std::uint32_t maxAge = 0;
    std::int32_t back = -1;
    std::int32_t text = -1;
};

// What the view knows of the cell (displayed row `row`, 0-based).
struct DspCellFacts {
    int row = 0;
    int cellIndex = 0; // the column's cell index; 2 is the Events Type column
    int control = 0; // the column's cell control
    bool hasEntry = false;
    bool eventsDisplay = false;
    bool colourCoding = false; // Events only
    std::uint32_t age = 0; // Events only: the entry's age in seconds
    std::int32_t rowBack = -1;
    std::int32_t rowText = -1;
    std::int32_t cellBack = -1;
    std::int32_t cellText = -1;
    bool selected = false;
};

struct DspCellColours {
    bool set = false; // false: the grid's own colours
    std::int32_t back = -1;
    std::int32_t text = -1;

    friend bool operator==(const DspCellColours&, const DspCellColours&) = default;
};

// The selection's colours win over everything; otherwise bars, then the
// Events age colours (which drop the bars when no range matches or coding is
// off), then for other displays the row colours and over them the cell's own.
// Bar and line-plotter columns keep the bars only.
DspCellColours ChooseCellColours(const DspCellFacts& facts, const DspBarAppearance& appearance,
    std::span<const DspAgeColour> ageRanges, std::int32_t highlight, std::int32_t highlightText);

// The tooltip of a line-plotter cell: the column title, " = ", the cell text.
QString LinePlotterTooltip(const QString& title, QStringView text);

} // namespace tw::display
