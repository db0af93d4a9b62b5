#pragma once
// A stored LOGFONT as a Qt font and back: the height in pixels (negative
// heights are character heights, positive ones cell heights; both taken as
// the pixel size), the weight on the same 100-900 scale, italic, underline
// and strike-out. UI thread only.

#include "console/core/LOGFONT.h"

#include <QFont>

namespace tw::grid {

QFont FontFromLogFont(const LOGFONT& font);
LOGFONT LogFontFromFont(const QFont& font);

} // namespace tw::grid
