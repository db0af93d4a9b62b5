#pragma once
// EventLogFileSink: the console's own event log on disk, one file store of
// the platform's event-log layer (platform/eventlog/EventLogFile.h), the
// same layout the agent module writes and reads. Each entry becomes one
// record of the "Application" log in `folder` (made 0700, its files 0600),
// under the sink's source name and this computer's name, stamped with the
// given time; its insertion strings are stored in UTF-8.
//
// The syslog sink falls back to it where the system's syslog socket is
// missing, so that the logon and unattended-failure records are kept.
//
// Every write opens the log for its own duration: any thread may write, as
// far as the clock function allows.

#include "console/core/EventLogSink.h"

#include <QDateTime>

#include <filesystem>
#include <functional>

namespace tw::tools {

class EventLogFileSink final : public EventLogSink {
public:
    static constexpr const char* kLogName = "Application";

    // The time an entry is stamped with.
    using Now = std::function<QDateTime()>;

    EventLogFileSink(QString source, std::filesystem::path folder, Now now);

    QString SourceName() const override { return m_source; }
    // Fails with the store's status (a folder that cannot be made, a
    // damaged log, more strings than a record holds).
    Status Write(const EventEntry& entry) override;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    QString m_source;
    std::filesystem::path m_folder;
    Now m_now;
};

} // namespace tw::tools
