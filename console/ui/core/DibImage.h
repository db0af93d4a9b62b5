#pragma once
// An uncompressed device-independent bitmap read from a BMP file.
//
// Layout of the file (all values little-endian):
//   0  2  "BM"
//   10 4  offset of the pixel rows from the start of the file
//   14 4  size of the information header (at least 40)
//   18 4  width in pixels (signed, > 0)
//   22 4  height in pixels (signed; negative when the rows run top-down)
//   26 2  planes (1)
//   28 2  bits per pixel
//   30 4  compression (0: none; others are refused)
//   46 4  colours used (0: 2 to the power of the bits per pixel)
//   14 + header size: the colour table of bitmaps of up to 8 bits per pixel,
//         4 bytes an entry (blue, green, red, 0), before the pixel rows
// Each row is padded to a multiple of 4 bytes; rows run bottom-up unless the
// height is negative. Every length is checked against the file before use.

#include "base/Result.h"
#include "platform/syscolors/SysColors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace tw::ui {

struct DibImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0; // bytes per row, padded to 4
    bool topDown = false; // rows stored top row first
    QByteArray rows; // height x stride bytes, in file order
    QList<tw::syscolors::Rgb> colours; // the colour table; empty above 8 bits per pixel

    static tw::Result<DibImage> Parse(QByteArrayView file);

    // The bytes of the row that is y rows from the top of the picture.
    const uchar* scanLine(int y) const;
    uchar* scanLine(int y);
};

} // namespace tw::ui
