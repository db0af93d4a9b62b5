#pragma once
// A palette bitmap (1, 4 or 8 bits per pixel) as an 8-bit indexed image with
// the bitmap's colour table; an index past the table shows the table's first
// colour. The bitmap must have at most 8 bits per pixel.

#include "console/ui/core/DibImage.h"

#include <QImage>

namespace tw::ui {

QImage PaletteImage(const DibImage& dib);

} // namespace tw::ui
