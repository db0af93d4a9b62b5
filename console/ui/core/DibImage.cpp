/*
 * Turns a whole BMP file in memory into an image that owns copies of its pixel rows and colours.
 * DibFileHeader::Parse does the bounds checks that the later slicing relies on, and scanLine hides
 * the stored row order.
 */
#include "console/ui/core/DibImage.h"

#include "console/ui/core/DibFileHeader.h"

namespace tw::ui {

tw::Result<DibImage> DibImage::Parse(QByteArrayView file)
{
    const tw::Result<DibFileHeader> parsed = DibFileHeader::Parse(file, file.size());
    if (!parsed.isOk())
        return parsed.status();
    const DibFileHeader& header = parsed.value();
    const DibInfoHeader& info = header.info;
    if (info.planes != 1 || info.compression != DibInfoHeader::BI_RGB)
        return tw::Status::error("compressed or planar bitmaps are not supported");

    DibImage image;
    image.width = info.width;
    image.height = info.Rows();
    image.topDown = info.height < 0;
    image.bitsPerPixel = info.bitCount;
    image.stride = static_cast<int>(info.BytesPerLine());
    image.rows = file.sliced(header.bitsOffset, info.UncompressedSize()).toByteArray();
    if (info.bitCount <= 8) {
        const qint64 count = info.NumColors();
        const qint64 tableStart = DibFileHeader::kSize + info.headerSize;
        // An 8-bit image with colours used 0 has 256 entries, 1024 bytes, so with a 40-byte header
        // the bits must start at 1078 or later.
        if (tableStart + count * 4 > header.bitsOffset)
            return tw::Status::error("bitmap colour table is truncated");
        for (qint64 entry = 0; entry < count; ++entry) {
            const auto* p = reinterpret_cast<const uchar*>(file.data()) + tableStart + entry * 4;
            // Entries are stored blue first, so the bytes are taken in reverse.
            image.colours.append({ p[2], p[1], p[0] });
        }
    }
    return image;
}

const uchar* DibImage::scanLine(int y) const
{
    // In a bottom-up image of height 10, y 0 maps to stored row 9. The caller keeps y between 0
    // and height - 1.
    const int row = topDown ? y : height - 1 - y;
    return reinterpret_cast<const uchar*>(rows.constData()) + static_cast<qsizetype>(row) * stride;
}

uchar* DibImage::scanLine(int y)
{
    const int row = topDown ? y : height - 1 - y;
    // Non-const data() detaches, so writing leaves other copies of the image unchanged.
    return reinterpret_cast<uchar*>(rows.data()) + static_cast<qsizetype>(row) * stride;
}

} // namespace tw::ui
