/*
 * Paints a push button by hand and keeps what the painting needs. The setters store their values
 * and schedule a repaint; paintEvent then hands the widget's current state to DrawItem, which
 * reads the stored fields and paints from back to front: frame, face, edge, marker, image, text,
 * focus rectangle. An icon and a bitmap exclude each other, since setting one clears the other.
 * Margins and explicit positions share one auto layout flag, so the last such setter called
 * decides how both image and text are placed.
 */
#include "console/explorer/ui/ImageButton.h"

#include "console/ui/DrawingHelpers.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QPainter>

#include <algorithm>

namespace tw::explorer {
namespace {

using namespace tw::syscolors;

constexpr int kMarkerSide = 8;
constexpr int kFocusInset = 3;
constexpr int kSmallSide = 16;

// A copy with every pixel of `from` in `to`.
QImage mapped(const QImage& image, QRgb from, QRgb to)
{
    // RGB32 stores a pixel as one 32-bit QRgb, which the cast of the scan line below relies on.
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (from & 0xFFFFFF))
                line[x] = to;
        }
    }
    return copy;
}

// Where a -1 coordinate of an item of `extent` lands in `client`.
int centred(int coordinate, int client, int extent)
{
    // An extent of 16 in a client of 75 lands at (75 - 16) / 2 = 29.
    return coordinate == -1 ? (client - extent) / 2 : coordinate;
}

// A dotted rectangle, every other pixel in the text colour, starting at
// the top-left corner.
void drawFocusRect(QPainter& painter, const QRect& rect)
{
    const QColor colour = ui::SysColor(BtnText);
    const auto dot = [&](int x, int y) {
        // Parity is counted from the corner, so the pattern stays the same wherever the rectangle
        // lies.
        if ((x - rect.left() + y - rect.top()) % 2 == 0)
            painter.fillRect(x, y, 1, 1, colour);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
}

} // namespace

CImageButton::CImageButton(QWidget* parent)
    : QPushButton(parent)
{
}

bool CImageButton::SetIcon(int resourceId, int width, int height)
{
    const QIcon icon = ui::LoadIconResource(resourceId);
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return false;
    m_icon = icon;
    m_bitmap = QImage();
    m_disabledBitmap = QImage();
    m_imageSize = QSize(width, height);
    update();
    return true;
}

bool CImageButton::SetBitmap(int resourceId, int width, int height, const QColor& fromColour, bool mapColour)
{
    const QImage image = QImage::fromData(ui::LoadBitmapResource(resourceId), "BMP");
    if (image.isNull() || width <= 0 || height <= 0)
        return false;
    // Qt's default scaling ignores the aspect ratio and picks existing pixels without blending, so
    // fromColour still matches exactly afterwards.
    const QImage scaled = image.scaled(width, height).convertToFormat(QImage::Format_RGB32);
    // The face colour is baked in here; after a change of system colours the bitmap has to be set
    // again to follow.
    m_bitmap = mapColour ? mapped(scaled, fromColour.rgb(), ui::SysColor(BtnFace).rgb()) : scaled;
    m_disabledBitmap = mapColour ? mapped(scaled, fromColour.rgb(), qRgb(255, 255, 255)) : scaled;
    m_icon = QIcon();
    m_imageSize = QSize(width, height);
    update();
    return true;
}

bool CImageButton::SetBitmap(int resourceId, int width, int height)
{
    return SetBitmap(resourceId, width, height, QColor(), false);
}

bool CImageButton::SetBitmap(int resourceId, int width, int height, const QColor& fromColour)
{
    return SetBitmap(resourceId, width, height, fromColour, true);
}

bool CImageButton::SetBitmap(int resourceId, const QColor& fromColour)
{
    const QImage image = QImage::fromData(ui::LoadBitmapResource(resourceId), "BMP");
    if (image.isNull())
        return false;
    return SetBitmap(resourceId, image.width(), image.height(), fromColour, true);
}

void CImageButton::SetCornerMarker(const QColor& colour)
{
    m_cornerMarker = true;
    m_markerColour = colour;
    update();
}

bool CImageButton::SetDefault(bool isDefault)
{
    // DrawItem looks at m_default, so calling Qt's setDefault alone would not change the frame.
    const bool previous = m_default;
    setDefault(isDefault);
    m_default = isDefault;
    update();
    return previous;
}

int CImageButton::SetImageMargin(int pixels)
{
    const int previous = m_imageMargin;
    m_imageMargin = pixels;
    m_autoLayout = true;
    update();
    return previous;
}

int CImageButton::SetTextMargin(int pixels)
{
    const int previous = m_textMargin;
    m_textMargin = pixels;
    m_autoLayout = true;
    update();
    return previous;
}

QPoint CImageButton::SetImagePosition(int x, int y)
{
    const QPoint previous = m_imagePosition;
    m_imagePosition = QPoint(x, y);
    // This also takes the text out of auto layout: until SetTextPosition is called it is drawn at
    // its initial position (0, 0).
    m_autoLayout = false;
    update();
    return previous;
}

QPoint CImageButton::SetTextPosition(int x, int y)
{
    const QPoint previous = m_textPosition;
    m_textPosition = QPoint(x, y);
    m_autoLayout = false;
    update();
    return previous;
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawItem(painter, rect(), { isDown(), !isEnabled(), hasFocus() });
}

void CImageButton::DrawItem(QPainter& painter, const QRect& item, ItemState state) const
{
    const int offset = state.selected ? 1 : 0;
    const QRect client = rect();
    QRect face = m_default ? item.adjusted(1, 1, -1, -1) : item;

    if (m_default) {
        painter.save();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and
        // height, hence the -1.
        painter.drawRect(item.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    ui::FillSolidRect(painter, face, ui::SysColor(BtnFace));
    ui::DrawEdge(painter, face,
        state.selected ? (ui::BDR_SUNKENOUTER | ui::BDR_SUNKENINNER) : (ui::BDR_RAISEDOUTER | ui::BDR_RAISEDINNER),
        ui::BF_RECT);

    if (m_cornerMarker) {
        // Rows shrink from 8 pixels to 1, which leaves a triangle with its right angle in the
        // corner.
        for (int i = 0; i < kMarkerSide; ++i)
            painter.fillRect(face.left() + offset + 1, face.top() + offset + 1 + i, kMarkerSide - i, 1, m_markerColour);
    }

    const QString label = text();
    if (HasImage()) {
        QPoint at = m_autoLayout ? QPoint(label.isEmpty() ? -1 : face.left() + m_imageMargin, -1) : m_imagePosition;
        at = QPoint(centred(at.x(), client.width(), m_imageSize.width()),
                 centred(at.y(), client.height(), m_imageSize.height()))
            + QPoint(offset, offset);
        // An icon may deliver a pixmap smaller than asked for, so it is scaled to the size the
        // layout counts with.
        const QImage image = !m_icon.isNull() ? m_icon.pixmap(m_imageSize).toImage().scaled(m_imageSize)
                                              : (state.disabled ? m_disabledBitmap : m_bitmap);
        if (state.disabled)
            ui::DrawEmbossedImage(painter, image, at.x(), at.y(), false);
        else
            painter.drawImage(at, image);
    }

    if (!label.isEmpty()) {
        const QFontMetrics metrics(font());
        const QSize extent = metrics.size(Qt::TextShowMnemonic, label);
        QPoint at(-1, -1);
        if (!m_autoLayout) {
            at = m_textPosition;
        } else if (HasImage()) {
            const int used = m_imageMargin + m_imageSize.width() + m_textMargin;
            // With margins of 8, an image 16 wide, a client of 100 and text 40 wide, used is 32
            // and x is 32 + 28 / 2 = 46. The max keeps text that is too wide from sliding left
            // over the image.
            at.setX(used + std::max(0, client.width() - used - extent.width()) / 2);
        }
        // Noted before `at` is overwritten: centred text sits one pixel higher than the arithmetic
        // gives, explicitly placed text does not.
        const bool yCentred = at.y() == -1;
        at = QPoint(centred(at.x(), client.width(), extent.width()) + offset,
            centred(at.y(), client.height(), extent.height()) + (yCentred ? offset - 1 : offset));
        painter.save();
        painter.setFont(font());
        const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
        if (state.disabled) {
            // The highlight copy goes first, one pixel right and down, so the shadow-coloured text
            // covers it where they overlap.
            painter.setPen(ui::SysColor(BtnHighlight));
            painter.drawText(QRect(at + QPoint(1, 1), extent), flags, label);
            painter.setPen(ui::SysColor(BtnShadow));
        } else {
            painter.setPen(ui::SysColor(BtnText));
        }
        painter.drawText(QRect(at, extent), flags, label);
        painter.restore();
    }

    if (!state.disabled && state.focus) {
        const int smaller = std::min(face.width(), face.height());
        // A face 30 by 10 gets an inset of 10 / 4 = 2, which keeps the rectangle from collapsing
        // on small buttons.
        const int inset = smaller < kSmallSide ? smaller / 4 : kFocusInset;
        drawFocusRect(painter, face.adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace tw::explorer
