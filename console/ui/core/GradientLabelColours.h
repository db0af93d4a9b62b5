#pragma once
// The column colours of the gradient label button. Pure.

#include "platform/syscolors/SysColors.h"

#include <QList>

namespace tw::ui {

// One colour per pixel column, left to right: each channel runs in double
// precision from the start colour's and grows by (end - start) / width per
// column; a column takes the truncated running values. Empty for a width
// of 0 or less.
QList<tw::syscolors::Rgb> GradientLabelColumns(int width, tw::syscolors::Rgb start, tw::syscolors::Rgb end);

} // namespace tw::ui
