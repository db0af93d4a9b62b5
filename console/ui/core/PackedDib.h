#pragma once
// A packed device-independent bitmap: the header block of a BMP file (the
// information header and the colour table) and its pixel bits, kept as
// read, with the palette built from the colour table. The file layout and
// the checks made before anything is allocated are in DibFileHeader.h.
//
// The palette is data only: the colours of the table actually read.
// A value type; not thread-safe.

#include "console/ui/core/DibInfoHeader.h"

#include "platform/syscolors/SysColors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class QDataStream;
class QIODevice;

namespace tw::ui {

class PackedDib {
public:
    // Empties the bitmap.
    void Free();
    // Reads a BMP file from the device's position to its end. Answers the
    // bytes read, or 0 when the file is refused or short; the bitmap is then
    // empty. A refused file is found out from its first 54 bytes, before
    // anything else is read or allocated.
    qint64 Read(QIODevice& file);
    // Writes the bitmap as a BMP file: the information header, the colour
    // masks and table (4 bytes a colour), then the rows (the header's image
    // size for run-length data). Answers the bytes written; 0 when empty or
    // when a write fails.
    qint64 Save(QIODevice& file) const;
    // Storing saves to the archive's device, loading reads from it.
    void Serialize(QDataStream& archive, bool storing);

    // Builds the palette from the colour table read; false when empty.
    bool CreatePalette();

    bool IsValid() const { return !m_header.isEmpty(); }
    // From the header; 0 when empty. The height counts rows, whichever way
    // they run.
    int Width() const { return IsValid() ? m_info.width : 0; }
    int Height() const { return IsValid() ? m_info.Rows() : 0; }
    // DibInfoHeader::NumColors; 0 when empty.
    int NumColors() const { return IsValid() ? m_info.NumColors() : 0; }
    int PaletteSize() const { return 4 * NumColors(); }

    const DibInfoHeader& Info() const { return m_info; }
    // The header block as Save writes it: header, masks and colour table.
    QByteArrayView HeaderBlock() const;
    QByteArrayView Bits() const { return m_bits; }
    const QList<tw::syscolors::Rgb>& Palette() const { return m_palette; }

private:
    DibInfoHeader m_info;
    // The header block as read, followed by zeros up to a full colour table.
    QByteArray m_header;
    qsizetype m_headerRead = 0;
    QByteArray m_bits;
    QList<tw::syscolors::Rgb> m_palette;
};

} // namespace tw::ui
