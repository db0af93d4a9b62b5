/*
 * Routes posted log entries through a message map to the handler.
 */
#include "console/core/LogEntryReceiver.h"

namespace tw {

LogEntryReceiver::LogEntryReceiver(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    m_messages.On<CLogEntry>(shell::RegisteredMessage::LogEntry, &LogEntryReceiver::OnLogEntry);
}

bool LogEntryReceiver::event(QEvent* event)
{
    // Events the map does not take must still reach QObject, which handles deferred deletion among
    // others.
    return m_messages.Dispatch(event) || QObject::event(event);
}

void LogEntryReceiver::OnLogEntry(std::unique_ptr<CLogEntry> entry)
{
    m_handler(std::move(entry));
}

} // namespace tw
