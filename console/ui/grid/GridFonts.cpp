#include "console/ui/grid/GridFonts.h"

#include <cstdlib>

namespace tw::grid {

QFont FontFromLogFont(const LOGFONT& font)
{
    QFont result(font.lfFaceName);
    if (font.lfHeight != 0)
        result.setPixelSize(std::abs(font.lfHeight));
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
    result.lfHeight = font.pixelSize() > 0 ? -font.pixelSize() : -int(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    result.lfWeight = font.weight();
    result.lfItalic = font.italic() ? 1 : 0;
    result.lfUnderline = font.underline() ? 1 : 0;
    result.lfStrikeOut = font.strikeOut() ? 1 : 0;
    result.SetFaceName(font.family());
    return result;
}

} // namespace tw::grid
