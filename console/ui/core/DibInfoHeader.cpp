/*
 * Decodes the fixed fields of a bitmap header and refuses values that would break later size
 * arithmetic. Planes and compression are read but not judged here, which leaves them to the
 * caller. The size and colour helpers count on fields that passed Parse.
 */
#include "console/ui/core/DibInfoHeader.h"

#include <QtEndian>

namespace tw::ui {
tw::Result<DibInfoHeader> DibInfoHeader::Parse(QByteArrayView header)
{
    if (header.size() < kSize)
        return tw::Status::error("bitmap header is truncated");
    DibInfoHeader info;
    info.headerSize = qFromLittleEndian<quint32>(header.data() + 0);
    info.width = static_cast<qint32>(qFromLittleEndian<quint32>(header.data() + 4));
    info.height = static_cast<qint32>(qFromLittleEndian<quint32>(header.data() + 8));
    info.planes = qFromLittleEndian<quint16>(header.data() + 12);
    info.bitCount = qFromLittleEndian<quint16>(header.data() + 14);
    info.compression = qFromLittleEndian<quint32>(header.data() + 16);
    info.imageSize = qFromLittleEndian<quint32>(header.data() + 20);
    info.colorsUsed = qFromLittleEndian<quint32>(header.data() + 32);
    if (info.headerSize < kSize)
        return tw::Status::error("unsupported bitmap header");
    const int bits = info.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return tw::Status::error("unsupported bits per pixel");
    // A 4-bit image may use up to 16 colours. The depth test precedes the shift, so it never
    // shifts by 16 or more.
    if (info.colorsUsed > 256 || (bits <= 8 && info.colorsUsed > (1u << bits)))
        return tw::Status::error("too many colours for the bitmap's depth");
    // INT32_MIN has no positive counterpart, so it must be refused before Rows() negates the
    // height.
    if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN)
        return tw::Status::error("bitmap has no pixels");
    if (static_cast<qint64>(info.width) * info.Rows() > kMaxPixels)
        return tw::Status::error("bitmap too large");
    return info;
}

int DibInfoHeader::NumColors() const
{
    if (colorsUsed != 0)
        return static_cast<int>(colorsUsed);
    // Depths above 8 have no implied table, so they give 0 unless the header names a count.
    return bitCount <= 8 ? 1 << bitCount : 0;
}

int DibInfoHeader::MaskBytes() const
{
    return compression == BI_BITFIELDS && headerSize == kSize ? 12 : 0;
}

} // namespace tw::ui
