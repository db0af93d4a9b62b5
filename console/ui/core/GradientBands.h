#pragma once
// The arithmetic of the gradient progress bar: the done fraction, the
// percentage text and the colour bands of the done part. Pure.

#include "platform/syscolors/SysColors.h"

#include <QList>
#include <QString>

namespace tw::ui {

// (position - lower) / (upper - lower) with the position limited to the
// range; 0 for an empty range (upper at or below lower).
double ProgressFraction(int position, int lower, int upper);

// "%.0f%%" of the position's share of the range, the position not limited,
// so a bar stepped past its upper bound reads above 100 %; "0%" for an
// empty range.
QString ProgressPercentText(int position, int lower, int upper);

struct GradientBand {
    int left = 0;
    int right = 0; // exclusive
    tw::syscolors::Rgb colour;
};

struct GradientLayout {
    QList<GradientBand> bands; // those of width above 0, left to right
    int doneEdge = 0; // where the done part ends
    int backgroundLeft = 0; // where the part not done begins
};

// The done part is trunc(fraction x width) pixels wide, split into as many
// bands as the largest channel difference of the two colours (at least 1,
// at most maxBands); band i has the start colour plus i / n of the
// difference, each channel truncated.
GradientLayout LayoutGradient(
    double fraction, int width, tw::syscolors::Rgb start, tw::syscolors::Rgb end, int maxBands);

} // namespace tw::ui
