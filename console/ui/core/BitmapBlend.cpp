/*
 * Mixes a colour bitmap into a solid background, weighting each pixel by the byte at the same
 * place in the alpha bitmap. Both checks come before the first write, so a refusal leaves the
 * colours untouched, and equal sizes keep the alpha reads in step.
 */
#include "console/ui/core/BitmapBlend.h"

namespace tw::ui {

quint8 BlendChannel(quint8 value, quint8 alpha, quint8 background)
{
    const float a = static_cast<float>(alpha) / 255.0f;
    // Value 200 with alpha 128 on background 100 gives about 150.2, stored as 150.
    return static_cast<quint8>(static_cast<float>(value) * a + static_cast<float>(background) * (1.0f - a));
}

tw::Status BlendBitmap(DibImage& colour, const DibImage& alpha, tw::syscolors::Rgb background)
{
    if (colour.bitsPerPixel != 24 || alpha.bitsPerPixel != 8)
        return tw::Status::error("the colour bitmap needs 24 and the alpha bitmap 8 bits per pixel");
    if (colour.width != alpha.width || colour.height != alpha.height)
        return tw::Status::error("the colour and alpha bitmaps differ in size");
    for (int y = 0; y < colour.height; ++y) {
        // Fetched anew for each row, so the loop does not depend on rows being adjacent in memory.
        uchar* pixel = colour.scanLine(y);
        const uchar* a = alpha.scanLine(y);
        for (int x = 0; x < colour.width; ++x, pixel += 3) {
            // Pixels are stored blue, green, red.
            pixel[0] = BlendChannel(pixel[0], a[x], background.blue);
            pixel[1] = BlendChannel(pixel[1], a[x], background.green);
            pixel[2] = BlendChannel(pixel[2], a[x], background.red);
        }
    }
    return tw::Status::ok();
}

} // namespace tw::ui
