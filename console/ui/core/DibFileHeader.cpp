/*
 * Validates the start of a BMP file against the file's length, and writes such a file from
 * ready-made parts. Parse checks its own fields first, then hands the rest to DibInfoHeader and
 * uses that result to test that the pixels fit.
 */
#include "console/ui/core/DibFileHeader.h"

#include <QIODevice>
#include <QtEndian>

namespace tw::ui {

tw::Result<DibFileHeader> DibFileHeader::Parse(QByteArrayView headers, qint64 fileLength)
{
    // The size test comes first, so the signature bytes and the later slice stay within the data.
    if (headers.size() < kHeadersSize || fileLength < kHeadersSize || headers[0] != 'B' || headers[1] != 'M')
        return tw::Status::error("not a bitmap file");
    if (fileLength > kMaxFileSize)
        return tw::Status::error("bitmap file too large");
    DibFileHeader header;
    header.bitsOffset = qFromLittleEndian<quint32>(headers.data() + 10);
    if (header.bitsOffset < kHeadersSize || header.bitsOffset > fileLength)
        return tw::Status::error("bitmap bits offset outside the file");
    tw::Result<DibInfoHeader> info = DibInfoHeader::Parse(headers.sliced(kSize));
    if (!info.isOk())
        return info.status();
    header.info = info.value();
    if (header.info.headerSize > header.bitsOffset - kSize)
        return tw::Status::error("bitmap header overlaps the bits");
    const qint64 bitsSize = fileLength - header.bitsOffset;
    // Run-length size cannot be computed from the dimensions, so the header's field is used. A
    // 24-bit 3 x 2 image needs 2 rows of 12 bytes, so with offset 54 the file must have at least
    // 78.
    const qint64 needed = header.info.IsRunLength() ? header.info.imageSize : header.info.UncompressedSize();
    if (needed > bitsSize)
        return tw::Status::error("bitmap file is truncated");
    return header;
}

qint64 DibFileHeader::Write(QIODevice& file, QByteArrayView headerBlock, QByteArrayView bits)
{
    const qint64 total = kSize + headerBlock.size() + bits.size();
    char fileHeader[kSize] = { 'B', 'M' };
    qToLittleEndian<quint32>(static_cast<quint32>(total), fileHeader + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(kSize + headerBlock.size()), fileHeader + 10);
    // Stops at the first short write; bytes already written stay in the device.
    if (file.write(fileHeader, kSize) != kSize
        || file.write(headerBlock.data(), headerBlock.size()) != headerBlock.size()
        || file.write(bits.data(), bits.size()) != bits.size())
        return 0;
    return total;
}

} // namespace tw::ui
