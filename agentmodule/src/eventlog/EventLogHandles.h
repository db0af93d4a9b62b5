#pragma once
// The event-log interface call by call, as scripts use it: logs and backup
// files opened as cursors that keep the last read's records, event sources,
// writing an event, clearing a log. Logs are the files of platform/eventlog
// in EventLogFolder(); sources name their log under
// "SYSTEM\CurrentControlSet\Services\EventLog\<log>\<source>" in the machine
// registry, and a source named under no log writes to "Application".
//
// Cursors and event sources are ids of one table, so neither kind is taken
// for the other; 0, a closed id or a made-up one fails like a wrong tag
// (false, nothing assigned). A server text that is empty, or the computer's
// own name (with or without "\\" in front, any case), is this computer; any
// other server fails with ERROR_BAD_NETPATH. Log and source names holding
// "/", "\", ".." or control characters fail with ERROR_INVALID_NAME. Failures
// set the thread's last error.
//
// Module state: one object lives for the process and is used only under
// the module lock.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "agentmodule/src/core/HandleTable.h"
#include "agentmodule/src/core/OutputSink.h"
#include "platform/eventlog/EventLogReader.h"

namespace tw::quenra::eventlog {

// The buffer a cursor starts with.
inline constexpr std::uint32_t kCursorBufferSize = 1024;

// A record handed out by ReadEventLog, split into its parts.
struct ReadRecord {
    std::string header; // the whole record
    std::string sourceName;
    std::string computerName;
    std::string sid;
    std::string data;
    std::string strings; // from the string offset up to the data offset
};

// The event type a type text names ("error", "warning", "information",
// "success", "failure", searched in that order, ignoring case); 4 for none.
std::uint16_t EventTypeFromText(std::string_view text);

// The log `logName` in `folder`: its file, made empty when it does not exist
// yet but the log is registered (its key under
// "SYSTEM\CurrentControlSet\Services\EventLog" exists).
Result<tw::eventlog::EventLogFile> OpenLocalLog(const std::filesystem::path& folder, std::string_view logName);

// Whether a server text names this computer (`computerName`).
bool IsLocalServer(std::string_view server, std::string_view computerName);

class EventLogHandles {
public:
    // Logs live in `folder`; `computerName` is this computer's.
    EventLogHandles(std::filesystem::path folder, std::string computerName);

    // A cursor id, or 0.
    std::int64_t OpenEventLog(std::string_view server, std::string_view logName);
    std::int64_t OpenBackupEventLog(std::string_view server, std::string_view fileName);
    // One record of the cursor's buffer, reading when it is empty, when
    // `flags` differ from the last call's (the buffer is dropped) or for a
    // non-zero `record`; the buffer doubles past what a record needs. A
    // `record` outside 32 bits names no record.
    bool ReadEventLog(std::int64_t cursor, std::uint32_t flags, std::int64_t record, ReadRecord& out);
    bool CloseEventLog(std::int64_t cursor);
    bool BackupEventLog(std::int64_t cursor, std::string_view fileName);
    bool GetNumberOfEventLogRecords(std::int64_t cursor, std::uint32_t& records);
    bool GetOldestEventLogRecord(std::int64_t cursor, std::uint32_t& oldest);

    // A source id, or 0.
    std::int64_t RegisterEventSource(std::string_view server, std::string_view source);
    bool DeregisterEventSource(std::int64_t source);
    // Writes the event through a source of its own and reports each step on
    // `output`, as the scripts' WriteEventLog prints it.
    [[nodiscard]] bool WriteEventLog(std::string_view server, std::string_view source, std::string_view typeText,
        std::int64_t category, std::int64_t eventId, const std::vector<std::string>& strings, OutputSink& output);
    // Non-zero when the log was cleared; `error` holds the failed clear's
    // text, and stays empty when the log could not be opened.
    int ClearEventLog(std::string_view logName, std::string_view backupFile, std::string& error);

    // The computer's name, as records and servers give it.
    const std::string& ComputerName() const { return m_computerName; }
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    struct Cursor {
        explicit Cursor(tw::eventlog::EventLogReader opened)
            : reader(std::move(opened))
        {
        }

        tw::eventlog::EventLogReader reader;
        std::string buffer; // the last read's records not yet handed out
        std::size_t consumed = 0;
        std::uint32_t bufferSize = kCursorBufferSize;
        std::uint32_t lastFlags = 0;
    };
    struct Source {
        std::string logName;
        std::string sourceName;
    };
    using Handle = std::variant<Cursor, Source>;

    Cursor* cursor(std::int64_t id);
    // The extent of the log cursor `id` reads; false with the last error set.
    bool cursorExtent(std::int64_t id, tw::eventlog::LogExtent& extent);
    bool localServer(std::string_view server) const;
    bool report(std::int64_t source, std::uint16_t type, std::uint16_t category, std::uint32_t eventId,
        const std::vector<std::string>& strings);

    std::filesystem::path m_folder;
    std::string m_computerName;
    HandleTable<Handle> m_handles;
};

} // namespace tw::quenra::eventlog
