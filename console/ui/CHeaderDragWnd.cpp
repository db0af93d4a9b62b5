/*
 * Paints one section of a header by calling back into the header for the face colour, frame and
 * item, so each repaint shows the header's state at that moment. The header is also the Qt parent,
 * which keeps m_header valid for as long as this window lives.
 */
#include "console/ui/CHeaderDragWnd.h"

#include "console/ui/CFlatHeaderCtrl.h"
#include "console/ui/COffscreenDC.h"

#include <QPaintEvent>

namespace tw::ui {

CHeaderDragWnd::CHeaderDragWnd(const QRect& globalRect, CFlatHeaderCtrl* header, int section)
    : QWidget(header,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::WindowTransparentForInput)
    , m_header(header)
    , m_section(section)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(header->font());
    setGeometry(globalRect);
}

void CHeaderDragWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    COffscreenDC offscreen(painter, event->rect());
    QPainter& p = offscreen.painter();
    p.fillRect(rect(), m_header->FaceColor());
    m_header->DrawFrame(p, rect());
    bool ascending = false;
    const bool sorted = m_header->GetSortColumn(&ascending) == m_section;
    // The item is inset by the header's kSpacing on both sides, while the fill and frame above
    // cover the full window.
    const int spacing = CFlatHeaderCtrl::kSpacing;
    m_header->DrawItem(p, rect().adjusted(spacing, 0, -spacing, 0), m_section, sorted, ascending);
}

} // namespace tw::ui
