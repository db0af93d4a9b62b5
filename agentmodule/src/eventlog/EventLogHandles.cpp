/*
 * Gives out numbered handles for event logs and for the sources that write to them, and serves the
 * calls made with those numbers. One table holds both kinds: a Cursor has a reader and a buffer of
 * records, a Source just a log name and a source name. A call given an id looks it up first and
 * refuses one of the wrong kind. Failures leave their code as the last error, which callers read
 * after a false or 0. Only the local computer is accepted as server.
 */
#include "agentmodule/src/eventlog/EventLogHandles.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <limits>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/core/PendingHandle.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"
#include "platform/registry/Registry.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::eventlog {
namespace {

constexpr std::string_view kEventLogKey = "SYSTEM\\CurrentControlSet\\Services\\EventLog";
constexpr std::string_view kDefaultLog = "Application";

// The false returned also serves the methods that return an id or an int, where it becomes 0,
// their value for failure.
bool fail(std::uint32_t code)
{
    tw::winerror::SetLastError(code);
    return false;
}

// A status without a positive code becomes ERROR_GEN_FAILURE, so a failure does not leave 0 as the
// last error.
bool fail(const Status& status)
{
    return fail(status.code() > 0 ? static_cast<std::uint32_t>(status.code()) : tw::winerror::ERROR_GEN_FAILURE);
}

std::string joinKey(std::string_view a, std::string_view b)
{
    std::string key(a);
    key += '\\';
    key += b;
    return key;
}

// The log whose key names the source; the default log when none does.
std::string logOfSource(std::string_view source)
{
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    if (auto logs = machine.subKeys(kEventLogKey)) {
        for (const std::string& log : *logs) {
            // The first log that has the source wins, in the order subKeys lists them. An empty
            // source would make a path ending in a bare backslash, so it goes to the default log.
            if (!source.empty() && machine.keyExists(joinKey(joinKey(kEventLogKey, log), source)))
                return log;
        }
    }
    return std::string(kDefaultLog);
}

std::string format(const char* pattern, auto... values)
{
    // The first call only measures, without the terminator; the second may write one byte more,
    // which lands on the string's own terminator. A negative size, meaning a failed conversion,
    // gives an empty text.
    const int size = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

} // namespace

// The order of the table decides, not the order in the text: "success after error" is an error.
// Words match inside longer ones and in either case, so "Audit_Failure" is kAuditFailure. A text
// with none of them, the empty one included, counts as information.
std::uint16_t EventTypeFromText(std::string_view text)
{
    static constexpr std::pair<std::string_view, std::uint16_t> kWords[] = {
        { "error", tw::eventlog::kError },
        { "warning", tw::eventlog::kWarning },
        { "information", tw::eventlog::kInformation },
        { "success", tw::eventlog::kAuditSuccess },
        { "failure", tw::eventlog::kAuditFailure },
    };
    for (const auto& [word, type] : kWords) {
        if (tw::text::ContainsNoCase(text, word))
            return type;
    }
    return tw::eventlog::kInformation;
}

bool IsLocalServer(std::string_view server, std::string_view computerName)
{
    // Just one leading pair of backslashes is dropped, so "\\" alone is left empty and means the
    // local computer.
    if (server.starts_with("\\\\"))
        server.remove_prefix(2);
    return server.empty() || tw::text::EqualsNoCase(server, computerName);
}

// Only a missing file leads to the second try, and only when the registry has a key for the log. A
// mistyped name therefore keeps its file-not-found error and never reaches the call with true.
Result<tw::eventlog::EventLogFile> OpenLocalLog(const std::filesystem::path& folder, std::string_view logName)
{
    auto log = tw::eventlog::EventLogFile::OpenLog(folder, logName, false);
    if (log || log.status().code() != int(tw::winerror::ERROR_FILE_NOT_FOUND))
        return log;
    if (!tw::registry::Registry::localMachine().keyExists(joinKey(kEventLogKey, logName)))
        return log;
    return tw::eventlog::EventLogFile::OpenLog(folder, logName, true);
}

EventLogHandles::EventLogHandles(std::filesystem::path folder, std::string computerName)
    : m_folder(std::move(folder))
    , m_computerName(std::move(computerName))
{
}

bool EventLogHandles::cursorExtent(std::int64_t id, tw::eventlog::LogExtent& extent)
{
    Cursor* const c = cursor(id);
    // cursor() has set the last error already, so a plain false is enough here and in the other
    // callers.
    if (c == nullptr)
        return false;
    auto found = c->reader.Log().Extent();
    if (!found)
        return fail(found.status());
    extent = *found;
    return true;
}

bool EventLogHandles::localServer(std::string_view server) const
{
    if (IsLocalServer(server, m_computerName))
        return true;
    return fail(tw::winerror::ERROR_BAD_NETPATH);
}

// An id from RegisterEventSource is found in the table but holds a Source, so it fails here with
// ERROR_INVALID_HANDLE just like an unknown id. The pointer leads into the table and must not be
// used after the id is removed.
EventLogHandles::Cursor* EventLogHandles::cursor(std::int64_t id)
{
    Handle* handle = m_handles.Find(id);
    Cursor* found = handle != nullptr ? std::get_if<Cursor>(handle) : nullptr;
    if (found == nullptr)
        fail(tw::winerror::ERROR_INVALID_HANDLE);
    return found;
}

std::int64_t EventLogHandles::OpenEventLog(std::string_view server, std::string_view logName)
{
    if (!localServer(server))
        return 0;
    auto log = OpenLocalLog(m_folder, logName);
    if (!log)
        return fail(log.status());
    return m_handles.Add(Cursor(tw::eventlog::EventLogReader(std::move(*log))));
}

std::int64_t EventLogHandles::OpenBackupEventLog(std::string_view server, std::string_view fileName)
{
    if (!localServer(server))
        return 0;
    if (!IsPathText(fileName))
        return fail(tw::winerror::ERROR_INVALID_NAME);
    auto log = tw::eventlog::EventLogFile::OpenBackup(std::string(fileName));
    if (!log)
        return fail(log.status());
    return m_handles.Add(Cursor(tw::eventlog::EventLogReader(std::move(*log))));
}

// Hands out one record per call from a buffer that one read may fill with several. With records of
// 120 and 100 bytes, consumed goes from 0 to 120, then reaches 220, the buffer's size, and the
// buffer is emptied so that the next call reads again. On failure, out is left as it was.
bool EventLogHandles::ReadEventLog(std::int64_t id, std::uint32_t flags, std::int64_t record, ReadRecord& out)
{
    Cursor* const c = cursor(id);
    if (c == nullptr)
        return false;
    // The number is cut to 32 bits further down; without this check 4294967297 would be read as
    // record 1.
    if (record < 0 || record > std::numeric_limits<std::uint32_t>::max())
        return fail(tw::winerror::ERROR_INVALID_PARAMETER);
    if (flags != c->lastFlags) {
        // Going on in the same direction (sequentially after a seek) reads
        // the records buffered but not handed out again, skipping none.
        const std::uint32_t directions = tw::eventlog::kForwardsRead | tw::eventlog::kBackwardsRead;
        // The reader already stands past everything buffered. If records 1 to 10 were read and 3
        // handed out, it must go back to before record 4, or 4 to 10 would be lost with the
        // buffer. When the direction changes, it is not moved.
        if (c->consumed < c->buffer.size() && (flags & directions) == (c->lastFlags & directions)) {
            const auto next = tw::eventlog::ParseRecord(std::string_view(c->buffer).substr(c->consumed));
            if (next)
                c->reader.PlaceBefore(c->lastFlags, next->recordNumber);
        }
        c->lastFlags = flags;
        c->buffer.clear();
        c->consumed = 0;
    }
    // A record number other than 0 always reads anew, even if that record is in the buffer; 0 goes
    // on with what is left.
    if (c->buffer.empty() || record != 0) {
        c->buffer.clear();
        c->consumed = 0;
        std::uint32_t needed = 0;
        const auto number = static_cast<std::uint32_t>(record);
        auto bytes = c->reader.Read(flags, number, c->bufferSize, needed);
        // A record too large for the buffer is tried again with twice the size it needs: 70000
        // bytes needed makes 140000. The size stays with the cursor for later reads. Asking that
        // needed be above the present size keeps a read from being repeated with no more room.
        while (
            !bytes && bytes.status().code() == int(tw::winerror::ERROR_INSUFFICIENT_BUFFER) && needed > c->bufferSize) {
            c->bufferSize = needed * 2;
            bytes = c->reader.Read(flags, number, c->bufferSize, needed);
        }
        if (!bytes)
            return fail(bytes.status());
        c->buffer = std::move(*bytes);
    }
    auto view = tw::eventlog::ParseRecord(std::string_view(c->buffer).substr(c->consumed));
    if (!view) {
        // Dropping the buffer lets the next call read afresh instead of failing again on the same
        // bytes.
        c->buffer.clear();
        c->consumed = 0;
        return fail(view.status());
    }
    // The header takes the whole record's raw bytes, starting at consumed, so it is copied before
    // consumed moves on and the buffer is emptied.
    out.header.assign(c->buffer, c->consumed, view->length);
    out.sourceName = view->sourceName;
    out.computerName = view->computerName;
    out.sid = view->sid;
    out.data = view->data;
    out.strings = view->strings;
    c->consumed += view->length;
    if (c->consumed >= c->buffer.size()) {
        c->buffer.clear();
        c->consumed = 0;
    }
    return true;
}

bool EventLogHandles::CloseEventLog(std::int64_t id)
{
    // Ids of event sources are refused here and closed by DeregisterEventSource, which in turn
    // refuses those of logs.
    if (cursor(id) == nullptr)
        return false;
    m_handles.Remove(id);
    return true;
}

bool EventLogHandles::BackupEventLog(std::int64_t id, std::string_view fileName)
{
    Cursor* const c = cursor(id);
    if (c == nullptr)
        return false;
    if (!IsPathText(fileName))
        return fail(tw::winerror::ERROR_INVALID_NAME);
    if (Status status = c->reader.Log().Backup(std::string(fileName)); !status)
        return fail(status);
    return true;
}

bool EventLogHandles::GetNumberOfEventLogRecords(std::int64_t id, std::uint32_t& records)
{
    tw::eventlog::LogExtent extent;
    if (!cursorExtent(id, extent))
        return false;
    records = extent.count;
    return true;
}

bool EventLogHandles::GetOldestEventLogRecord(std::int64_t id, std::uint32_t& oldest)
{
    tw::eventlog::LogExtent extent;
    if (!cursorExtent(id, extent))
        return false;
    oldest = extent.oldest;
    return true;
}

// Opens no log file: the handle keeps names only, and report() opens the log for each event. An
// empty source is let through the name check and goes to the default log.
std::int64_t EventLogHandles::RegisterEventSource(std::string_view server, std::string_view source)
{
    if (!localServer(server))
        return 0;
    // A source name becomes a key name under its log's key.
    if (Status status = tw::eventlog::CheckSourceName(source); !status && !source.empty())
        return fail(status);
    // The log is chosen once, here; a later change in the registry does not move a source already
    // registered.
    std::string logName = logOfSource(source);
    if (Status status = tw::eventlog::CheckLogName(logName); !status)
        return fail(status);
    return m_handles.Add(Source { std::move(logName), std::string(source) });
}

bool EventLogHandles::DeregisterEventSource(std::int64_t id)
{
    Handle* handle = m_handles.Find(id);
    if (handle == nullptr || !std::holds_alternative<Source>(*handle))
        return fail(tw::winerror::ERROR_INVALID_HANDLE);
    m_handles.Remove(id);
    return true;
}

bool EventLogHandles::report(std::int64_t id, std::uint16_t type, std::uint16_t category, std::uint32_t eventId,
    const std::vector<std::string>& strings)
{
    Handle* handle = m_handles.Find(id);
    const Source* source = handle != nullptr ? std::get_if<Source>(handle) : nullptr;
    if (source == nullptr)
        return fail(tw::winerror::ERROR_INVALID_HANDLE);
    // The flag is true without a look at the registry, unlike in OpenLocalLog.
    auto log = tw::eventlog::EventLogFile::OpenLog(m_folder, source->logName, true);
    if (!log)
        return fail(log.status());
    // One reading of the clock serves both as the time generated and as the time passed to Append,
    // so the two cannot differ.
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    tw::eventlog::NewEvent event;
    event.timeGenerated = now;
    event.eventId = eventId;
    event.type = type;
    event.category = category;
    event.sourceName = source->sourceName;
    event.computerName = m_computerName;
    event.strings = strings;
    if (auto number = log->Append(event, now); !number)
        return fail(number.status());
    return true;
}

// Registers the source, reports one event and writes a trace of each step to output. If
// registering fails, only the first line is written and the code stays in the last error; if
// reporting fails, the trace also gets the error's text.
bool EventLogHandles::WriteEventLog(std::string_view server, std::string_view source, std::string_view typeText,
    std::int64_t category, std::int64_t eventId, const std::vector<std::string>& strings, OutputSink& output)
{
    // "(null)" is for the trace alone; registering gets the server as given, where empty means
    // local.
    const std::string serverText = server.empty() ? std::string("(null)") : std::string(server);
    const std::string sourceText(source);
    const std::uint16_t type = EventTypeFromText(typeText);
    output.Write(format("Registering %s %s...\n", serverText.c_str(), sourceText.c_str()));
    const std::int64_t handle = RegisterEventSource(server, source);
    if (handle == 0)
        return false;
    // Deregistered on every way out, also when a write of the trace fails.
    const PendingHandle registered(handle, [this](std::int64_t id) { DeregisterEventSource(id); });
    output.Write(format("hLog = %08X\n", static_cast<unsigned>(handle)));
    for (std::size_t i = 0; i < strings.size(); ++i)
        output.Write(format("String %u = [%s]\n", static_cast<unsigned>(i), strings[i].c_str()));
    // Only the low 16 bits of the category and the low 32 of the event id are kept: category 65537
    // becomes 1. The trace shows the values after the cut.
    const auto category16 = static_cast<std::uint16_t>(category & 0xFFFF);
    const auto id = static_cast<std::uint32_t>(eventId);
    output.Write(format("Category   %u\n", unsigned(category16)));
    output.Write(format("dwEventID  %u\n", unsigned(id)));
    output.Write(format("Source     %s\n", sourceText.c_str()));
    output.Write(format("Server     %s\n", serverText.c_str()));
    output.Write(format("Event type %u\n", unsigned(type)));
    output.Write(format("Strings    %u\n", static_cast<unsigned>(strings.size())));
    const bool added = report(handle, type, category16, id, strings);
    output.Write(format("Add %u\n", added ? 1U : 0U));
    if (!added) {
        const ErrorText error = FormatErrorText(tw::winerror::GetLastError(), "ReportEvent()");
        output.Write(format("Error: %s\n", error.text.c_str()));
    }
    return added;
}

// Returns 1 or 0. The error text is filled only when clearing fails; if the log cannot be opened
// it stays empty, and just the last error tells why.
int EventLogHandles::ClearEventLog(std::string_view logName, std::string_view backupFile, std::string& error)
{
    error.clear();
    auto log = OpenLocalLog(m_folder, logName);
    if (!log) {
        fail(log.status());
        return 0;
    }
    // A bad backup name is made into a status of its own, so it is reported the same way as a
    // failed Clear, and the log is left untouched.
    if (Status status = IsPathText(backupFile)
            ? log->Clear(std::string(backupFile))
            : Status::error("not a file name", int(tw::winerror::ERROR_INVALID_NAME));
        !status) {
        fail(status);
        error = FormatErrorText(tw::winerror::GetLastError(), "ClearEventLog()").text;
        return 0;
    }
    return 1;
}

} // namespace tw::quenra::eventlog
