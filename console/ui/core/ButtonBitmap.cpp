/*
 * Recolours a palette bitmap by rewriting its colour table and leaving the pixel indexes alone.
 * Loading parses the file, checks that a complete table exists and only then maps it, so a failure
 * returns before the mapping.
 */
#include "console/ui/core/ButtonBitmap.h"

namespace tw::ui {

using tw::syscolors::Rgb;

void MapButtonColours(QList<Rgb>& colours, std::optional<Rgb> mapped)
{
    static constexpr struct {
        Rgb from;
        int to;
    } kStandard[] = {
        { { 0, 0, 0 }, tw::syscolors::BtnText },
        { { 128, 128, 128 }, tw::syscolors::BtnShadow },
        { { 192, 192, 192 }, tw::syscolors::BtnFace },
        { { 255, 255, 255 }, tw::syscolors::BtnHighlight },
    };
    for (Rgb& colour : colours) {
        if (mapped.has_value()) {
            if (colour == *mapped)
                colour = tw::syscolors::sysColor(tw::syscolors::BtnFace);
            continue;
        }
        for (const auto& entry : kStandard) {
            if (colour == entry.from) {
                colour = tw::syscolors::sysColor(entry.to);
                // Stops at the first match, since the new colour could equal a later entry: a
                // button text of grey 128 would otherwise turn into the shadow colour.
                break;
            }
        }
    }
}

tw::Result<DibImage> LoadButtonBitmap(QByteArrayView file, std::optional<Rgb> mapped)
{
    tw::Result<DibImage> image = DibImage::Parse(file);
    if (!image.isOk())
        return image;
    if (image->bitsPerPixel > 8)
        return tw::Status::error("button bitmaps have at most 8 bits per pixel");
    // The table needs an entry for each possible index: 16 at 4 bits, 256 at 8.
    if (image->colours.size() < (qsizetype { 1 } << image->bitsPerPixel))
        return tw::Status::error("button bitmap colour table is short");
    MapButtonColours(image->colours, mapped);
    return image;
}

} // namespace tw::ui
