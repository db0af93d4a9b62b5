/*
 * Decides whether a cell's text is cut and, if so, lays a window with the whole text over it. Show
 * remembers the cell even when no window is needed, so Covers can tell that the pointer is still
 * over a cell already dealt with. Hide forgets it again.
 */
#include "console/reports/reportctrl/ui/CReportTipWnd.h"

#include "console/reports/reportctrl/ui/CReportCtrl.h"
#include "console/ui/SysColor.h"

#include <QApplication>
#include <QPainter>

namespace tw::reports {

CReportTipWnd::CReportTipWnd(CReportCtrl* owner)
    : QWidget(nullptr,
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::WindowTransparentForInput)
    , m_owner(owner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

CReportTipWnd::~CReportTipWnd() = default;

bool CReportTipWnd::Show(const QRect& cell, const QString& text, const QFont& font)
{
    if (cell.isEmpty() || isVisible() || QApplication::focusWidget() == nullptr)
        return false;
    const int spacing = m_owner->Spacing();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    m_hover = cell;
    // The text fits with its spacing on both sides, which still counts as handled. With left 100,
    // right 179, spacing 3 and a text 70 wide, 176 is within 179 and nothing is shown.
    if (cell.left() + width + 2 * spacing <= cell.right())
        return true;
    m_text = text;
    setFont(font);
    setGeometry(cell.left(), cell.top(), width + 2 * spacing, cell.height());
    show();
    raise();
    return true;
}

void CReportTipWnd::Hide()
{
    m_hover = QRect();
    hide();
}

void CReportTipWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::SysColor(tw::syscolors::InfoBk));
    painter.setPen(ui::SysColor(tw::syscolors::WindowFrame));
    // One less in each direction, because a one-pixel outline is drawn a pixel beyond the
    // rectangle's right and bottom.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(ui::SysColor(tw::syscolors::InfoText));
    painter.drawText(rect().adjusted(m_owner->Spacing() - 1, 0, 0, 0),
        int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), m_text);
}

} // namespace tw::reports
