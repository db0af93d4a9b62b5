#pragma once
// Blending a 24-bit colour bitmap with an 8-bit alpha bitmap against a solid
// background colour, so that its images look transparent on that colour.
//
// Each channel v of a pixel becomes v x (a / 255) + c x (1 - a / 255) in
// single precision, truncated, where a is the pixel's byte in the alpha
// bitmap and c the background's channel: alpha 255 keeps the pixel, 0 gives
// the background. Pure and thread-safe.

#include "console/ui/core/DibImage.h"

#include "base/Result.h"
#include "platform/syscolors/SysColors.h"

namespace tw::ui {

// One channel blended.
quint8 BlendChannel(quint8 value, quint8 alpha, quint8 background);

// Blends colour in place. Refused unless colour has 24 and alpha 8 bits per
// pixel and both are of the same size; colour is then unchanged.
tw::Status BlendBitmap(DibImage& colour, const DibImage& alpha, tw::syscolors::Rgb background);

} // namespace tw::ui
