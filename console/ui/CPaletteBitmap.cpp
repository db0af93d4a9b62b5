/*
 * Loads a numbered bitmap resource as an indexed image, recolours it through its colour table and
 * draws parts of it, scaled or not.
 */
#include "console/ui/CPaletteBitmap.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/PaletteImage.h"
#include "console/ui/core/DibImage.h"

#include <QPainter>

namespace tw::ui {

bool CPaletteBitmap::Load(int resourceId)
{
    // The old bitmap is dropped first, so a failed load does not leave it in use.
    m_loaded = false;
    m_bitmap = QImage();
    m_width = m_height = 0;
    const QByteArray file = LoadBitmapResource(resourceId);
    const tw::Result<DibImage> parsed = DibImage::Parse(file);
    if (!parsed.isOk())
        return false;
    const DibImage& dib = parsed.value();
    // An image without a colour table is refused too, since its pixels are indexes into that
    // table.
    if (dib.bitsPerPixel > 8 || dib.colours.isEmpty())
        return false;

    m_bitmap = PaletteImage(dib);
    m_width = dib.width;
    m_height = dib.height;
    m_loaded = true;
    return true;
}

void CPaletteBitmap::ReplaceColor(int x, int y, const QColor& colour)
{
    // Also false for the null image held before a successful Load().
    if (!m_bitmap.valid(x, y))
        return;
    // pixel() gives the colour looked up in the table, not the index, so it can be compared with
    // the entries.
    const QRgb key = m_bitmap.pixel(x, y);
    // Every table entry of the key colour, so pixels of a duplicate entry change too.
    QList<QRgb> table = m_bitmap.colorTable();
    for (QRgb& entry : table) {
        if (entry == key)
            entry = colour.rgb();
    }
    // colorTable() returned a copy; the change takes effect only here, and the pixels' indexes
    // stay as they were.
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
