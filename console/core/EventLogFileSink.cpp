/*
 * Turns each entry into one record of an on-disk log, which is opened anew for every write and
 * closed when the call ends. A failure to open or to append goes back to the caller as the store's
 * own status.
 */
#include "console/core/EventLogFileSink.h"

#include "platform/eventlog/EventLogFile.h"

#include <QDateTime>
#include <QSysInfo>

namespace tw::tools {

EventLogFileSink::EventLogFileSink(QString source, std::filesystem::path folder, Now now)
    : m_source(std::move(source))
    , m_folder(std::move(folder))
    , m_now(std::move(now))
{
}

Status EventLogFileSink::Write(const EventEntry& entry)
{
    // The open makes the folder and any missing above it, each private.
    auto log = eventlog::EventLogFile::OpenLog(m_folder, kLogName, true);
    if (!log)
        return log.status();
    // The clock is read once, so that the event's own time and the time passed to Append agree.
    const auto now = static_cast<std::uint32_t>(m_now().toSecsSinceEpoch());
    eventlog::NewEvent event;
    event.timeGenerated = now;
    event.eventId = entry.eventId;
    event.type = static_cast<std::uint16_t>(entry.type);
    event.category = entry.category;
    event.sourceName = m_source.toStdString();
    event.computerName = QSysInfo::machineHostName().toStdString();
    for (const QString& text : entry.strings)
        event.strings.push_back(text.toStdString());
    const auto appended = log->Append(event, now);
    return appended ? Status::ok() : appended.status();
}

} // namespace tw::tools
