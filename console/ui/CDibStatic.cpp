/*
 * Shows a BMP picture centred in a sunken frame, shrunk when it does not fit, or a black cross
 * when there is nothing to draw. Load reads into m_dib and asks for a repaint; paintEvent decodes
 * the picture and places it where PictureRect says.
 */
#include "console/ui/CDibStatic.h"

#include <QFile>
#include <QPainter>

namespace tw::ui {

CDibStatic::CDibStatic(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

bool CDibStatic::LoadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && Load(file);
}

bool CDibStatic::Load(QIODevice& file)
{
    const bool read = m_dib.Read(file) != 0;
    // Repaints after a failed read too, so the widget shows what m_dib holds now.
    update();
    return read;
}

QRect CDibStatic::PictureRect(const QSize& picture, const QRect& area)
{
    const int w = picture.width();
    const int h = picture.height();
    const int W = area.width();
    const int H = area.height();
    if (w < W && h < H)
        return { area.left() + (W - w) / 2, area.top() + (H - h) / 2, w, h };
    // The tighter side sets the scale: 400 x 100 in a 200 x 200 area becomes 200 x 50, placed 75
    // down. The 64-bit product cannot overflow.
    if (static_cast<double>(H) / h >= static_cast<double>(W) / w) {
        const int height = static_cast<int>(static_cast<qint64>(h) * W / w);
        return { area.left(), area.top() + (H - height) / 2, W, height };
    }
    const int width = static_cast<int>(static_cast<qint64>(w) * H / h);
    return { area.left() + (W - width) / 2, area.top(), width, H };
}

void CDibStatic::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(1, 1, -1, -1);
    painter.fillRect(area, Qt::white);
    if (area.isEmpty())
        return;
    const QSize picture(m_dib.Width(), m_dib.Height());
    // A picture that cannot be decoded makes Paint answer false and falls through to the cross.
    if (m_dib.IsValid() && m_dib.Paint(painter, PictureRect(picture, area), QRect(QPoint(0, 0), picture)))
        return;
    painter.setPen(Qt::black);
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomLeft());
}

} // namespace tw::ui
