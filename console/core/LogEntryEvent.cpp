/*
 * Wraps a log entry in a Qt event.
 */
#include "console/core/LogEntryEvent.h"

namespace tw {

LogEntryEvent::LogEntryEvent(std::unique_ptr<CLogEntry> entry)
    : QEvent(EventType())
    , m_entry(std::move(entry))
{
}

QEvent::Type LogEntryEvent::EventType()
{
    // Each registerEventType call returns a new number, so the first is kept.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace tw
