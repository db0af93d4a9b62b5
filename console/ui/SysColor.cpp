/*
 * Converts between the platform's colour record and QColor, channel by channel; a colour made from
 * an index is opaque, QColor's default.
 */
#include "console/ui/SysColor.h"

namespace tw::ui {

QColor SysColor(int index)
{
    const tw::syscolors::Rgb rgb = tw::syscolors::sysColor(index);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

tw::syscolors::Rgb ToRgb(const QColor& colour)
{
    return { static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
        static_cast<std::uint8_t>(colour.blue()) };
}

} // namespace tw::ui
