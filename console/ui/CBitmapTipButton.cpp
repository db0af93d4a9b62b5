/*
 * Loads a bitmap resource with mapped colours and shares the button's face between it and the
 * caption. SetBitmap stores the colour and the alignment first, because LoadMappedBitmap reads the
 * one and Layout the other; a resize runs Layout again. The rectangles it leaves are relative to
 * the content area, so DrawContent shifts them to that area's corner.
 */
#include "console/ui/CBitmapTipButton.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/PaletteImage.h"
#include "console/ui/core/ButtonBitmap.h"

#include <QPainter>

namespace tw::ui {

CBitmapTipButton::CBitmapTipButton(QWidget* parent)
    : CBitmapTipButton(QString(), parent)
{
}

CBitmapTipButton::CBitmapTipButton(const QString& text, QWidget* parent)
    : CFlatButton(text, parent)
{
    // Without tracking, Qt sends move events only while a button is held, and mouseMoved would
    // miss plain hovering.
    setMouseTracking(true);
}

bool CBitmapTipButton::SetBitmap(int id, std::optional<QColor> mapped, int align)
{
    m_mapped = mapped;
    m_align = align;
    const bool loaded = LoadMappedBitmap(m_bitmap, id);
    Layout();
    update();
    return loaded;
}

bool CBitmapTipButton::LoadMappedBitmap(QImage& bitmap, int id) const
{
    // Emptied first, so a refused resource leaves no earlier image behind. The target is a
    // parameter, so further images can be loaded with the same mapping while the button's own
    // stays as it is.
    bitmap = QImage();
    std::optional<tw::syscolors::Rgb> key;
    if (m_mapped.has_value()) {
        key = tw::syscolors::Rgb { static_cast<std::uint8_t>(m_mapped->red()),
            static_cast<std::uint8_t>(m_mapped->green()), static_cast<std::uint8_t>(m_mapped->blue()) };
    }
    const tw::Result<DibImage> dib = LoadButtonBitmap(LoadBitmapResource(id), key);
    if (dib.isOk())
        bitmap = PaletteImage(*dib);
    return dib.isOk();
}

bool CBitmapTipButton::SetBitmap(int id, int align)
{
    return SetBitmap(id, m_mapped, align);
}

void CBitmapTipButton::resizeEvent(QResizeEvent* event)
{
    CFlatButton::resizeEvent(event);
    Layout();
}

void CBitmapTipButton::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    CFlatButton::mouseMoveEvent(event);
}

void CBitmapTipButton::Layout()
{
    const int width = this->width() - 3;
    const int height = this->height() - 3;
    const QSize bitmap = m_bitmap.size();
    m_bitmapRect = QRect(QPoint(0, 0), bitmap);
    m_textRect = QRect(0, 0, width, height);
    switch (m_align) {
    case BitmapLeft:
        // QRect::right() is the last column inside: a bitmap 16 wide at margin 5 covers columns 5
        // to 20, so the caption starts at 22.
        m_bitmapRect.moveTo(m_margin.width(), (height - bitmap.height()) / 2);
        m_textRect.setLeft(m_bitmapRect.right() + 2);
        break;
    case BitmapRight:
        m_bitmapRect.moveTo(width - bitmap.width() - m_margin.width(), (height - bitmap.height()) / 2);
        m_textRect.setRight(m_bitmapRect.left() - 2);
        break;
    case BitmapAbove:
        m_bitmapRect.moveTo((width - bitmap.width()) / 2, m_margin.height());
        m_textRect.setTop(m_bitmapRect.bottom() + 2);
        break;
    case BitmapBelow:
        m_bitmapRect.moveTo((width - bitmap.width()) / 2, height - bitmap.height() - m_margin.height());
        m_textRect.setBottom(m_bitmapRect.top() - 2);
        break;
    case BitmapAlone:
        m_bitmapRect.moveTo((width - bitmap.width()) / 2, (height - bitmap.height()) / 2);
        m_textRect = QRect();
        break;
    default:
        return;
    }
    const QRect area(0, 0, width, height);
    // A bitmap larger than the area gets a smaller rectangle here, and DrawContent then copies
    // that much from the bitmap's own top left corner.
    m_bitmapRect = m_bitmapRect.intersected(area);
    m_textRect = m_textRect.intersected(area);
}

void CBitmapTipButton::DrawContent(QPainter& painter, const QRect& content)
{
    if (m_bitmap.isNull())
        return;
    const int inset = m_align == BitmapAlone ? 2 : 1;
    const QRect area = content.adjusted(inset, inset, -inset, -inset);
    // This path ignores m_bitmapRect and draws at the top left of the inset area: a 32 x 24 bitmap
    // in an area 18 high becomes 32 * 18 / 24 = 24 wide.
    if (area.height() < m_bitmap.height()) {
        // Scaled down to the height, keeping the proportions.
        const int width = m_bitmap.width() * area.height() / m_bitmap.height();
        painter.drawImage(QRect(area.topLeft(), QSize(width, area.height())), m_bitmap);
    } else {
        painter.drawImage(
            content.topLeft() + m_bitmapRect.topLeft(), m_bitmap, QRect(QPoint(0, 0), m_bitmapRect.size()));
    }
    if (m_align != BitmapAlone && !m_textRect.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(m_textRect.translated(content.topLeft()), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

QRect CBitmapTipButton::FocusRect(const QRect& rect, bool pressed) const
{
    // Together with the inset in DrawContent this makes 3 for either kind of alignment.
    const int further = m_align == BitmapAlone ? 1 : 2;
    return CFlatButton::FocusRect(rect, pressed).adjusted(further, further, -further, -further);
}

} // namespace tw::ui
