#include "authserver/ServerLog.h"

#include "authserver/ServerLocks.h"
#include "common/net/SocketError.h"
#include "common/text/PrintableText.h"
#include "common/text/StringUtilities.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::authserver {

namespace {

using text::FormatText;

// False when the stream did not take the whole line (errno tells why).
bool putLine(std::FILE* file, std::string_view line)
{
    // An empty view may have no data at all, which fwrite must not be given.
    if (!line.empty())
        std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    return std::fflush(file) == 0 && !std::ferror(file);
}

std::string logFileName(bool append, const std::string& fileName, const std::string& baseName,
    const std::string& extension, std::time_t now)
{
    if (append)
        return fileName;
    std::tm local {};
    localtime_r(&now, &local);
    return FormatText("%s %04d-%02d-%02d %02d-%02d-%02d.%s", baseName.c_str(), local.tm_year + 1900, local.tm_mon + 1,
        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, extension.c_str());
}

} // namespace

ServerLog::~ServerLog()
{
    if (m_file)
        std::fclose(m_file);
}

void ServerLog::Open(bool console, bool logFile, bool append, const std::string& folder, const std::string& fileName,
    const std::string& baseName, const std::string& extension, std::time_t now)
{
    std::lock_guard lock(GetServerLocks().print);
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_path.clear();
    m_console = console;
    m_logFile = logFile;
    if (!logFile)
        return;
    const std::string path = folder + "/" + logFileName(append, fileName, baseName, extension, now);
    // Not readable by other users: the log names users, computers and addresses.
    // A log that is already there (an earlier version's, or one a rotation
    // made) is narrowed to that as well before anything is appended. A log
    // this run makes is 0640 whatever the umask, so the group it is meant
    // for can read it.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags | O_EXCL, 0640);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST)
        fd = ::open(path.c_str(), kFlags, 0640);
    int error = errno;
    struct stat facts { };
    if (made)
        ::fchmod(fd, 0640);
    else if (fd >= 0 && ::fstat(fd, &facts) == 0 && (facts.st_mode & 07777 & ~mode_t(0640)) != 0)
        ::fchmod(fd, facts.st_mode & 0640);
    m_file = fd < 0 ? nullptr : ::fdopen(fd, "a");
    if (fd >= 0 && !m_file) {
        error = errno;
        ::close(fd);
    }
    if (m_file) {
        m_path = path;
        return;
    }
    m_console = true;
    m_logFile = false;
    const std::string note = FormatText(
        "Cannot open the log file %s: %s; the log goes to the console", path.c_str(), std::strerror(error));
    static_cast<void>(putLine(stdout, note));
}

void ServerLog::OpenConsoleOnly()
{
    Open(true, false, false, {}, {}, {}, {}, 0);
}

void ServerLog::writeLine(std::string_view line)
{
    // Names and texts that peers send stay on their line: a line end or an
    // escape sequence in them is shown, never written as it is.
    // Cut before and after showing, each time at a character boundary.
    const std::string shown = text::CPrintableText(std::string(text::cutUtf8(line, kMaxLineBytes))).ShowControlChars();
    line = text::cutUtf8(shown, kMaxLineBytes);
    // A console without a reader is no reason to stop: its lines are let go.
    if (m_console)
        static_cast<void>(putLine(stdout, line));
    if (m_logFile && m_file && !putLine(m_file, line)) {
        const int error = errno;
        const bool echoed = m_console;
        dropFile(error);
        if (!echoed)
            static_cast<void>(putLine(stdout, line));
    }
}

void ServerLog::dropFile(int error)
{
    const std::string note = FormatText(
        "Cannot write the log file %s: %s; the log goes to the console", m_path.c_str(), std::strerror(error));
    std::fclose(m_file);
    m_file = nullptr;
    m_path.clear();
    m_logFile = false;
    m_console = true;
    static_cast<void>(putLine(stdout, note));
}

void ServerLog::Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string line = text::FormatTextV(format, arguments);
    va_end(arguments);
    PrintText(line);
}

void ServerLog::PrintText(std::string_view line)
{
    std::lock_guard lock(GetServerLocks().print);
    writeLine(line);
}

void ServerLog::PrintLines(const std::vector<std::string>& lines)
{
    std::lock_guard lock(GetServerLocks().print);
    for (const std::string& line : lines)
        writeLine(line);
}

void ServerLog::PrintBlock(std::string_view heading, const std::vector<std::string>& lines)
{
    std::lock_guard lock(GetServerLocks().print);
    writeLine(heading);
    writeLine(std::string(heading.size(), '='));
    for (const std::string& line : lines)
        writeLine(line);
    writeLine({});
}

void ServerLog::Trace(int level, const char* format, ...)
{
    if (!IsTracing(level))
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string message = text::FormatTextV(format, arguments);
    va_end(arguments);
    TraceText(level, message);
}

void ServerLog::TraceText(int level, std::string_view text)
{
    if (!IsTracing(level))
        return;
    std::lock_guard traceLock(GetServerLocks().trace);
    std::string line = FormatText("TRACE (%d) : ", level);
    line.append(text);
    PrintText(line);
}

void ServerLog::PrintWsaError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string message = text::FormatTextV(format, arguments);
    va_end(arguments);
    const net::CSocketError error(net::GetLastSocketError());
    std::lock_guard lock(GetServerLocks().print);
    writeLine("WSAError : " + message);
    writeLine(FormatText("WSAError : Error code = %d", error.code()));
    writeLine("WSAError : Error text = " + error.text());
}

void ServerLog::PrintError(std::string_view title, const std::vector<std::string>& lines)
{
    std::lock_guard lock(GetServerLocks().print);
    std::string heading = "Error: ";
    heading.append(title);
    writeLine(heading);
    for (const std::string& line : lines)
        writeLine("  " + line);
}

ServerLog& GetServerLog()
{
    static ServerLog log;
    return log;
}

} // namespace tw::authserver
