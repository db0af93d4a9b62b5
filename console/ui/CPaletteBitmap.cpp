#include "console/ui/CPaletteBitmap.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/core/DibImage.h"

#include <QPainter>

namespace tw::ui {

bool CPaletteBitmap::Load(int resourceId)
{
    m_loaded = false;
    m_bitmap = QImage();
    m_width = m_height = 0;
    const QByteArray file = LoadBitmapResource(resourceId);
    const tw::Result<DibImage> parsed = DibImage::Parse(file);
    if (!parsed.isOk())
        return false;
    const DibImage& dib = parsed.value();
    if (dib.bitsPerPixel > 8 || dib.colours.isEmpty())
        return false;

    QImage image(dib.width, dib.height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const tw::syscolors::Rgb& colour : dib.colours)
        table.append(qRgb(colour.red, colour.green, colour.blue));
    image.setColorTable(table);
    const int bits = dib.bitsPerPixel;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int y = 0; y < dib.height; ++y) {
        const uchar* source = dib.scanLine(y);
        uchar* target = image.scanLine(y);
        for (int x = 0; x < dib.width; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            const int index = (source[x / perByte] >> shift) & mask;
            // An index past the table shows its first colour.
            target[x] = static_cast<uchar>(index < table.size() ? index : 0);
        }
    }
    m_bitmap = image;
    m_width = dib.width;
    m_height = dib.height;
    m_loaded = true;
    return true;
}

void CPaletteBitmap::ReplaceColor(int x, int y, const QColor& colour)
{
    if (!m_bitmap.valid(x, y))
        return;
    const QRgb key = m_bitmap.pixel(x, y);
    // Every table entry of the key colour, so pixels of a duplicate entry change too.
    QList<QRgb> table = m_bitmap.colorTable();
    for (QRgb& entry : table) {
        if (entry == key)
            entry = colour.rgb();
    }
    m_bitmap.setColorTable(table);
}

void CPaletteBitmap::Draw(QPainter& painter, int x, int y, int width, int height, int sourceX, int sourceY) const
{
    painter.drawImage(QPoint(x, y), m_bitmap, QRect(sourceX, sourceY, width, height));
}

void CPaletteBitmap::DrawStretched(QPainter& painter, int x, int y, int width, int height, int sourceX, int sourceY,
    int sourceWidth, int sourceHeight) const
{
    painter.drawImage(QRect(x, y, width, height), m_bitmap, QRect(sourceX, sourceY, sourceWidth, sourceHeight));
}

} // namespace tw::ui
