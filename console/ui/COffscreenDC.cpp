/*
 * Sends painting to a pixmap from construction on and copies it to the target on destruction.
 */
#include "console/ui/COffscreenDC.h"

#include <QPaintDevice>

namespace tw::ui {

COffscreenDC::COffscreenDC(QPainter& target, const QRect& box)
    : m_target(target)
    , m_box(box)
    , m_offscreen(target.device() != nullptr && target.device()->devType() != QInternal::Printer && !box.isEmpty())
{
    if (!m_offscreen)
        return;
    const qreal ratio = target.device()->devicePixelRatioF();
    // At ratio 2 a 100 x 40 box gets 200 x 80 pixels.
    m_pixmap = QPixmap(box.size() * ratio);
    m_pixmap.setDevicePixelRatio(ratio);
    m_painter.begin(&m_pixmap);
    m_painter.setFont(target.font());
    m_painter.setPen(Qt::black);
    // With a box at (50, 20), that point lands on the pixmap's (0, 0).
    m_painter.translate(-box.topLeft());
}

COffscreenDC::~COffscreenDC()
{
    if (!m_offscreen)
        return;
    m_painter.end();
    m_target.drawPixmap(m_box.topLeft(), m_pixmap);
}

} // namespace tw::ui
