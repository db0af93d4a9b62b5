/*
 * Scrolls a text by repainting an off-screen picture: changes of text, size or offset end in
 * Redraw, which rebuilds the picture, and paintEvent merely copies it. The timer drives Step and
 * starts only once CreateIn has given the bar a parent.
 */
#include "console/shell/CMarqueeBar.h"

#include <QPainter>

namespace tw::shell {

CMarqueeBar::CMarqueeBar()
{
    setObjectName(QString::number(kMarqueeId));
    setWindowTitle(QStringLiteral("Marquee"));
    m_scrollTimer.setInterval(kDefaultIntervalMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &CMarqueeBar::Step);
}

bool CMarqueeBar::CreateIn(QWidget* parent)
{
    setParent(parent);
    setGeometry(parent->rect());
    Redraw();
    // Needed after setParent, which hides the widget.
    show();
    return true;
}

void CMarqueeBar::Resize(int width, int height)
{
    if (!IsCreated())
        return;
    setGeometry(0, 0, width, height);
    Redraw();
}

void CMarqueeBar::SetText(const QString& text)
{
    m_text = text;
    m_offset = 0;
    Redraw();
}

void CMarqueeBar::StartScrollTimer()
{
    if (IsCreated())
        m_scrollTimer.start();
}

void CMarqueeBar::StopScrollTimer()
{
    if (IsCreated())
        m_scrollTimer.stop();
}

void CMarqueeBar::Paint(QPainter& painter) const
{
    painter.drawPixmap(0, 0, m_picture);
}

void CMarqueeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void CMarqueeBar::Step()
{
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    // With a width of 200 and a text 50 wide the offset runs from 0 to 250, taking the text's left
    // edge from 200 to -50, then restarts at 0.
    m_offset = m_offset >= width() + textWidth ? 0 : m_offset + 1;
    Redraw();
}

void CMarqueeBar::Redraw()
{
    // At least one pixel each way, because a painter cannot begin on an empty pixmap.
    m_picture = QPixmap(size().expandedTo(QSize(1, 1)));
    m_picture.fill(palette().color(QPalette::Window));
    QPainter painter(&m_picture);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(
        QRect(width() - m_offset, 0, fontMetrics().horizontalAdvance(m_text) + 1, height()), Qt::AlignVCenter, m_text);
    update();
}

} // namespace tw::shell
