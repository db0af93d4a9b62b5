#include "console/ui/grid/GridFonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tw::grid {
namespace {

// Widened first: the magnitude of INT_MIN has no int of its own.
int PixelsOfHeight(std::int32_t height)
{
    return int(std::clamp<std::int64_t>(std::abs(std::int64_t(height)), 1, kMaxFontPixels));
}

// A font set in points, at the 96 dots per inch a stored height stands for.
int PixelsOfPoints(qreal points)
{
    return int(std::lround(std::clamp(points * 96.0 / 72.0, 1.0, double(kMaxFontPixels))));
}

} // namespace

QFont FontFromLogFont(const LOGFONT& font)
{
    QFont result(font.lfFaceName);
    if (font.lfHeight != 0)
        result.setPixelSize(PixelsOfHeight(font.lfHeight));
    if (font.lfWeight > 0)
        result.setWeight(QFont::Weight(std::clamp(int(font.lfWeight), 100, 900)));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);
    return result;
}

LOGFONT LogFontFromFont(const QFont& font)
{
    LOGFONT result;
    result.lfHeight = -(font.pixelSize() > 0 ? PixelsOfHeight(font.pixelSize()) : PixelsOfPoints(font.pointSizeF()));
    result.lfWeight = font.weight();
    result.lfItalic = font.italic() ? 1 : 0;
    result.lfUnderline = font.underline() ? 1 : 0;
    result.lfStrikeOut = font.strikeOut() ? 1 : 0;
    result.SetFaceName(font.family());
    return result;
}

} // namespace tw::grid
