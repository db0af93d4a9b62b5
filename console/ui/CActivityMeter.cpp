/*
 * Draws a moving row or column of blocks, or a plain strip when idle, by copying a window of
 * client size from one of two prebuilt pixmaps. Build settles the layout once; Step and paintEvent
 * both call it first, so neither depends on an earlier call.
 */
#include "console/ui/CActivityMeter.h"

#include <QPainter>

namespace tw::ui {

CActivityMeter::CActivityMeter(QWidget* parent)
    : QWidget(parent)
{
    // The strip covers the whole client; nothing beneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CActivityMeter::Build()
{
    if (m_bBuilt)
        return;
    m_client = size();
    const ActivityMeterLayout layout
        = LayoutActivityMeter(m_client, m_nOrientation, m_nBlockLength, m_nGap, m_nThickness);
    m_nOrientation = layout.orientation;
    m_nBlocks = layout.blocks;

    m_bmpActive = QPixmap(layout.strip);
    m_bmpActive.fill(m_crActiveBack);
    // An empty strip gives a null pixmap, on which no painter can open.
    if (!layout.strip.isEmpty()) {
        QPainter painter(&m_bmpActive);
        painter.setPen(m_crBlock);
        for (const QRect& block : layout.blockRects) {
            // A white inside with a one-pixel outline; thin blocks are all outline.
            painter.fillRect(block, Qt::white);
            // QPainter::drawRect with a one-pixel pen covers one pixel more than the rectangle's
            // width and height, so a block 4 wide is passed as 3.
            painter.drawRect(block.adjusted(0, 0, -1, -1));
        }
    }
    m_bmpIdle = QPixmap(layout.strip);
    m_bmpIdle.fill(m_crIdleBack);
    m_bBuilt = true;
}

void CActivityMeter::Step()
{
    Build();
    if (m_bActive)
        repaint();
    m_nPhase = NextActivityPhase(m_nPhase, m_nOrientation, m_nBlockLength + m_nGap);
}

void CActivityMeter::SetActive(bool active)
{
    m_bActive = active;
    repaint();
}

void CActivityMeter::paintEvent(QPaintEvent*)
{
    Build();
    const QPixmap& strip = m_bActive ? m_bmpActive : m_bmpIdle;
    const QPoint from = IsHorizontalActivity(m_nOrientation) ? QPoint(m_nPhase, 0) : QPoint(0, m_nPhase);
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), strip, QRect(from, m_client));
}

} // namespace tw::ui
