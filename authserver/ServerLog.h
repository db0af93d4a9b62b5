#pragma once
// ServerLog: the one log of the server. Every line is echoed on the standard
// output (console flag) and appended to a log file next to the program
// (log-file flag), flushed at once. Trace lines are kept only when their level
// (1 service, 4 listener sockets, 9 requests and settings) is not above the
// trace level (0 to 9, 0 at start).
//
// Report blocks: a heading, a line of '=' as long as it, lines of a label,
// dots, a colon and a value, and an empty line.
//
// Thread safety: Print*, Trace* and PrintError may be called from any thread;
// each line is written whole. Open and SetTraceLevel are called before the
// server's threads start.

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/Format.h"

namespace tw::authserver {

class ServerLog {
public:
    // Longest printed line in bytes; longer text is cut.
    static constexpr std::size_t kMaxLineBytes = 4095;

    ServerLog() = default;
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    void SetTraceLevel(int level) { m_traceLevel = level; }
    int TraceLevel() const { return m_traceLevel; }
    bool IsTracing(int level) const { return level <= m_traceLevel; }

    // Stores the flags and closes any open file. With the log-file flag the file
    // is opened for appending in `folder`: `fileName` when appending, else
    // "<baseName> YYYY-MM-DD HH-MM-SS.<extension>" from the local time `now`.
    // A file that cannot be opened turns the console echo on and the file off,
    // after a console line that names the file and the error; so does a file
    // that later fails to take a line (a full disk), before the line itself.
    void Open(bool console, bool logFile, bool append, const std::string& folder, const std::string& fileName,
        const std::string& baseName, const std::string& extension, std::time_t now);
    // Console output only (the service install and remove modes).
    void OpenConsoleOnly();

    bool ConsoleEnabled() const { return m_console; }
    bool LogFileEnabled() const { return m_logFile; }
    // Path of the open log file, empty when none.
    const std::string& FilePath() const { return m_path; }

    // One formatted line.
    void Print(const char* format, ...) TW_PRINTF_FORMAT(2, 3);
    // One finished line, printed as it stands ('%' has no meaning).
    void PrintText(std::string_view line);
    // Several finished lines, kept together.
    void PrintLines(const std::vector<std::string>& lines);
    // A report block: heading, '=' underline, the lines, an empty line.
    void PrintBlock(std::string_view heading, const std::vector<std::string>& lines);

    // "TRACE (<level>) : <text>" when the level is traced.
    void Trace(int level, const char* format, ...) TW_PRINTF_FORMAT(3, 4);
    void TraceText(int level, std::string_view text);

    // "WSAError : <text>", then the code and text of the calling thread's
    // last socket error (CSocketError).
    void PrintWsaError(const char* format, ...) TW_PRINTF_FORMAT(2, 3);
    // "Error: <title>", then each line indented by two blanks.
    void PrintError(std::string_view title, const std::vector<std::string>& lines = {});

private:
    void writeLine(std::string_view line); // caller holds the print lock
    // Closes the file that failed with `error` and turns the console on.
    void dropFile(int error); // caller holds the print lock

    bool m_console = false;
    bool m_logFile = false;
    int m_traceLevel = 0;
    std::string m_path;
    std::FILE* m_file = nullptr;
};

// The process-wide instance.
ServerLog& GetServerLog();

// A flag as the log's trace lines write it.
inline const char* yesNo(bool flag)
{
    return flag ? "Yes" : "No";
}

} // namespace tw::authserver
