/*
 * Draws a flat or raised button with an icon and, on a flat one, a frame while the pointer is over
 * it. A mouse move starts a short timer; its ticks poll the cursor, turn the frame on and later
 * off, and stop the timer. Painting reads Qt's isDown for the edges and m_pressed for the icon and
 * the hover frame.
 */
#include "console/frame/CCJButton.h"

#include "console/ui/DrawingHelpers.h"
#include "console/ui/SysColor.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace tw::ui {
namespace {

using namespace tw::syscolors;

constexpr int kHoverInterval = 10;

} // namespace

CCJButton::CCJButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Without tracking, move events arrive just while a mouse button is held, and hovering would
    // not start the timer.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
}

QRect CCJButton::IconRect() const
{
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
    // m_pressed lasts until release, so it is the pointer test that moves the icon back when the
    // mouse is dragged off.
    return m_pressed && inside ? rect().translated(1, 1) : rect();
}

void CCJButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect itemRect = rect();
    const bool selected = isDown();
    painter.fillRect(itemRect, SysColor(BtnFace));
    if (m_flat) {
        if (selected)
            Draw3dRect(painter, itemRect, SysColor(BtnShadow), SysColor(BtnHighlight));
        else
            Draw3dRect(painter, itemRect, SysColor(BtnFace), SysColor(BtnFace));
    } else if (selected) {
        Draw3dRect(painter, itemRect, SysColor(DkShadow3D), SysColor(BtnHighlight));
        Draw3dRect(painter, itemRect.adjusted(1, 1, -1, -1), SysColor(BtnShadow), SysColor(BtnFace));
    } else {
        Draw3dRect(painter, itemRect, SysColor(BtnHighlight), SysColor(DkShadow3D));
        Draw3dRect(painter, itemRect.adjusted(1, 1, -1, -1), SysColor(BtnFace), SysColor(BtnShadow));
    }
    icon().paint(&painter, IconRect());
    if (m_hover && m_flat && !m_pressed)
        Draw3dRect(painter, itemRect, SysColor(BtnHighlight), SysColor(BtnShadow));
}

void CCJButton::mouseMoveEvent(QMouseEvent* event)
{
    m_hoverTimer.start(kHoverInterval, this);
    QAbstractButton::mouseMoveEvent(event);
}

void CCJButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QAbstractButton::mousePressEvent(event);
}

void CCJButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void CCJButton::timerEvent(QTimerEvent* event)
{
    // Other timers belong to the base class, such as the one for auto-repeat.
    if (event->timerId() != m_hoverTimer.timerId()) {
        QAbstractButton::timerEvent(event);
        return;
    }
    // Polled because a pointer that has left the button sends no more moves to it.
    const bool over = rect().contains(mapFromGlobal(QCursor::pos()));
    if (m_pressed || !over) {
        m_hoverTimer.stop();
        if (s_hoverFrameShown) {
            m_hover = false;
            update();
        }
        s_hoverFrameShown = false;
        return;
    }
    // The flag limits the repaint to the first tick over the button.
    if (m_flat && !s_hoverFrameShown) {
        m_hover = true;
        update();
        s_hoverFrameShown = true;
    }
}

} // namespace tw::ui
