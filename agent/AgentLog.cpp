#include "agent/AgentLog.h"

#include "common/text/Format.h"
#include "common/text/PrintableText.h"
#include "platform/posix/OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace tw::agent {

namespace agent_log {

std::string cannotWrite(const std::string& filePath, const std::string& reason)
{
    return "Cannot write the log file " + filePath + ": " + reason + "; the log goes to standard error";
}

} // namespace agent_log

AgentLog::AgentLog(const std::string& filePath, bool toStandardError)
    : m_toStandardError(toStandardError)
{
    // The log names connections, users and scripts: not for other users. In
    // a shared folder a link at its name is not followed, and a file another
    // user left there, one with another name (a hard link another user made
    // to a file of the agent's user) or a FIFO, is not written.
    if (filePath.empty())
        return;
    // Why the file is not written, for the first entry on standard error.
    std::string reason;
    // A FIFO at its name is not waited for: opened to write, it would hold
    // the agent's start until something reads it.
    NotOwnFile whyNot = NotOwnFile::None;
    int fd = openOwnFile(filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600, &whyNot);
    if (whyNot == NotOwnFile::NotRegular)
        reason = "it is not a regular file";
    else if (whyNot == NotOwnFile::AnotherUsers)
        reason = "it is another user's file";
    else if (whyNot == NotOwnFile::AnotherName)
        reason = "it has another name as well";
    else if (fd < 0)
        reason = std::strerror(errno);
    else
        ::fchmod(fd, 0600);
    m_file = fd < 0 ? nullptr : ::fdopen(fd, "a");
    if (fd >= 0 && !m_file) {
        reason = std::strerror(errno);
        ::close(fd);
    }
    if (m_file) {
        m_path = filePath;
        return;
    }
    m_toStandardError = true;
    Info(agent_log::cannotWrite(filePath, reason));
}

AgentLog::~AgentLog()
{
    if (m_file)
        std::fclose(m_file);
}

std::string AgentLog::Timestamp(std::chrono::system_clock::time_point when)
{
    static constexpr const char* kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    return text::FormatText("%02d-%s-%04d %02d:%02d:%02d", parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900,
        parts.tm_hour, parts.tm_min, parts.tm_sec);
}

void AgentLog::Info(const std::string& text)
{
    write(text, {});
}

void AgentLog::Lines(const std::string& title, const std::vector<std::string>& lines)
{
    write(title, lines);
}

void AgentLog::logError(const std::string& title, const std::vector<std::string>& lines)
{
    write("Error: " + title, lines);
}

void AgentLog::logTrace(const std::string& title, const std::vector<std::string>& lines)
{
    write(title, lines);
}

void AgentLog::write(const std::string& title, const std::vector<std::string>& lines)
{
    // Names and texts that peers send stay on their line: a line end or an
    // escape sequence in them is shown, never written as it is.
    const auto shown = [](const std::string& text) { return text::CPrintableText(text).ShowControlChars(); };
    std::string entry = Timestamp(std::chrono::system_clock::now()) + " " + shown(title) + "\n";
    for (const std::string& line : lines)
        entry += "    " + shown(line) + "\n";
    const std::lock_guard guard(m_lock);
    if (m_toStandardError)
        std::fputs(entry.c_str(), stderr);
    if (!m_file)
        return;
    std::fputs(entry.c_str(), m_file);
    if (std::fflush(m_file) == 0 && !std::ferror(m_file))
        return;
    // The file takes no more: the log goes on where it is still seen.
    const std::string reason = std::strerror(errno);
    std::fclose(m_file);
    m_file = nullptr;
    const std::string note
        = Timestamp(std::chrono::system_clock::now()) + " " + shown(agent_log::cannotWrite(m_path, reason)) + "\n";
    std::fputs(note.c_str(), stderr);
    if (!m_toStandardError)
        std::fputs(entry.c_str(), stderr);
    m_toStandardError = true;
}

} // namespace tw::agent
