/*
 * Unpacks a bitmap's packed palette indexes into one byte per pixel, keeping its colours as the
 * image's colour table.
 */
#include "console/ui/PaletteImage.h"

namespace tw::ui {

QImage PaletteImage(const DibImage& dib)
{
    QImage image(dib.width, dib.height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const tw::syscolors::Rgb& colour : dib.colours)
        table.append(qRgb(colour.red, colour.green, colour.blue));
    image.setColorTable(table);
    const int bits = dib.bitsPerPixel;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int y = 0; y < dib.height; ++y) {
        const uchar* source = dib.scanLine(y);
        uchar* target = image.scanLine(y);
        for (int x = 0; x < dib.width; ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 2 is in byte 1 with
            // shift 4, and pixel 3 in the same byte with shift 0.
            const int shift = 8 - bits * (x % perByte + 1);
            const int index = (source[x / perByte] >> shift) & mask;
            target[x] = static_cast<uchar>(index < table.size() ? index : 0);
        }
    }
    return image;
}

} // namespace tw::ui
