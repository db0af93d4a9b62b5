#pragma once
// The colours of a button bitmap mapped to the current button colours of
// the classic colour table (platform/syscolors), so that a bitmap drawn in
// the standard greys takes the button face it is shown on. Pure.

#include "console/ui/core/DibImage.h"

#include "base/Result.h"
#include "platform/syscolors/SysColors.h"

#include <optional>

namespace tw::ui {

// Maps the colour table in place. Without a mapped colour, every entry
// equal to black, grey 128, grey 192 or white becomes the button text,
// shadow, face or highlight colour; with one, every entry of that colour
// becomes the button face.
void MapButtonColours(QList<tw::syscolors::Rgb>& colours, std::optional<tw::syscolors::Rgb> mapped);

// The bitmap file parsed and its colour table mapped. Refused: bitmaps of
// more than 8 bits per pixel and colour tables shorter than the bits per
// pixel need, besides what DibImage refuses.
tw::Result<DibImage> LoadButtonBitmap(QByteArrayView file, std::optional<tw::syscolors::Rgb> mapped);

} // namespace tw::ui
