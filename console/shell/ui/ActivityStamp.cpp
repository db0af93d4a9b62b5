/*
 * Remembers the time of the user's last key press or mouse activity and compares it with the
 * present on request. The filter only watches: the base class's false result lets each event go on
 * to its receiver.
 */
#include "console/shell/ui/ActivityStamp.h"

#include <QEvent>
#include <QMouseEvent>

namespace tw::shell {

ActivityStamp::ActivityStamp(Now now, QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : Now([] { return std::chrono::steady_clock::now(); }))
    , m_last(m_now())
{
}

void ActivityStamp::Stamp()
{
    m_last = m_now();
}

bool ActivityStamp::WasActiveWithin(std::chrono::milliseconds milliseconds) const
{
    // The age is cut to whole milliseconds before the comparison, so 500.9 ms still passes a limit
    // of 500.
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_now() - m_last) <= milliseconds;
}

bool ActivityStamp::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        Stamp();
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const QPoint cursor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (cursor != m_lastCursor) {
            m_lastCursor = cursor;
            Stamp();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tw::shell
