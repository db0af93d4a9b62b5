#pragma once
// CLastError: a Windows error code and its text on one line, for message
// boxes and log entries: the code (the calling thread's last error, or one
// the caller gives), the module whose message table holds it (none for the
// system's table) and the formatted text.
//
// Text rule of both revisions: the message as FormatMessage gives it in a
// buffer of 511 characters, with every CR LF or LF CR pair turned into one
// blank (the trailing line end of most messages becomes a trailing blank); a
// lone CR or LF stays. A code without a text, or whose text does not fit the
// buffer, gives "Unknown error %u".
//
// Two revisions of the one class:
// - CLastError, the console revision (the console and the server client
//   library): inserts %1 to %5 of a system message are filled from five
//   strings (empty unless given); a code without a text is first looked up
//   among the Windows Sockets texts (CSocketError). It can log itself.
// - CServerLastError, the server revision (the authorization server, the
//   setup helper, the SNMP and task-scheduler libraries): inserts stand
//   unexpanded; "Unknown error %u" at once. CTracedLastError adds the
//   server's trace of the error.
//
// Never fails. An object is used by one thread at a time.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::winerror {
class MessageTable;
}

namespace tw::text {

enum class LastErrorRevision { Console, Server };

// Where the console revision's Log writes: the console's diagnostic log.
class ErrorLogWriter {
public:
    virtual ~ErrorLogWriter() = default;
    virtual void LogMessage(std::string_view title, int entryCode, int statusCode) = 0;
    virtual void LogLines(std::string_view title, const std::vector<std::string>& lines, int entryCode, int statusCode)
        = 0;
};

template <LastErrorRevision Revision> class BasicLastError {
public:
    static constexpr std::size_t kBufferChars = 511;
    using Inserts = std::array<std::string, 5>;

    // The calling thread's last error (tw::winerror::GetLastError), system's table.
    BasicLastError();
    // `code` from the system's table.
    explicit BasicLastError(std::uint32_t code);
    // `code` from the system's table, inserts %1 to %5 filled from `inserts`.
    BasicLastError(std::uint32_t code, Inserts inserts) requires(Revision == LastErrorRevision::Console);
    // `code` from `module`'s message table, inserts unexpanded. `module` must
    // outlive the object.
    BasicLastError(const winerror::MessageTable& module, std::uint32_t code);

    // Code 0, no module, empty text.
    void Clear();
    // Builds the text from the code, module and inserts.
    void Format();

    std::uint32_t GetCode() const { return m_code; }
    const winerror::MessageTable* GetModule() const { return m_module; }
    const std::string& GetText() const { return m_text; }

    // With an entry code other than 2, first logs `title` alone under that
    // entry code; then always logs `title` with the lines `caption` and the
    // text under entry code 2 (the Errors tab). Status code 1 both times.
    void Log(std::string_view title, std::string_view caption, int entryCode, ErrorLogWriter& log) const
        requires(Revision == LastErrorRevision::Console);

private:
    std::uint32_t m_code = 0;
    const winerror::MessageTable* m_module = nullptr;
    Inserts m_inserts;
    std::string m_text;
};

using CLastError = BasicLastError<LastErrorRevision::Console>;
using CServerLastError = BasicLastError<LastErrorRevision::Server>;

// The server's traced form: takes the calling thread's last error, formats it
// as the server revision does and hands five lines to `trace` (the server log
// at level 1): "CLastError()", "  Called from ..: <caller>" ("<unknown>" when
// empty), "  Error code ...: <code>", "  Error text ...: <text>" and "".
class CTracedLastError {
public:
    using TraceWriter = std::function<void(std::string_view line)>;

    CTracedLastError(std::string_view caller, const TraceWriter& trace);

    std::uint32_t GetCode() const { return m_code; }
    const std::string& GetCaller() const { return m_caller; }
    const std::string& GetText() const { return m_text; }

private:
    std::uint32_t m_code;
    std::string m_caller;
    std::string m_text;
};

} // namespace tw::text
