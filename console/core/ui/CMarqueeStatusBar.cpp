/*
 * Keeps a scrolling marquee the size of the status bar it lies in, by passing the bar's resize,
 * move and paint events on to it. The marquee object exists from construction, but its window only
 * after CreateMarquee.
 */
#include "console/core/ui/CMarqueeStatusBar.h"

#include "console/shell/CMarqueeBar.h"

#include <QPainter>
#include <QResizeEvent>

namespace tw {

CMarqueeStatusBar::CMarqueeStatusBar(QWidget* parent)
    : QStatusBar(parent)
    , m_marquee(std::make_unique<shell::CMarqueeBar>())
{
    setObjectName(QString::number(kBarId));
    setSizeGripEnabled(false);
}

// The marquee is a child window once created: it goes before the bar.
CMarqueeStatusBar::~CMarqueeStatusBar() = default;

bool CMarqueeStatusBar::CreateMarquee()
{
    return m_marquee->CreateIn(this);
}

void CMarqueeStatusBar::UpdateMarqueeTimer()
{
    // False too while a parent window is hidden, so a bar inside a hidden frame stops the timer.
    if (isVisible())
        m_marquee->StartScrollTimer();
    else
        m_marquee->StopScrollTimer();
}

void CMarqueeStatusBar::moveEvent(QMoveEvent* event)
{
    QStatusBar::moveEvent(event);
    m_marquee->update();
}

void CMarqueeStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    m_marquee->Resize(event->size().width(), event->size().height());
}

void CMarqueeStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_marquee->Paint(painter);
}

} // namespace tw
