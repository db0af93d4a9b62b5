/*
 * Prepares two recoloured copies of one bitmap resource when it is set, then picks between them by
 * the enabled state at each paint. The background colour is read from the palette at loading, so
 * the mapped pixels keep it until SetBitmap runs again. The position is worked out afresh in
 * paintEvent from the placement and the current size.
 */
#include "console/ui/CBitmapStatic.h"

#include "console/ui/DrawingHelpers.h"
#include "console/ui/NumberedResources.h"

#include <QPainter>

namespace tw::ui {
namespace {

// The image with every pixel of colour `from` drawn as `to`.
QImage mapped(const QImage& source, std::optional<QColor> from, const QColor& to)
{
    // This format holds each pixel as one 32-bit value with alpha 255, as QColor::rgb() does, so a
    // pixel can be compared whole with the key.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    if (!from.has_value())
        return image;
    const QRgb key = from->rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == key)
                row[x] = to.rgb();
    }
    return image;
}

} // namespace

CBitmapStatic::CBitmapStatic(QWidget* parent)
    : QFrame(parent)
{
}

void CBitmapStatic::SetBitmap(int id, std::optional<QColor> mappedColour)
{
    // Cleared before loading, so that a failed load leaves null images, which paintEvent takes as
    // nothing to draw.
    m_hBitmap = QImage();
    m_hBitmapDisabled = QImage();
    m_nWidth = 0;
    m_nHeight = 0;
    const QImage bitmap = QImage::fromData(LoadBitmapResource(id), "BMP");
    if (bitmap.isNull())
        return;
    m_hBitmap = mapped(bitmap, mappedColour, palette().color(QPalette::Window));
    m_hBitmapDisabled = mapped(bitmap, mappedColour, Qt::white);
    m_nWidth = bitmap.width();
    m_nHeight = bitmap.height();
    update();
}

QPoint CBitmapStatic::BitmapPosition(int placement, const QSize& client, const QSize& bitmap)
{
    // Negative when the bitmap is wider than the control: a client width of 10 and a bitmap of 13
    // give right = -3 and middleX = -2, where dividing by 2 would give -1.
    const int right = client.width() - bitmap.width();
    const int bottom = client.height() - bitmap.height();
    // An arithmetic shift halves towards minus infinity, as the layout needs
    // for a bitmap larger than the control.
    const int middleX = right >> 1;
    const int middleY = bottom >> 1;
    switch (placement) {
    case 0:
        return { 0, 0 };
    case 2:
        return { right, 0 };
    case 4:
        return { 0, middleY };
    case 6:
        return { right, middleY };
    case 8:
        return { 0, bottom };
    case 10:
        return { right, bottom };
    default:
        return { middleX, middleY };
    }
}

void CBitmapStatic::paintEvent(QPaintEvent*)
{
    if (m_hBitmap.isNull() || m_hBitmapDisabled.isNull())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QPoint at = BitmapPosition(m_nPlacement, size(), BitmapSize());
    if (isEnabled())
        painter.drawImage(at, m_hBitmap);
    else
        DrawEmbossedImage(painter, m_hBitmapDisabled, at.x(), at.y(), false);
}

} // namespace tw::ui
