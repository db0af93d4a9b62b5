#pragma once
// The start of a BMP file: the 14-byte file header and the information
// header behind it (DibInfoHeader.h).
//
// Layout of the file (all values little-endian):
//   0  2  signature, the bytes 'B' 'M'
//   2  4  file size
//   6  2  reserved, 0
//   8  2  reserved, 0
//   10 4  offset of the pixel bits from the start of the file
//   14 -  the header block: the information header, then the colour table
//   offset field: the pixel rows, bottom row first unless the height is
//         negative, each padded to a multiple of 4 bytes (or run-length
//         data with BI_RLE8 and BI_RLE4)

#include "console/ui/core/DibInfoHeader.h"

#include "base/Result.h"

#include <QByteArrayView>

class QIODevice;

namespace tw::ui {

struct DibFileHeader {
    static constexpr qsizetype kSize = 14;
    static constexpr qsizetype kHeadersSize = kSize + DibInfoHeader::kSize;
    // Longer files are refused before anything is read into memory.
    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

    quint32 bitsOffset = 0;
    DibInfoHeader info;

    // Checks the first kHeadersSize bytes of a file of fileLength bytes
    // before anything is allocated for it: the "BM" signature, a file no
    // longer than kMaxFileSize, a bits offset between kHeadersSize and the
    // file length, the information header (DibInfoHeader::Parse) ending at
    // or before the bits, and pixel bits within the file: all rows for
    // uncompressed data, the header's image size for run-length data.
    static tw::Result<DibFileHeader> Parse(QByteArrayView headers, qint64 fileLength);

    // Writes a BMP file: the file header (file size and bits offset from
    // the parts' sizes), the header block, the bits. Answers the bytes
    // written, 0 when a write fails.
    static qint64 Write(QIODevice& file, QByteArrayView headerBlock, QByteArrayView bits);
};

} // namespace tw::ui
