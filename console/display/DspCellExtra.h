#pragma once
// CDspCellExtra: the rarely used attributes of one display cell, a block of
// the extra pool (CellPools.h). A cell without one reads the defaults below.
// With 64-bit pointers the record takes 32 bytes, and the extra pool's blocks
// are that size.

#include <QList>

#include <cstdint>

namespace tw::display {

using CHistoryRing = QList<std::uint32_t>;

struct CDspCellExtra {
    std::int32_t backColour = -1; // the cell's own background, -1 none
    std::int32_t textColour = -1; // the cell's own text colour, -1 none
    std::uint64_t date = 0; // file time parsed for sorting by date, 0 none
    std::uint8_t image = 0; // 1: the text is an image reference ("#BMP(")
    std::uint8_t textHeight = 255; // pixels as last measured, 255 not measured
    // The value-history ring of the cell's line-plotter column; the format's
    // history map owns it.
    CHistoryRing* history = nullptr;
};
static_assert(sizeof(CDspCellExtra) == 32);

} // namespace tw::display
