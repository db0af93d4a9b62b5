/*
 * Builds the standard look from the system's colours and keeps the numeric settings of an
 * appearance within their limits.
 */
#include "console/ui/grid/core/GridAppearance.h"

#include "console/ui/grid/core/GridArithmetic.h"

#include "platform/syscolors/SysColors.h"

#include <algorithm>

namespace tw::grid {

std::uint32_t SysColorRef(int index)
{
    const syscolors::Rgb rgb = syscolors::sysColor(index);
    // Red goes into the low byte: red 1, green 2, blue 3 give 0x030201.
    return std::uint32_t(rgb.red) | (std::uint32_t(rgb.green) << 8) | (std::uint32_t(rgb.blue) << 16);
}

GridAppearance GridAppearance::Standard(const LOGFONT& font)
{
    GridAppearance standard;
    standard.custom = true;
    standard.bands = true;
    standard.gridLines = true;
    standard.fillBackground = true;
    // One part button face to six parts window gives a band only slightly different from the
    // window.
    standard.background = BandColour(SysColorRef(syscolors::BtnFace), SysColorRef(syscolors::Window));
    standard.gridLineColour = SysColorRef(syscolors::BtnFace);
    standard.textColour = SysColorRef(syscolors::WindowText);
    standard.extraHeight = 0;
    standard.rowsPerBand = 1;
    standard.font = font;
    return standard;
}

GridAppearance GridAppearance::Clamped() const
{
    // Works on a copy and leaves this object unchanged: extra height 12 becomes 9, 0 rows per band
    // becomes 1.
    GridAppearance clamped = *this;
    clamped.extraHeight = std::clamp(extraHeight, 0, kMaxExtraHeight);
    clamped.rowsPerBand = std::clamp(rowsPerBand, 1U, kMaxRowsPerBand);
    return clamped;
}

} // namespace tw::grid
