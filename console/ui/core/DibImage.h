#pragma once
// An uncompressed device-independent bitmap read from a BMP file.
//
// The layout and the checks every BMP reader shares are in DibFileHeader.h.
// Besides those, compressed bitmaps, planes other than 1 and a colour table
// (bitmaps of up to 8 bits per pixel) that does not fit between the header
// and the bits are refused.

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
