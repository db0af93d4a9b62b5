#include "console/core/LogEntryReceiver.h"

#include "console/core/LogEntryEvent.h"

namespace tw {

LogEntryReceiver::LogEntryReceiver(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

bool LogEntryReceiver::event(QEvent* event)
{
    if (event->type() != LogEntryEvent::EventType())
        return QObject::event(event);
    if (auto entry = static_cast<LogEntryEvent*>(event)->TakeEntry())
        m_handler(std::move(entry));
    return true;
}

} // namespace tw
