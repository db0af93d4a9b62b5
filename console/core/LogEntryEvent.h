#pragma once
// The event that carries a log entry to the main window: the console's
// "RegisteredMessage::LogEntry". It owns the entry until a receiver takes it;
// an event that is never delivered (its receiver was destroyed) deletes it.

#include "console/core/LogEntry.h"

#include <QEvent>

#include <memory>

namespace tw {

class LogEntryEvent final : public QEvent {
public:
    static constexpr const char* kMessageName = "RegisteredMessage::LogEntry";

    explicit LogEntryEvent(std::unique_ptr<CLogEntry> entry);

    // The event type, registered with Qt on first use; the same for the whole process.
    static QEvent::Type EventType();

    // Hands the entry over; null after the first call.
    std::unique_ptr<CLogEntry> TakeEntry() { return std::move(m_entry); }

private:
    std::unique_ptr<CLogEntry> m_entry;
};

} // namespace tw
