#pragma once
// Where the console's event-log entries go: one entry of the "Application"
// log under the console's event source. The composition root owns the
// production sink (SyslogEventSink); tests hand in one that records.

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::tools {

// The event types, with the values the event-log format gives them.
enum class EventType : std::uint16_t {
    Error = 0x0001,
    Warning = 0x0002,
    Information = 0x0004,
    AuditSuccess = 0x0008,
    AuditFailure = 0x0010,
};

struct EventEntry {
    EventType type = EventType::Information;
    std::uint16_t category = 0;
    std::uint32_t eventId = 0;
    // The insertion strings, already cut to the log's limits (CEventLogWriter).
    QStringList strings;
};

class EventLogSink {
public:
    virtual ~EventLogSink() = default;
    // The name of the console's event source.
    virtual QString SourceName() const = 0;
    // Writes one entry; the failure's message says why it was not written.
    virtual Status Write(const EventEntry& entry) = 0;
};

} // namespace tw::tools
