/*
 * Turns a position within a range into a fraction or a percentage text, and a fraction of a bar's
 * width into adjoining colour bands with whole-pixel edges.
 */
#include "console/ui/core/GradientBands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tw::ui {

double ProgressFraction(int position, int lower, int upper)
{
    if (upper <= lower)
        return 0.0;
    const int limited = std::clamp(position, lower, upper);
    // Converting before subtracting keeps a range wider than an int from overflowing.
    return (static_cast<double>(limited) - lower) / (static_cast<double>(upper) - lower);
}

QString ProgressPercentText(int position, int lower, int upper)
{
    if (upper <= lower)
        return QStringLiteral("0%");
    const double percent = (static_cast<double>(position) - lower) * 100.0 / (static_cast<double>(upper) - lower);
    return QString::asprintf("%.0f%%", percent);
}

GradientLayout LayoutGradient(
    double fraction, int width, tw::syscolors::Rgb start, tw::syscolors::Rgb end, int maxBands)
{
    GradientLayout layout;
    const int done = static_cast<int>(fraction * width);
    const int dR = end.red - start.red;
    const int dG = end.green - start.green;
    const int dB = end.blue - start.blue;
    // The inner max keeps the upper limit at 1 or more, as std::clamp needs. Equal colours give
    // one band.
    const int bands = std::clamp(std::max({ std::abs(dR), std::abs(dG), std::abs(dB) }), 1, std::max(1, maxBands));
    const double bandWidth = static_cast<double>(done) / bands;
    const auto channel = [bands](int from, int difference, int i) {
        // The end colour is not reached: 0 to 100 in 4 bands gives 0, 25, 50, 75.
        return static_cast<std::uint8_t>(from + i * static_cast<double>(difference) / bands);
    };
    for (int i = 0; i < bands; ++i) {
        // Neighbours compute their shared edge alike, so no gap opens: 10 pixels in 4 bands have
        // edges 0, 2, 5, 7, 10. With more bands than pixels some are empty and skipped.
        const int left = static_cast<int>(i * bandWidth);
        const int right = std::min(done, static_cast<int>((i + 1) * bandWidth));
        if (right > left) {
            layout.bands.append({ left, right,
                { channel(start.red, dR, i), channel(start.green, dG, i), channel(start.blue, dB, i) } });
        }
        layout.doneEdge = right;
        if (right >= done)
            break;
    }
    layout.backgroundLeft = static_cast<int>(bands * bandWidth);
    return layout;
}

} // namespace tw::ui
