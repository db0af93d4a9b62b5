#pragma once
// A stored LOGFONT as a Qt font and back: the height in pixels (negative
// heights are character heights, positive ones cell heights; both taken as
// the pixel size), the weight on the same 100-900 scale, italic, underline
// and strike-out. UI thread only.
//
// A height of 0 leaves the font at its default size. Any other height, from
// a font or to one, is held to 1 to kMaxFontPixels pixels, so that a
// damaged or hand-edited definition (a height of INT_MIN or one far past any
// screen) gives a font the grid can measure, and a row's measured height
// stays within the byte a display cell keeps it in.

#include "console/core/LOGFONT.h"

#include <QFont>

namespace tw::grid {

inline constexpr int kMaxFontPixels = 144;

QFont FontFromLogFont(const LOGFONT& font);
LOGFONT LogFontFromFont(const QFont& font);

} // namespace tw::grid
