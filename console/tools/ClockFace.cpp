/*
 * Splits a time into digit values for a clock display and recolours digit bitmap pixels; both
 * functions depend on their arguments alone.
 */
#include "console/tools/ClockFace.h"

namespace tw::tools {

std::array<int, kClockPositions> ClockPositions(const QTime& time)
{
    const int hour = time.hour();
    const int minute = time.minute();
    const int second = time.second();
    // kColon is 10, beyond any digit, so 09:05:30 gives 0, 9, 10, 0, 5, 10, 3, 0.
    return { hour / 10, hour % 10, kColon, minute / 10, minute % 10, kColon, second / 10, second % 10 };
}

std::uint32_t LcdColour(std::uint32_t pixel)
{
    switch (pixel & 0xFFFFFF) {
    case 0x000000:
        return kLcdBackground;
    case 0x800000:
        return 0xFF9EA46C; // RGB(158, 164, 108)
    case 0xFF0000:
        return 0xFF000000;
    default:
        return pixel | 0xFF000000;
    }
}

} // namespace tw::tools
