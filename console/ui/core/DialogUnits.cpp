#include "console/ui/core/DialogUnits.h"

#include <cstdlib>

namespace tw::ui {
namespace {

// value * numerator / denominator, rounded to the nearest integer with
// halves away from zero, as the template conversion rounds.
int scale(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long rounded = (std::llabs(product) * 2 + denominator) / (2LL * denominator);
    return static_cast<int>(product < 0 ? -rounded : rounded);
}

} // namespace

int DialogUnits::x(int units)
{
    return scale(units, kAverageCharWidth, 4);
}

int DialogUnits::y(int units)
{
    return scale(units, kCharHeight, 8);
}

QSize DialogUnits::size(QSize units)
{
    return { x(units.width()), y(units.height()) };
}

QRect DialogUnits::rect(const QRect& units)
{
    const int left = x(units.x());
    const int top = y(units.y());
    return { left, top, x(units.x() + units.width()) - left, y(units.y() + units.height()) - top };
}

} // namespace tw::ui
