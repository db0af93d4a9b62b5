/*
 * Scales integers with rounding and uses that to turn points into pixel heights, at 72 points to
 * the inch.
 */
#include "console/ui/core/PointSizeFont.h"

#include <cstdint>
#include <limits>

namespace tw::ui {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    // Division truncates toward zero, so half is added to the magnitude: -7 / 2 becomes -((7 + 1)
    // / 2) = -4.
    const std::int64_t half = divisor / 2;
    const std::int64_t result = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}

int PointSizeHeight(int points, int dotsPerInch)
{
    return -MulDiv(points, dotsPerInch, 72);
}

} // namespace tw::ui
