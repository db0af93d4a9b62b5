#pragma once
// The information header of a device-independent bitmap (BITMAPINFOHEADER),
// as it starts a BMP file's header block and a bitmap description in memory.
//
// Layout (all values little-endian; offsets from the start of the header):
//   0  4  size of this header (40 or more; longer headers keep these fields)
//   4  4  width in pixels (signed, > 0)
//   8  4  height in pixels (signed; negative when the rows run top-down)
//   12 2  planes
//   14 2  bits per pixel: 1, 4, 8, 16, 24 or 32
//   16 4  compression (Compression)
//   20 4  size of the pixel bits in bytes (0 allowed without compression)
//   24 4  horizontal resolution (pixels per metre)
//   28 4  vertical resolution (pixels per metre)
//   32 4  colours used (0: the full table of the depth, if any)
//   36 4  important colours
// The colour table follows the header, 4 bytes an entry (blue, green, red,
// 0); with BI_BITFIELDS and a 40-byte header it starts with the three
// colour masks.

#include "base/Result.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace tw::ui {

struct DibInfoHeader {
    static constexpr qsizetype kSize = 40;
    // Bitmaps above this many pixels are refused, so that nothing sized by
    // a malformed header is ever allocated.
    static constexpr qint64 kMaxPixels = 64 * 1024 * 1024;

    enum Compression : quint32 { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

    quint32 headerSize = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = BI_RGB;
    quint32 imageSize = 0;
    quint32 colorsUsed = 0;

    // Reads and checks the fields: a header size of at least 40, a bit count
    // of 1, 4, 8, 16, 24 or 32, colours used no more than the depth allows
    // and no more than 256, a positive width, a non-zero height and at most
    // kMaxPixels pixels. Needs at least kSize bytes.
    static tw::Result<DibInfoHeader> Parse(QByteArrayView header);

    int Rows() const { return height < 0 ? -height : height; }
    bool IsRunLength() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    // Padded bytes of one row of pixels.
    qint64 BytesPerLine() const { return (static_cast<qint64>(width) * bitCount + 31) / 32 * 4; }
    // Bytes of all rows of uncompressed pixels.
    qint64 UncompressedSize() const { return BytesPerLine() * Rows(); }
    // Colours of the table: colours used when not 0, else 2, 16 or 256 for
    // 1, 4 or 8 bits per pixel, else 0.
    int NumColors() const;
    // Bytes of colour masks in front of the colour table: 12 with
    // BI_BITFIELDS and a 40-byte header, else 0.
    int MaskBytes() const;
};

} // namespace tw::ui
