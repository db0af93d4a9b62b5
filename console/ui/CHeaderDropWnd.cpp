/*
 * Builds a marker window whose outline comes from a mask of two arrows; painting is then a plain
 * fill, which the mask clips to the arrows.
 */
#include "console/ui/CHeaderDropWnd.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

namespace tw::ui {

CHeaderDropWnd::CHeaderDropWnd(const QColor& colour, int headerHeight, QWidget* owner)
    : QWidget(owner,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::WindowTransparentForInput)
    , m_colour(colour)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // For a header 20 high, h is 40: the upper arrow's tip is at y 9 and the lower one's at y 30,
    // so a window centred on the header's middle leaves rows 10 to 29 to the header.
    const int h = headerHeight + 20;
    resize(12, h);
    const QPolygon down({ { 8, 0 }, { 8, 4 }, { 11, 4 }, { 6, 9 }, { 1, 4 }, { 4, 4 }, { 4, 0 } });
    const QPolygon up({ { 4, h }, { 4, h - 4 }, { 0, h - 4 }, { 6, h - 10 }, { 12, h - 4 }, { 8, h - 4 }, { 8, h } });
    setMask(QRegion(down, Qt::OddEvenFill).united(QRegion(up, Qt::OddEvenFill)));
}

void CHeaderDropWnd::SetPosition(int x, int y)
{
    // Six is half the fixed width of 12 and also the x of both arrow tips, so the tips point at x.
    move(x - 6, y - height() / 2);
    show();
    raise();
}

void CHeaderDropWnd::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_colour);
}

} // namespace tw::ui
