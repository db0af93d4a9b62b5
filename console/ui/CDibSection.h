#pragma once
// A bitmap whose pixel bits are directly addressable, kept with a copy of
// its 40-byte information header and colour table (up to 256 entries,
// DibInfoHeader.h) and a palette (data only). It is made from a bitmap
// resource, a QImage or a bitmap description with bits, painted into
// through GetMemoryDC, and saved as a BMP file (DibFileHeader.h) with
// that header and table. Any failed set or load leaves it empty.
// Run-length bitmaps cannot be held. A value type; UI thread only.

#include "console/ui/core/DibInfoHeader.h"

#include "platform/syscolors/SysColors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>

#include <memory>

class QPainter;

namespace tw::ui {

class CDibSection {
public:
    static constexpr int kMaxColors = 256;

    CDibSection();
    // Empty, then SetBitmapFromResource(id).
    explicit CDibSection(int resourceId);
    ~CDibSection();

    // Empties the section: no bits, a zeroed header, no table, no palette.
    void DeleteObject();
    // The numbered bitmap resource (NumberedResources.h) with its own header
    // and colour table; false when it is missing or refused.
    bool SetBitmapFromResource(int id);
    // The picture at its depth (1, 8, 16, 24 or 32 bits; other formats are
    // converted to 32 bits), with a fresh header and the picture's colour
    // table. A given palette replaces the table's colours (SetPalette);
    // without one the palette is built from the table.
    bool SetBitmapFromHandle(const QImage& bitmap, const QList<tw::syscolors::Rgb>* palette = nullptr);
    // A bitmap description: the information header followed by its colour
    // table, then the rows. Only what `info` and `bits` hold is copied; rows
    // missing from `bits` stay zero. False for an invalid header or
    // run-length data.
    bool SetBitmapFromInfo(QByteArrayView info, QByteArrayView bits);
    // Writes the BMP file, replacing the file at `path` whole; false when
    // empty, for an empty path, or when it cannot be written.
    bool Save(const QString& path) const;

    // Replaces the first `count` colours of the table (1 to 256, no more
    // than the table holds); false without a table.
    bool SetColorTable(const QList<tw::syscolors::Rgb>& colours);
    // The palette from the table, or the standard palette when the section
    // has no table; false when empty.
    bool CreatePalette();
    // Takes 1 to 256 palette entries (SetLogPalette).
    bool SetPalette(const QList<tw::syscolors::Rgb>& palette);
    // Makes the entries the palette and, with a table, its colours (no more
    // than the depth's). For 0 or more than 256 entries the palette is built
    // from the section again and false answered.
    bool SetLogPalette(const QList<tw::syscolors::Rgb>& entries);

    // A painter over the picture, valid until ReleaseMemoryDC, which writes
    // what was painted back into the bits. Null when empty.
    QPainter* GetMemoryDC();
    void ReleaseMemoryDC();

    bool IsValid() const { return !m_bits.isEmpty(); }
    const DibInfoHeader& Info() const { return m_info; }
    // The header and colour table as saved (40 + 4 x TableSize bytes).
    QByteArrayView HeaderBlock() const;
    QByteArrayView Bits() const { return m_bits; }
    int TableSize() const { return m_nTableSize; }
    const QList<tw::syscolors::Rgb>& Palette() const { return m_palette; }
    // Colours of the table: 2, 16 or 256 by depth, 3 masks for 16 or 32
    // bits with BI_BITFIELDS, else 0; colours used when smaller.
    static int NumColorEntries(int bitCount, quint32 compression, quint32 colorsUsed);
    QImage ToImage() const;

private:
    QList<tw::syscolors::Rgb> TableColours() const;
    void SetTableColours(const QList<tw::syscolors::Rgb>& colours);

    DibInfoHeader m_info;
    // Header and table as saved, room for 256 colours.
    QByteArray m_bitmapInfo;
    QByteArray m_bits;
    int m_nTableSize = 0;
    QList<tw::syscolors::Rgb> m_palette;
    QImage m_drawing;
    std::unique_ptr<QPainter> m_memoryDC;
};

} // namespace tw::ui
