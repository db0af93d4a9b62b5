/*
 * Reads a BMP file into a header block and pixel bits, and writes it back from them. Read checks
 * the headers through DibFileHeader, fills local buffers and moves them into the members only when
 * every read has succeeded, so a failure leaves the bitmap empty. CreatePalette and HeaderBlock
 * then work on the stored block.
 */
#include "console/ui/core/PackedDib.h"

#include "console/ui/core/DibFileHeader.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace tw::ui {
namespace {

// Room behind the header block for the colour masks and a full table, so
// that a file whose bits follow the header directly still has one.
constexpr qsizetype kTableReserve = 12 + 256 * 4;
// Counted from the start of the information header, which is also where m_header starts.
constexpr qsizetype kImageSizeOffset = 20;

} // namespace

void PackedDib::Free()
{
    m_info = {};
    m_header.clear();
    m_headerRead = 0;
    m_bits.clear();
    m_palette.clear();
}

qint64 PackedDib::Read(QIODevice& file)
{
    Free();
    const qint64 length = file.size() - file.pos();
    char headers[DibFileHeader::kHeadersSize];
    if (file.read(headers, sizeof headers) != qint64 { sizeof headers })
        return 0;
    const tw::Result<DibFileHeader> parsed = DibFileHeader::Parse(QByteArrayView(headers, sizeof headers), length);
    if (!parsed.isOk())
        return 0;

    const qsizetype blockSize = parsed->bitsOffset - DibFileHeader::kSize;
    QByteArray header(blockSize + kTableReserve, '\0');
    std::memcpy(header.data(), headers + DibFileHeader::kSize, DibInfoHeader::kSize);
    const qsizetype rest = blockSize - DibInfoHeader::kSize;
    // The information header was already read with the first bytes, so only the masks and table
    // remain.
    if (rest > 0 && file.read(header.data() + DibInfoHeader::kSize, rest) != rest)
        return 0;
    QByteArray bits(length - parsed->bitsOffset, Qt::Uninitialized);
    if (file.read(bits.data(), bits.size()) != bits.size())
        return 0;

    m_info = parsed->info;
    // The image size Save writes for uncompressed rows.
    if (!m_info.IsRunLength()) {
        // Set in both the parsed info and the stored bytes: Save cuts the bits by the first and
        // writes out the second, so the two must agree.
        m_info.imageSize = static_cast<quint32>(m_info.UncompressedSize());
        qToLittleEndian<quint32>(m_info.imageSize, header.data() + kImageSizeOffset);
    }
    m_header = std::move(header);
    m_headerRead = blockSize;
    m_bits = std::move(bits);
    // Needs m_info, m_header and m_headerRead in place, so it comes last.
    CreatePalette();
    return length;
}

qint64 PackedDib::Save(QIODevice& file) const
{
    if (!IsValid())
        return 0;
    return DibFileHeader::Write(file, HeaderBlock(), QByteArrayView(m_bits).first(m_info.imageSize));
}

void PackedDib::Serialize(QDataStream& archive, bool storing)
{
    if (archive.device() == nullptr)
        return;
    // The byte counts are not passed on; after loading, IsValid tells whether a bitmap was read.
    if (storing)
        Save(*archive.device());
    else
        Read(*archive.device());
}

QByteArrayView PackedDib::HeaderBlock() const
{
    if (!IsValid())
        return {};
    return QByteArrayView(m_header).first(m_info.headerSize + m_info.MaskBytes() + PaletteSize());
}

bool PackedDib::CreatePalette()
{
    if (!IsValid())
        return false;
    m_palette.clear();
    const qsizetype tableStart = m_info.headerSize + m_info.MaskBytes();
    // Only entries that came from the file count, not the zeros behind them: 104 bytes read with
    // the table at 40 give 16 entries. The result is negative when the block ends before the
    // table, hence the 0.
    const qsizetype entriesRead = std::max<qsizetype>(0, (m_headerRead - tableStart) / 4);
    const qsizetype count = std::min<qsizetype>(NumColors(), entriesRead);
    for (qsizetype entry = 0; entry < count; ++entry) {
        const auto* p = reinterpret_cast<const uchar*>(m_header.constData()) + tableStart + entry * 4;
        // The table stores blue, green, red and an unused byte.
        m_palette.append({ p[2], p[1], p[0] });
    }
    return true;
}

} // namespace tw::ui
