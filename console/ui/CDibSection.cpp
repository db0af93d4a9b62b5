/*
 * Keeps a bitmap as a header block and raw rows, and converts between that form and QImage. Both
 * setters empty the section first, then fill the header, the colour table and the rows, and build
 * the palette last; a failure empties it again. m_info and the first 40 bytes of m_bitmapInfo
 * describe the same header, so a change to one needs storeHeader to carry it to the other.
 * Painting works on a decoded copy: until ReleaseMemoryDC encodes it again, Bits, ToImage and Save
 * give the picture as it was before.
 */
#include "console/ui/CDibSection.h"

#include "console/ui/CDib.h"
#include "console/ui/NumberedResources.h"

#include "console/ui/core/DibFileHeader.h"
#include "console/ui/core/PackedDib.h"
#include "console/ui/core/StandardPalette.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace tw::ui {
namespace {

using tw::syscolors::Rgb;

// 40 + 256 x 4 = 1064 bytes, so the largest table fits without resizing the block.
constexpr qsizetype kInfoBytes = DibInfoHeader::kSize + CDibSection::kMaxColors * 4;

// The 40-byte header of the section's description.
void storeHeader(QByteArray& block, const DibInfoHeader& info)
{
    char* p = block.data();
    qToLittleEndian<quint32>(DibInfoHeader::kSize, p);
    qToLittleEndian<qint32>(info.width, p + 4);
    qToLittleEndian<qint32>(info.height, p + 8);
    qToLittleEndian<quint16>(1, p + 12);
    qToLittleEndian<quint16>(info.bitCount, p + 14);
    qToLittleEndian<quint32>(info.compression, p + 16);
    qToLittleEndian<quint32>(info.imageSize, p + 20);
    // The resolution is written as 0, as is the last field below, so values from a source
    // description are not kept.
    std::memset(p + 24, 0, 8);
    qToLittleEndian<quint32>(info.colorsUsed, p + 32);
    qToLittleEndian<quint32>(0, p + 36);
}

QList<QRgb> qtTable(const QList<Rgb>& colours)
{
    QList<QRgb> table;
    for (const Rgb& c : colours)
        table.append(qRgb(c.red, c.green, c.blue));
    return table;
}

// The picture's rows in the bitmap's layout: bottom row first, padded to 4
// bytes, at the given depth (palette depths through the colour table).
QByteArray rowsOf(const QImage& picture, const DibInfoHeader& info, const QList<Rgb>& colours)
{
    // For palette depths the conversion maps the pixels to entries of the given colours, so the
    // stored indexes fit the stored table. A 4-bit picture passes through one byte per pixel and
    // is packed below.
    const int bits = info.bitCount;
    QImage image;
    if (bits <= 8)
        image = picture.convertToFormat(bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8, qtTable(colours));
    else
        image = picture.convertToFormat(bits == 16 ? QImage::Format_RGB555
                : bits == 24                       ? QImage::Format_BGR888
                                                   : QImage::Format_RGB32);
    const qsizetype stride = info.BytesPerLine();
    // The zero fill is needed by the 4-bit case, which ORs its halves into the bytes.
    QByteArray rows(stride * info.Rows(), '\0');
    for (int y = 0; y < info.Rows(); ++y) {
        // In a bottom-up bitmap of 10 rows, picture row 0 goes to stored row 9; with a negative
        // height it stays row 0.
        const int stored = info.height < 0 ? y : info.Rows() - 1 - y;
        auto* out = reinterpret_cast<uchar*>(rows.data()) + stored * stride;
        const uchar* in = image.constScanLine(y);
        // The left pixel of a pair takes the high half: indexes 3 and 10 become the byte 0x3A.
        if (bits == 4) {
            for (int x = 0; x < info.width; ++x)
                out[x / 2] |= static_cast<uchar>((in[x] & 0x0F) << (x % 2 == 0 ? 4 : 0));
        } else {
            std::memcpy(out, in, static_cast<std::size_t>(std::min<qsizetype>(stride, image.bytesPerLine())));
        }
        // The fourth byte of a 32-bit pixel without masks is unused: 0.
        if (bits == 32)
            for (int x = 0; x < info.width; ++x)
                out[x * 4 + 3] = 0;
    }
    return rows;
}

} // namespace

CDibSection::CDibSection()
{
    // Gives m_bitmapInfo its full size, which HeaderBlock and storeHeader rely on.
    DeleteObject();
}

CDibSection::CDibSection(int resourceId)
    : CDibSection()
{
    SetBitmapFromResource(resourceId);
}

// Defined here, where QPainter is a complete type, as the unique_ptr needs. m_memoryDC is declared
// after m_drawing and so is destroyed first, which ends the painter before its image goes.
CDibSection::~CDibSection() = default;

void CDibSection::DeleteObject()
{
    // Comes first because it encodes a pending drawing with the header and table cleared below.
    ReleaseMemoryDC();
    m_info = {};
    m_bitmapInfo = QByteArray(kInfoBytes, '\0');
    m_bits.clear();
    m_nTableSize = 0;
    m_palette.clear();
}

bool CDibSection::SetBitmapFromResource(int id)
{
    QByteArray file = LoadBitmapResource(id);
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    PackedDib dib;
    if (dib.Read(in) == 0) {
        DeleteObject();
        return false;
    }
    return SetBitmapFromInfo(dib.HeaderBlock(), dib.Bits());
}

bool CDibSection::SetBitmapFromHandle(const QImage& bitmap, const QList<Rgb>* palette)
{
    DeleteObject();
    if (bitmap.isNull())
        return false;
    QImage picture = bitmap;
    int bits = picture.depth();
    // Other 8-bit formats, such as greyscale, carry no colour table until converted to Indexed8.
    if (bits == 8 && picture.format() != QImage::Format_Indexed8)
        picture = picture.convertToFormat(QImage::Format_Indexed8);
    if (bits != 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        bits = 32;
    }
    m_info.headerSize = DibInfoHeader::kSize;
    m_info.width = picture.width();
    m_info.height = picture.height();
    m_info.planes = 1;
    m_info.bitCount = static_cast<quint16>(bits);
    m_info.compression = DibInfoHeader::BI_RGB;
    m_info.imageSize = static_cast<quint32>(m_info.UncompressedSize());
    m_nTableSize = NumColorEntries(bits, DibInfoHeader::BI_RGB, 0);
    storeHeader(m_bitmapInfo, m_info);
    QList<Rgb> colours;
    for (int i = 0; i < m_nTableSize; ++i) {
        // colorsUsed stays 0, which means a full table: an 8-bit picture with 10 colours gets 246
        // black entries after them.
        const QRgb c = i < picture.colorCount() ? picture.color(i) : qRgb(0, 0, 0);
        colours.append({ static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
            static_cast<std::uint8_t>(qBlue(c)) });
    }
    SetTableColours(colours);
    m_bits = rowsOf(picture, m_info, colours);
    // Both ways need m_bits filled already, since CreatePalette answers false for an empty
    // section. A palette of a refused size therefore empties the section.
    const bool paletteSet = palette != nullptr ? SetPalette(*palette) : CreatePalette();
    if (!paletteSet) {
        DeleteObject();
        return false;
    }
    return true;
}

bool CDibSection::SetBitmapFromInfo(QByteArrayView info, QByteArrayView bits)
{
    // The views must not come from this section itself, because this call drops the bytes that its
    // HeaderBlock and Bits point to.
    DeleteObject();
    const tw::Result<DibInfoHeader> parsed = DibInfoHeader::Parse(info);
    if (!parsed.isOk() || parsed->IsRunLength())
        return false;
    m_info = parsed.value();
    m_info.headerSize = DibInfoHeader::kSize;
    m_info.planes = 1;
    m_nTableSize = NumColorEntries(m_info.bitCount, m_info.compression, m_info.colorsUsed);
    // An 8-bit description with 16 colours used takes 40 + 4 x 16 = 104 bytes. Entries that a
    // shorter view lacks stay black, as the block was zeroed.
    const qsizetype described = std::min<qsizetype>(info.size(), DibInfoHeader::kSize + 4 * m_nTableSize);
    std::memcpy(m_bitmapInfo.data(), info.data(), static_cast<std::size_t>(described));
    // The section holds exactly its rows, whatever size the description gives.
    m_info.imageSize = static_cast<quint32>(m_info.UncompressedSize());
    storeHeader(m_bitmapInfo, m_info);
    m_bits = QByteArray(m_info.UncompressedSize(), '\0');
    const qsizetype copied = std::min<qsizetype>(m_bits.size(), bits.size());
    std::memcpy(m_bits.data(), bits.data(), static_cast<std::size_t>(copied));
    // Fails only when the description gives no pixel bytes at all.
    if (!CreatePalette()) {
        DeleteObject();
        return false;
    }
    return true;
}

bool CDibSection::Save(const QString& path) const
{
    if (!IsValid() || path.isEmpty())
        return false;
    // QSaveFile writes beside the target and replaces it in commit(), so leaving before that keeps
    // the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() passes over a failure of its last flush and renames the cut
    // file into place, so the flush is made and looked at first.
    return DibFileHeader::Write(file, HeaderBlock(), m_bits) != 0 && file.flush() && file.commit();
}

bool CDibSection::SetColorTable(const QList<Rgb>& colours)
{
    if (!IsValid() || m_nTableSize == 0 || colours.isEmpty() || colours.size() > kMaxColors)
        return false;
    // Starting from the present table keeps the entries past the given ones. The palette is not
    // touched; CreatePalette takes over the new colours.
    QList<Rgb> table = TableColours();
    for (qsizetype i = 0; i < std::min<qsizetype>(colours.size(), table.size()); ++i)
        table[i] = colours.at(i);
    SetTableColours(table);
    return true;
}

bool CDibSection::CreatePalette()
{
    m_palette.clear();
    if (!IsValid())
        return false;
    m_palette = m_nTableSize == 0 ? CreateStandardPalette(kMaxColors) : TableColours();
    return true;
}

bool CDibSection::SetPalette(const QList<Rgb>& palette)
{
    return SetLogPalette(palette);
}

bool CDibSection::SetLogPalette(const QList<Rgb>& entries)
{
    if (entries.isEmpty() || entries.size() > kMaxColors) {
        CreatePalette();
        return false;
    }
    m_palette = entries;
    if (m_nTableSize > 0) {
        // The palette keeps all the entries, the table just as many as it has room for: a 4-bit
        // section given 256 entries stores the first 16 in its table.
        const qsizetype colours
            = m_info.colorsUsed != 0 ? m_info.colorsUsed : qsizetype { 1 } << std::min(8, int { m_info.bitCount });
        QList<Rgb> table = TableColours();
        for (qsizetype i = 0; i < std::min({ colours, entries.size(), table.size() }); ++i)
            table[i] = entries.at(i);
        SetTableColours(table);
    }
    return true;
}

QPainter* CDibSection::GetMemoryDC()
{
    if (!IsValid())
        return nullptr;
    if (m_memoryDC == nullptr) {
        // QPainter cannot draw on indexed images, so the drawing is always 32-bit. The painter
        // points at m_drawing, which must stay in place until the release; further calls return
        // the same painter.
        m_drawing = ToImage().convertToFormat(QImage::Format_RGB32);
        m_memoryDC = std::make_unique<QPainter>(&m_drawing);
    }
    return m_memoryDC.get();
}

void CDibSection::ReleaseMemoryDC()
{
    if (m_memoryDC == nullptr)
        return;
    // The painter has to finish before its image is read.
    m_memoryDC->end();
    m_memoryDC.reset();
    // For palette depths the painted colours are mapped to the table as it stands now; the table
    // does not grow.
    m_bits = rowsOf(m_drawing, m_info, TableColours());
    m_drawing = QImage();
}

QByteArrayView CDibSection::HeaderBlock() const
{
    // A view into m_bitmapInfo, not a copy, so it must not be kept across a change of the section.
    return QByteArrayView(m_bitmapInfo).first(DibInfoHeader::kSize + 4 * m_nTableSize);
}

int CDibSection::NumColorEntries(int bitCount, quint32 compression, quint32 colorsUsed)
{
    // At 8 bits, 16 colours used give 16, while 0 or 300 give 256; 24 bits with 5 colours used
    // give 0.
    int entries = 0;
    if (bitCount == 1)
        entries = 2;
    else if (bitCount == 4)
        entries = 16;
    else if (bitCount == 8)
        entries = 256;
    else if ((bitCount == 16 || bitCount == 32) && compression == DibInfoHeader::BI_BITFIELDS)
        entries = 3;
    if (colorsUsed != 0 && static_cast<int>(colorsUsed) < entries)
        entries = static_cast<int>(colorsUsed);
    return entries;
}

QImage CDibSection::ToImage() const
{
    return IsValid() ? CDib::ToImage(HeaderBlock(), m_bits) : QImage();
}

QList<Rgb> CDibSection::TableColours() const
{
    QList<Rgb> colours;
    for (int i = 0; i < m_nTableSize; ++i) {
        const auto* p = reinterpret_cast<const uchar*>(m_bitmapInfo.constData()) + DibInfoHeader::kSize + i * 4;
        // A table entry is stored as blue, green, red and an unused byte, so the bytes FF 00 00 00
        // read as pure blue.
        colours.append({ p[2], p[1], p[0] });
    }
    return colours;
}

void CDibSection::SetTableColours(const QList<Rgb>& colours)
{
    // Colours beyond the table are ignored, and entries without a new colour keep their old one.
    for (qsizetype i = 0; i < std::min<qsizetype>(colours.size(), m_nTableSize); ++i) {
        auto* p = reinterpret_cast<uchar*>(m_bitmapInfo.data()) + DibInfoHeader::kSize + i * 4;
        p[0] = colours.at(i).blue;
        p[1] = colours.at(i).green;
        p[2] = colours.at(i).red;
        p[3] = 0;
    }
}

} // namespace tw::ui
