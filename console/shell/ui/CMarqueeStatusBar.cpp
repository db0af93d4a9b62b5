/*
 * Hosts a marquee in a status bar and passes the bar's size, visibility and painting on to it.
 * CreateMarquee has to run first: until then the marquee has no parent and ignores Resize.
 */
#include "console/shell/ui/CMarqueeStatusBar.h"

#include "console/shell/ui/CMarqueeBar.h"

#include <QPainter>
#include <QResizeEvent>

namespace tw {

CMarqueeStatusBar::CMarqueeStatusBar(const settings::CPrefs& prefs, const Clock& clock, QWidget* parent)
    : QStatusBar(parent)
    , m_marquee(std::make_unique<shell::CMarqueeBar>(prefs, clock))
{
    setObjectName(QString::number(kBarId));
    setSizeGripEnabled(false);
}

// The marquee is a child window once created: it goes before the bar.
CMarqueeStatusBar::~CMarqueeStatusBar() = default;

void CMarqueeStatusBar::CreateMarquee()
{
    m_marquee->CreateIn(this);
}

void CMarqueeStatusBar::UpdateMarqueeTimer()
{
    // isVisible is also false while the frame itself is hidden, so a call made before the frame is
    // shown stops the timer.
    if (isVisible())
        m_marquee->StartTimer();
    else
        m_marquee->StopTimer();
}

void CMarqueeStatusBar::moveEvent(QMoveEvent* event)
{
    QStatusBar::moveEvent(event);
    // A move leaves the size alone, so a repaint is enough and the segments need no rebuild.
    m_marquee->update();
}

void CMarqueeStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    m_marquee->Resize(0, event->size().width(), event->size().height());
}

void CMarqueeStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_marquee->Blit(painter);
}

} // namespace tw
