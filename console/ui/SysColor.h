#pragma once
// The classic system colours as Qt colours, for drawing that must look the
// same everywhere (see platform/syscolors).

#include "platform/syscolors/SysColors.h"

#include <QColor>

namespace tw::ui {

QColor SysColor(int index);

// A Qt colour as the colour record of platform/syscolors (alpha dropped).
tw::syscolors::Rgb ToRgb(const QColor& colour);

} // namespace tw::ui
