#pragma once
// SyslogEventSink: the console's event log on a Linux host. Each entry is one
// datagram to the local syslog socket, facility "user", tagged with the
// source name and the process id:
//
//   "<PRI>source[pid]: [category C, event E] text"
//
// PRI is facility * 8 + severity; the severity follows the event type (error
// 3, warning 4, information 6, audit success 5, audit failure 4). The text is
// the insertion strings joined with line feeds, in UTF-8. The daemon stamps
// the time of arrival.
//
// Where the socket is missing (no such file, or no daemon behind it) or its
// daemon takes no more (its queue is full: a write never waits), the entry
// goes to the fallback sink when one is given: the console's own
// event-log file (EventLogFileSink), so that no audit record is lost.
//
// No state between writes: every write opens its own socket, so the sink may
// be used from any thread (the fallback's writes must allow it too).

#include "console/core/EventLogSink.h"

#include <string>

namespace tw::tools {

class SyslogEventSink final : public EventLogSink {
public:
    static constexpr const char* kSystemSocket = "/dev/log";

    // `source` tags every entry; `socketPath` names the syslog daemon's
    // datagram socket; `fallback` (may be null; it must outlive this sink)
    // takes the entries when that socket is missing.
    explicit SyslogEventSink(QString source, std::string socketPath = kSystemSocket, EventLogSink* fallback = nullptr);

    QString SourceName() const override { return m_source; }
    // Fails with the errno of a socket that cannot be opened or a datagram
    // that the daemon does not take (none listening, queue full, too long);
    // with a fallback, a missing socket or a full queue gives the fallback's
    // result instead.
    Status Write(const EventEntry& entry) override;

    // The datagram of an entry, as Write sends it.
    QByteArray Datagram(const EventEntry& entry) const;

private:
    QString m_source;
    std::string m_socketPath;
    EventLogSink* m_fallback;
};

} // namespace tw::tools
