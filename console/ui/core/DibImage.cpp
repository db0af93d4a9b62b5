#include "console/ui/core/DibImage.h"

#include <cstdint>

namespace tw::ui {
namespace {

std::uint32_t le32(QByteArrayView data, qsizetype offset)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data()) + offset;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(QByteArrayView data, qsizetype offset)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data()) + offset;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr qint64 kMaxPixels = 64 * 1024 * 1024;

} // namespace

tw::Result<DibImage> DibImage::Parse(QByteArrayView file)
{
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return tw::Status::error("not a bitmap file");
    const std::uint32_t offset = le32(file, 10);
    if (le32(file, 14) < kInfoHeaderSize)
        return tw::Status::error("unsupported bitmap header");
    const auto width = static_cast<std::int32_t>(le32(file, 18));
    const auto height = static_cast<std::int32_t>(le32(file, 22));
    const int bits = le16(file, 28);
    if (le16(file, 26) != 1 || le32(file, 30) != 0)
        return tw::Status::error("compressed or planar bitmaps are not supported");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return tw::Status::error("unsupported bits per pixel");
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return tw::Status::error("bitmap has no pixels");

    DibImage image;
    image.width = width;
    image.height = height < 0 ? -height : height;
    image.topDown = height < 0;
    image.bitsPerPixel = bits;
    if (static_cast<qint64>(image.width) * image.height > kMaxPixels)
        return tw::Status::error("bitmap too large");
    image.stride = static_cast<int>(((static_cast<qint64>(image.width) * bits + 31) / 32) * 4);
    const qint64 size = static_cast<qint64>(image.stride) * image.height;
    if (offset < kFileHeaderSize + kInfoHeaderSize || offset > file.size() || size > file.size() - offset)
        return tw::Status::error("bitmap file is truncated");
    image.rows = file.sliced(offset, size).toByteArray();
    if (bits <= 8) {
        const std::uint32_t used = le32(file, 46);
        const qint64 count = used == 0 ? (qint64 { 1 } << bits) : used;
        const qint64 tableStart = kFileHeaderSize + le32(file, 14);
        if (count > 256 || tableStart + count * 4 > offset)
            return tw::Status::error("bitmap colour table is truncated");
        for (qint64 entry = 0; entry < count; ++entry) {
            const auto* p = reinterpret_cast<const uchar*>(file.data()) + tableStart + entry * 4;
            image.colours.append({ p[2], p[1], p[0] });
        }
    }
    return image;
}

const uchar* DibImage::scanLine(int y) const
{
    const int row = topDown ? y : height - 1 - y;
    return reinterpret_cast<const uchar*>(rows.constData()) + static_cast<qsizetype>(row) * stride;
}

uchar* DibImage::scanLine(int y)
{
    const int row = topDown ? y : height - 1 - y;
    return reinterpret_cast<uchar*>(rows.data()) + static_cast<qsizetype>(row) * stride;
}

} // namespace tw::ui
