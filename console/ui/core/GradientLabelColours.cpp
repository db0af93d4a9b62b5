/*
 * Blends two colours across pixel columns, keeping the running channels as doubles so that
 * fractions of a step add up.
 */
#include "console/ui/core/GradientLabelColours.h"

namespace tw::ui {

QList<tw::syscolors::Rgb> GradientLabelColumns(int width, tw::syscolors::Rgb start, tw::syscolors::Rgb end)
{
    QList<tw::syscolors::Rgb> columns;
    // Returning here also keeps the steps from dividing by zero.
    if (width <= 0)
        return columns;
    columns.reserve(width);
    double red = start.red;
    double green = start.green;
    double blue = start.blue;
    // From 0 to 10 over 4 columns the step is 2.5, giving 0, 2, 5, 7.
    const double redStep = (double(end.red) - double(start.red)) / width;
    const double greenStep = (double(end.green) - double(start.green)) / width;
    const double blueStep = (double(end.blue) - double(start.blue)) / width;
    for (int x = 0; x < width; ++x) {
        columns.append(
            { static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue) });
        red += redStep;
        green += greenStep;
        blue += blueStep;
    }
    return columns;
}

} // namespace tw::ui
