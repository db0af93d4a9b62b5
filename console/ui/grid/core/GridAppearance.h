#pragma once
// The values of a grid's appearance, as the "Appearance" dialog edits them
// and the grid applies them. Colours are 0x00BBGGRR numbers. Pure.

#include "console/core/LOGFONT.h"

#include <cstdint>

namespace tw::grid {

struct GridAppearance {
    static constexpr int kMaxExtraHeight = 9;
    static constexpr unsigned kMaxRowsPerBand = 6;

    bool custom = false;
    bool bands = true;
    bool gridLines = true;
    bool fillBackground = true;
    std::uint32_t background = 0;
    std::uint32_t gridLineColour = 0;
    std::uint32_t textColour = 0;
    int extraHeight = 0;
    unsigned rowsPerBand = 1;
    LOGFONT font;

    // The standard look the grid takes while custom is off: bands of one
    // row, grid lines, filled background, the band colour of the button face
    // over the window, button-face grid lines, window text, no extra height.
    static GridAppearance Standard(const LOGFONT& font);
    // Extra height 0 to 9 and rows per band 1 to 6.
    GridAppearance Clamped() const;

    bool operator==(const GridAppearance&) const = default;
};

// A classic system colour as a 0x00BBGGRR number.
std::uint32_t SysColorRef(int index);

} // namespace tw::grid
